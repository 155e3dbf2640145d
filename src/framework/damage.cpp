/*
 * Routes a hit from the collider it struck to one receiver, then pushes the rigid body on the same
 * object. Receivers are tried in a fixed order and the first match alone takes the hit.
 */
#include "framework/damage.h"

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/body_part.h"
#include "framework/enemy_health.h"
#include "framework/lookup.h"
#include "framework/player_controller.h"

namespace fw {

Damageable* find_damageable(fl::SceneObject& object) {
  for (auto& c : object.components())
    if (auto* d = dynamic_cast<Damageable*>(c.get()); d && c->active_and_enabled()) return d;
  return nullptr;
}

void deliver_hit(fl::Collider& target, const Hit& hit) {
  fl::SceneObject& object = target.object();
  Hit h = hit;
  // Filled in on a copy, since the caller's hit is const; a body the caller already named is kept.
  if (!h.hit_body) h.hit_body = &object;
  if (auto* part = object.get_component<BodyPart>(); part && part->active_and_enabled()) {
    part->hit(h);
  } else if (auto* enemy = live_in_ancestors<EnemyHealth>(object)) {
    enemy->hit(h);
  } else if (auto* player = live_in_ancestors<PlayerController>(object)) {
    player->apply_damage(h.damage, h.attacker, false);
  } else if (auto* prop = find_damageable(object)) {
    prop->apply_damage(h.damage);
  }
  // Runs whether or not a receiver was found, so an object that takes no damage still moves.
  if (auto* body = object.get_component<fl::RigidBody>(); body && body->active_and_enabled())
    body->add_impulse(h.body_force);
}

}  // namespace fw
