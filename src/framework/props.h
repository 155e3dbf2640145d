#pragma once
// Props that take damage: a breakable object breaks, a falling object falls, a mine goes off.
#include "engine/core/component_type.h"
#include "framework/damage.h"

namespace fw {

// Breaks when its hit points reach 0: `broken` (if set) switches on and the object is destroyed.
class Breakable : public fl::Component, public Damageable {
 public:
  float hit_points = 50;
  fl::Ref<fl::SceneObject> broken;
  void hit(const Hit& h) override;
  bool broken_up() const { return broken_up_; }
  static void describe(fl::TypeBuilder<Breakable>& t);

 private:
  bool broken_up_ = false;
};

// Held up until its hit points reach 0; then its RigidBody stops being kinematic and falls.
class FallingObject : public fl::Component, public Damageable {
 public:
  float hit_points = 30;
  void hit(const Hit& h) override;
  bool falling() const { return falling_; }
  static void describe(fl::TypeBuilder<FallingObject>& t);

 private:
  bool falling_ = false;
};

// Goes off at any damage, or when the player or an enemy body steps into its trigger: the
// explosion effect, `damage` falling off with distance to players and enemies within `radius`,
// then the mine is gone.
class Mine : public fl::Component, public Damageable {
 public:
  float damage = 120;
  float radius = 4;
  void hit(const Hit& h) override;
  void explode();
  bool exploded() const { return exploded_; }
  static void describe(fl::TypeBuilder<Mine>& t);

 protected:
  void on_trigger_enter(fl::Collider& other) override;

 private:
  bool exploded_ = false;
};

}  // namespace fw
