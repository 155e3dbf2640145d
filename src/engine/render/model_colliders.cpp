/*
 * Gives an object the collision shape of the model it draws, as child objects holding box
 * colliders. Creation finds the model through the object's renderer, measures each collision mesh
 * in its node's own axes and folds the node's parents into a single pose. The child takes that
 * pose and the collider takes the measured box, so a turned node gets a turned box. The check in
 * describe uses the same lookup and turns a failure into text.
 */
#include "engine/render/model_colliders.h"

#include <algorithm>

#include "engine/core/engine_internal.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace fl {

namespace {

// The model the object draws; throws ModelError when it cannot be read.
std::shared_ptr<const Model> drawn_model(const SceneObject& o) {
  auto* renderer = o.get_component<MeshRenderer>();
  if (!renderer || renderer->model.empty()) return nullptr;
  return ModelLibrary::shipped().get(renderer->model);
}

// A node's place in the model, through its parents (scales along the axes, no shear).
NodePose model_pose(const Model& m, int node) {
  // Starts with the node's local pose and applies one ancestor at a time up to the root: scale,
  // then rotate, then translate. With x at 1 under an unrotated parent at x 10 and scale 2, the
  // result is 1 × 2 + 10 = 12.
  NodePose p = m.nodes[node].rest;
  for (int up = m.nodes[node].parent; up >= 0; up = m.nodes[up].parent) {
    const NodePose& q = m.nodes[up].rest;
    const Vec3 scaled{p.translation.x * q.scale.x, p.translation.y * q.scale.y, p.translation.z * q.scale.z};
    p = {q.translation + q.rotation.rotate(scaled), q.rotation * p.rotation,
         {p.scale.x * q.scale.x, p.scale.y * q.scale.y, p.scale.z * q.scale.z}};
  }
  return p;
}

}  // namespace

void ModelColliders::describe(TypeBuilder<ModelColliders>& t) {
  t.check([](const ModelColliders& c) -> std::string {
    try {
      auto model = drawn_model(c.object());
      if (!model) return "needs a MeshRenderer with a model on its object";
      // A collision node without a mesh does not count, matching what on_create skips.
      if (std::none_of(model->nodes.begin(), model->nodes.end(), [](const ModelNode& n) { return n.collision && n.mesh >= 0; }))
        return "model \"" + c.object().get_component<MeshRenderer>()->model + "\" has no col_ boxes";
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  });
}
FL_REGISTER_COMPONENT(ModelColliders)

void ModelColliders::on_create() {
  auto model = drawn_model(object());
  if (!model) return;
  for (int i = 0; i < static_cast<int>(model->nodes.size()); ++i) {
    const ModelNode& node = model->nodes[i];
    if (!node.collision || node.mesh < 0) continue;
    // The bounds start inside out so the first vertex sets both; if there is none, lo stays above
    // hi.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const ModelPrimitive& p : model->meshes[node.mesh])
      for (const ModelVertex& v : p.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
      }
    if (lo.x > hi.x) continue;  // a node with an empty mesh
    const NodePose place = model_pose(*model, i);
    SceneObject& box = engine().scenes->create_object(node.name, &object());
    box.set_active(false);  // the box is sized before the physics world takes it
    box.layer = object().layer;
    box.transform.local_position = place.translation;
    box.transform.local_rotation = place.rotation;
    box.transform.local_scale = place.scale;
    auto& collider = box.add_component<BoxCollider>();
    // In the node's own units, as the child's transform carries the scale: x from -1 to 3 gives
    // centre 1 and size 4.
    collider.center = (lo + hi) * 0.5f;
    collider.size = hi - lo;
    box.set_active(true);
  }
}

}  // namespace fl
