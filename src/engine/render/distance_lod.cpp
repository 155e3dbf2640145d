/*
 * Pairs model nodes with their lighter copies, then picks between the two by apparent distance.
 */
#include "engine/render/distance_lod.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace fl {

void link_far_copies(Model& model) {
  const std::string suffix = "_far";
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    ModelNode& copy = model.nodes[i];
    if (copy.mesh < 0 || copy.name.size() <= suffix.size() || !copy.name.ends_with(suffix)) continue;
    int near = model.node(copy.name.substr(0, copy.name.size() - suffix.size()));
    if (near < 0 || model.nodes[static_cast<size_t>(near)].mesh < 0) continue;
    model.nodes[static_cast<size_t>(near)].far_copy = static_cast<int>(i);
    copy.is_far_copy = true;
  }
}

float seen_distance(const Vec3& eye, float view_degrees, const Vec3& point) {
  // A 30° view gives 0.268 / 0.577 = 0.46, so a point 30 m away looks 13.9 m away and counts as
  // near.
  float lens = std::tan(0.5f * view_degrees * kDegToRad) / std::tan(0.5f * 60 * kDegToRad);
  return (point - eye).length() * lens;
}

bool looks_far(const Camera& camera, const Vec3& point) {
  return seen_distance(camera.object().transform.position(), camera.field_of_view * camera.zoom, point) > kFarMetres;
}

// A node without a copy is drawn at both distances; one with a copy gives way to it when far.
bool drawn_at(const ModelNode& node, bool far) { return far ? node.far_copy < 0 : !node.is_far_copy; }

}  // namespace fl
