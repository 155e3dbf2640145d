/*
 * Holds two independent keyboard movers. One moves its transform directly every frame and is then
 * held inside a square. The other works through forces on a rigid body in the physics step, so its
 * object must carry one; its itsGrounded flag passes between the jump and the collision callback.
 */
#include "game/objects/keyboard_movers.h"

#include "engine/physics/rigid_body.h"
#include "framework/touch_controls.h"

using fl::Key;
using fw::key_held;

void charactercontroller::describe(fl::TypeBuilder<charactercontroller>& t) {
  t.field("itsVelocity", &charactercontroller::itsVelocity);
}
FL_REGISTER_COMPONENT(charactercontroller)

void charactercontroller::on_frame() {
  // Scaling by frame time keeps the pace equal at any frame rate: at velocity 30, a frame of 0.02
  // seconds walks 0.6 metres or turns 2.4 degrees.
  float dt = static_cast<float>(clock().frame_time());
  auto& tr = transform();
  // The left test comes first, so Left and D together turn left.
  if (key_held(Key::Left) || key_held(Key::A))
    tr.rotate_local({0, -4 * itsVelocity * dt, 0});
  else if (key_held(Key::Right) || key_held(Key::D))
    tr.rotate_local({0, 4 * itsVelocity * dt, 0});
  // Read after the turn, so the walk follows the new heading. Forward and back are tested
  // separately and cancel out when both are held.
  fl::Vec3 step = tr.forward() * (itsVelocity * dt);
  if (key_held(Key::Down) || key_held(Key::S)) tr.set_position(tr.position() - step);
  if (key_held(Key::Up) || key_held(Key::W)) tr.set_position(tr.position() + step);
  // The limit is applied after the walk: an x of 50.6 ends at 50. Height is left alone.
  fl::Vec3 p = tr.position();
  if (p.z >= 50) p.z = 50;
  if (p.z <= -50) p.z = -50;
  if (p.x >= 50) p.x = 50;
  if (p.x <= -50) p.x = -50;
  tr.set_position(p);
}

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
    // Keeps a held Space from adding the jump force again in the next step; a collision allows it
    // once more.
    itsGrounded = false;
  }
  fl::Vec3 v = body.velocity();
  if (v.x > 5)
    body.set_velocity({5, v.y, 0});
  else if (v.x < -5)
    body.set_velocity({-5, v.y, 0});
  body.add_force({0, -50, 0});
  fl::Vec3 p = transform().position();
  // A body that has dropped below -10 comes back at height 20 with the same x and z at 0.
  if (p.y < -10) body.move_to({p.x, 20, 0});
}

void charactercontroller_sidescroller::on_collision_enter(fl::Collider&) { itsGrounded = true; }
