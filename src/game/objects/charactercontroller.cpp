/*
 * Turns and moves the object from held keys, scaled by frame time, and then keeps it inside a
 * square around the origin.
 */
#include "game/objects/charactercontroller.h"

#include "framework/touch_controls.h"

using fl::Key;
using fw::key_held;

void charactercontroller::describe(fl::TypeBuilder<charactercontroller>& t) {
  t.field("itsVelocity", &charactercontroller::itsVelocity);
}
FL_REGISTER_COMPONENT(charactercontroller)

void charactercontroller::on_frame() {
  float dt = static_cast<float>(clock().frame_time());
  auto& tr = transform();
  // The left test comes first, so Left and D together turn left.
  if (key_held(Key::Left) || key_held(Key::A))
    tr.rotate_local({0, -4 * itsVelocity * dt, 0});
  else if (key_held(Key::Right) || key_held(Key::D))
    tr.rotate_local({0, 4 * itsVelocity * dt, 0});
  // Read after the turn, so the step follows the new heading. Up and Down held together cancel
  // out.
  fl::Vec3 step = tr.forward() * (itsVelocity * dt);
  if (key_held(Key::Down) || key_held(Key::S)) tr.set_position(tr.position() - step);
  if (key_held(Key::Up) || key_held(Key::W)) tr.set_position(tr.position() + step);
  // x and z are limited to -50..50, so 53 becomes 50; y is left alone.
  fl::Vec3 p = tr.position();
  if (p.z >= 50) p.z = 50;
  if (p.z <= -50) p.z = -50;
  if (p.x >= 50) p.x = 50;
  if (p.x <= -50) p.x = -50;
  tr.set_position(p);
}
