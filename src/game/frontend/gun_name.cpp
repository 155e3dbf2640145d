/*
 * Adds the three whole-degree angles to the object's local rotation, so a higher frame rate turns
 * it faster.
 */
#include "game/frontend/gun_name.h"

void gun_name::describe(fl::TypeBuilder<gun_name>& t) {
  t.field("xAngle", &gun_name::xAngle);
  t.field("yAngle", &gun_name::yAngle);
  t.field("zAngle", &gun_name::zAngle);
}
FL_REGISTER_COMPONENT(gun_name)

void gun_name::on_frame() {
  transform().rotate_local({static_cast<float>(xAngle), static_cast<float>(yAngle), static_cast<float>(zAngle)});
}
