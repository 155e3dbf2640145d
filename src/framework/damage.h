#pragma once
// What a hit carries, the one interface of everything it can damage, and the delivery of a shot.
#include <vector>

#include "engine/core/math.h"

namespace fl {
class Collider;
class SceneObject;
}  // namespace fl

namespace fw {

// One hit: a shot, a blast or a mine's. Pointers live for the call only.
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

// Everything a hit can hurt takes it through this: an enemy's EnemyHealth and BodyParts, the
// player, props, explosives, practice targets. Components implement it beside fl::Component.
class Damageable {
 public:
  virtual void hit(const Hit& h) = 0;

 protected:
  ~Damageable() = default;
};

// The live receivers on `object` itself, in component order.
std::vector<Damageable*> damageables_on(fl::SceneObject& object);
// What a hit on `object` reaches: the first live receiver on it or on its nearest ancestor with
// one (a soldier's head part before his health, the player's body for a child collider), or null.
Damageable* find_damageable(fl::SceneObject& object);

// Hands a shot's hit to what the collider belongs to (find_damageable). A RigidBody on the
// collider's object is pushed by `body_force` as an impulse.
void deliver_hit(fl::Collider& target, const Hit& hit);

}  // namespace fw
