#pragma once
// RigidBody: makes its object's first collider a dynamic body (or a kinematic one when
// `is_kinematic`). The physics world writes the body's position and rotation back to the object
// after every fixed step. Moving the object by code teleports the body.
#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace fl {

class RigidBody : public Component {
 public:
  float mass = 1;
  bool is_kinematic = false;
  bool use_gravity = true;
  float drag = 0;  // linear damping per second, 0..1
  bool freeze_rotation = false;

  Vec3 velocity() const { return velocity_; }
  void set_velocity(const Vec3& v) { velocity_ = v; }
  // A continuous force applied through the next fixed step only.
  void add_force(const Vec3& force);
  // An instant change of momentum (velocity += impulse / mass). Ignored while kinematic.
  void add_impulse(const Vec3& impulse);
  // An impulse away from `centre`, of `strength` at the centre falling off linearly to zero at
  // `radius` (nothing beyond it). The apparent centre is lowered by `upward_modifier` for the
  // direction, so bodies are lifted.
  void add_explosion_force(float strength, const Vec3& centre, float radius, float upward_modifier);
  // Places the body (and its object) at `position` before the next step.
  void move_to(const Vec3& position);

  static void describe(TypeBuilder<RigidBody>& t);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  bool dynamic() const { return !is_kinematic && mass > 0; }
  Vec3 velocity_;
  Vec3 pending_force_;
};

}  // namespace fl
