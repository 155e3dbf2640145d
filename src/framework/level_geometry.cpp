/*
 * Gathers the box colliders that stand still and block the way, from every root object down, as
 * oriented boxes for the navigation mesh build.
 */
#include "framework/level_geometry.h"

#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace fw {

fl::NavTriangles level_geometry(const fl::SceneManager& scenes) {
  fl::NavTriangles out;
  for (auto& root : scenes.roots())
    for (fl::Collider* c : root->get_components_in_children<fl::Collider>()) {
      const fl::SceneObject& o = c->object();
      // An object with a rigid body can move, so a mesh built around its present place would go
      // stale.
      if (c->is_trigger || !c->active_and_enabled() || o.layer != 0 || o.get_component<fl::RigidBody>()) continue;
      fl::ShapeSize shape = c->shape_size();
      if (shape.kind != fl::ShapeSize::Kind::Box) continue;  // round shapes are props too small to plan around
      out.add_box(c->world_center(), o.transform.rotation(), shape.half_extents);
    }
  return out;
}

}  // namespace fw
