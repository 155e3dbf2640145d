#include "framework/level_navigation.h"

#include <memory>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace fw {

namespace {

struct Built {
  std::weak_ptr<fl::SceneObject> scene;  // the loaded scene's first object: gone after the next load
  std::uint64_t collider_changes = 0;    // of the physics world when the geometry was last read
  long checked_frame = -1;
  fl::NavTriangles geometry;
  std::unique_ptr<fl::NavMesh> mesh;
};
Built g_built;

// The box a shape takes on the ground: round props (drums, tanks, posts) block like their bounds.
fl::Vec3 blocking_half_extents(const fl::ShapeSize& shape) {
  switch (shape.kind) {
    case fl::ShapeSize::Kind::Box:
      return shape.half_extents;
    case fl::ShapeSize::Kind::Sphere:
      return {shape.radius, shape.radius, shape.radius};
    case fl::ShapeSize::Kind::Capsule:
      return {shape.radius, shape.height / 2, shape.radius};
  }
  return shape.half_extents;
}

void rebuild(Built& built) {
  built.mesh.reset();
  try {
    built.mesh = fl::NavMesh::build(built.geometry);
  } catch (const fl::NavError& e) {
    fl::log().info("{}: soldiers walk straight", e.what());
  }
}

}  // namespace

FL_CLASS_RESET(LevelNavigation) { g_built = {}; }

fl::NavTriangles level_geometry(const fl::SceneManager& scenes) {
  fl::NavTriangles out;
  for (auto& root : scenes.roots())
    for (fl::Collider* c : root->get_components_in_children<fl::Collider>()) {
      const fl::SceneObject& o = c->object();
      if (c->is_trigger || !c->active_and_enabled() || o.layer != 0 || o.get_component<fl::RigidBody>()) continue;
      out.add_box(c->world_center(), o.transform.rotation(), blocking_half_extents(c->shape_size()));
    }
  return out;
}

const fl::NavMesh* level_navigation() {
  fl::Application& app = fl::Application::current();
  long frame = app.clock().frame_count();
  if (frame == g_built.checked_frame) return g_built.mesh.get();
  g_built.checked_frame = frame;
  auto roots = app.scenes().roots();
  if (roots.empty()) return nullptr;
  std::uint64_t changes = app.physics().collider_changes();
  bool same_scene = g_built.scene.lock() == roots.front();
  if (same_scene && changes == g_built.collider_changes) return g_built.mesh.get();
  g_built.collider_changes = changes;
  // Colliders come and go with every soldier; the mesh is built again only when the ground changed.
  fl::NavTriangles geometry = level_geometry(app.scenes());
  if (same_scene && geometry.vertices == g_built.geometry.vertices) return g_built.mesh.get();
  g_built.scene = roots.front();
  g_built.geometry = std::move(geometry);
  rebuild(g_built);
  return g_built.mesh.get();
}

}  // namespace fw
