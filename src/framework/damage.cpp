/*
 * Finds the components that can take damage and hands them a hit. deliver_hit picks one receiver
 * by climbing from the collider's object through its parents, then pushes the rigid body.
 */
#include "framework/damage.h"

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace fw {

std::vector<Damageable*> damageables_on(fl::SceneObject& object) {
  std::vector<Damageable*> out;
  // Damageable is no Component, so each component is asked by a cross-cast.
  for (auto& c : object.components())
    if (auto* d = dynamic_cast<Damageable*>(c.get()); d && c->active_and_enabled()) out.push_back(d);
  return out;
}

Damageable* find_damageable(fl::SceneObject& object) {
  for (fl::SceneObject* o = &object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* d = dynamic_cast<Damageable*>(c.get()); d && c->active_and_enabled()) return d;
  return nullptr;
}

void deliver_hit(fl::Collider& target, const Hit& hit) {
  fl::SceneObject& object = target.object();
  // Copied, since the caller's hit is const and hit_body may need filling in.
  Hit h = hit;
  if (!h.hit_body) h.hit_body = &object;
  if (auto* receiver = find_damageable(object)) receiver->hit(h);
  // Pushed even when nothing took the damage.
  if (auto* body = object.get_component<fl::RigidBody>(); body && body->active_and_enabled())
    body->add_impulse(h.body_force);
}

}  // namespace fw
