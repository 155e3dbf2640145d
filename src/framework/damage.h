#pragma once
// What a hit carries, and the damage interface of props.
#include "engine/core/math.h"

namespace fl {
class Collider;
class SceneObject;
}  // namespace fl

namespace fw {

// One hit on an enemy or one of its body parts. Pointers live for the call only.
struct Hit {
  float damage = 0;
  fl::Vec3 attack_direction;
  fl::Vec3 attacker_position;
  fl::SceneObject* attacker = nullptr;
  bool is_player = false;  // the player caused it
  bool is_explosion = false;
  fl::SceneObject* hit_body = nullptr;  // the collider's object that was hit, if any
  fl::Vec3 body_force;
};

// Breakable objects, falling objects, mines and explosives take plain damage through this.
// Components implement it alongside fl::Component; find it with find_damageable().
class Damageable {
 public:
  virtual ~Damageable() = default;
  virtual void apply_damage(float damage) = 0;
};

// The first live component of `object` that takes damage, or null.
Damageable* find_damageable(fl::SceneObject& object);

// Hands a shot's hit to what the collider belongs to: its BodyPart, else the EnemyHealth on it or
// an ancestor, else the player (PlayerController on it or an ancestor), else a Damageable on it.
// A RigidBody on the collider's object is pushed by `body_force` as an impulse.
void deliver_hit(fl::Collider& target, const Hit& hit);

}  // namespace fw
