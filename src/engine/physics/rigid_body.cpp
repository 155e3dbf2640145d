/*
 * Turns pushes on a body into a pending force or an immediate velocity change, and tells the
 * physics world when the component is enabled or disabled. Explosions end in add_impulse, so they
 * share its rule that kinematic and massless bodies are left alone.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/engine_internal.h"
#include "engine/physics/physics_world.h"

namespace fl {

void RigidBody::add_force(const Vec3& force) { pending_force_ += force; }

void RigidBody::add_impulse(const Vec3& impulse) {
  if (!dynamic()) return;
  velocity_ += impulse / mass;
}

void RigidBody::add_explosion_force(float strength, const Vec3& centre, float radius, float upward_modifier) {
  Vec3 at = transform().position();
  float d = distance(at, centre);
  if (radius <= 0 || d > radius) return;
  Vec3 apparent = centre - Vec3{0, upward_modifier, 0};
  Vec3 direction = (at - apparent).normalized();
  if (direction.length() == 0) direction = {0, 1, 0};
  // The falloff uses the true centre, not the lowered one. With strength 10, radius 4 and distance
  // 1 the impulse is 7.5, which adds 3.75 to the speed of a body of mass 2.
  add_impulse(direction * (strength * std::clamp(1 - d / radius, 0.0f, 1.0f)));
}

void RigidBody::move_to(const Vec3& position) { transform().set_position(position); }

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass);
  t.field("is_kinematic", &RigidBody::is_kinematic);
  t.field("use_gravity", &RigidBody::use_gravity);
  t.field("drag", &RigidBody::drag);
  t.field("freeze_rotation", &RigidBody::freeze_rotation);
}
FL_REGISTER_COMPONENT(RigidBody)

void RigidBody::on_enable() { engine().physics->body_changed(object()); }

void RigidBody::on_disable() {
  if (engine_running()) engine().physics->body_changed(object());
}

}  // namespace fl
