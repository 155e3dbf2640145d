/*
 * Drives a rigid body from the keyboard in each physics step: a sideways push, a jump, a speed cap
 * and a return to the top after a fall. The body is looked up once at creation and must exist,
 * since the step dereferences it. itsGrounded is cleared by a jump and set again by a collision.
 */
#include "game/objects/charactercontroller_sidescroller.h"

#include "engine/physics/rigid_body.h"
#include "framework/touch_controls.h"

using fl::Key;
using fw::key_held;

void charactercontroller_sidescroller::describe(fl::TypeBuilder<charactercontroller_sidescroller>& t) {
  t.field("itsVelocity", &charactercontroller_sidescroller::itsVelocity);
  t.field("itsGrounded", &charactercontroller_sidescroller::itsGrounded);
}
FL_REGISTER_COMPONENT(charactercontroller_sidescroller)

void charactercontroller_sidescroller::on_create() { itsRigidBody = object().ref<fl::RigidBody>(); }

void charactercontroller_sidescroller::on_physics_step() {
  auto& body = *itsRigidBody;
  if (key_held(Key::Left) || key_held(Key::A))
    body.add_force({-itsVelocity, 0, 0});
  else if (key_held(Key::Right) || key_held(Key::D))
    body.add_force({itsVelocity, 0, 0});
  // Up jumps even in the air; Space only from the ground.
  if (fw::key_went_down(Key::Up) || (key_held(Key::Space) && itsGrounded)) {
    body.add_force({0, 1500, 0});
    itsGrounded = false;
  }
  fl::Vec3 v = body.velocity();
  // Past 5 either way the sideways speed is cut back to 5; v.y is kept, so a jump or fall carries
  // on.
  if (v.x > 5)
    body.set_velocity({5, v.y, 0});
  else if (v.x < -5)
    body.set_velocity({-5, v.y, 0});
  body.add_force({0, -50, 0});
  fl::Vec3 p = transform().position();
  if (p.y < -10) body.move_to({p.x, 20, 0});
}

void charactercontroller_sidescroller::on_collision_enter(fl::Collider&) { itsGrounded = true; }
