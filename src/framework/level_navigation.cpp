/*
 * Builds a navigation mesh the first time one is asked for and keeps it until the scene changes.
 * level_navigation() compares the scene's first root with the one the kept mesh was built for; on
 * a mismatch it gathers boxes through level_geometry() and builds anew.
 */
#include "framework/level_navigation.h"

#include <memory>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace fw {

namespace {

struct Built {
  std::weak_ptr<fl::SceneObject> scene;  // the loaded scene's first object: gone after the next load
  std::unique_ptr<fl::NavMesh> mesh;
};
Built g_built;

}  // namespace

FL_CLASS_RESET(LevelNavigation) { g_built = {}; }

fl::NavTriangles level_geometry(const fl::SceneManager& scenes) {
  fl::NavTriangles out;
  for (auto& root : scenes.roots())
    for (fl::Collider* c : root->get_components_in_children<fl::Collider>()) {
      const fl::SceneObject& o = c->object();
      if (c->is_trigger || !c->active_and_enabled() || o.layer != 0 || o.get_component<fl::RigidBody>()) continue;
      fl::ShapeSize shape = c->shape_size();
      if (shape.kind != fl::ShapeSize::Kind::Box) continue;  // round shapes are props too small to plan around
      out.add_box(c->world_center(), o.transform.rotation(), shape.half_extents);
    }
  return out;
}

}  // namespace fw

namespace fw {

// The mesh stays owned by g_built, so the pointer is good only until the next rebuild or class
// reset.
const fl::NavMesh* level_navigation() {
  auto roots = fl::Application::current().scenes().roots();
  if (roots.empty()) return nullptr;
  auto built_for = g_built.scene.lock();
  if (built_for == roots.front()) return g_built.mesh.get();
  // Stored before the build is tried: if the build throws, later calls find the same scene and
  // return null without trying or logging again.
  g_built.scene = roots.front();
  g_built.mesh.reset();
  try {
    g_built.mesh = fl::NavMesh::build(level_geometry(fl::Application::current().scenes()));
  } catch (const fl::NavError& e) {
    fl::log().info("{}: soldiers walk straight", e.what());
  }
  return g_built.mesh.get();
}

}  // namespace fw
