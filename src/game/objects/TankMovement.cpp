/*
 * Keeps the shared is_stop flag, which soldiers_waves polls to put the player back on the start
 * spot.
 */
#include "game/objects/TankMovement.h"

#include "engine/core/class_reset.h"

bool TankMovement::is_stop = false;

FL_CLASS_RESET(TankMovement) { TankMovement::is_stop = false; }

void TankMovement::describe(fl::TypeBuilder<TankMovement>& t) {
  t.field("path", &TankMovement::path);
  t.field("tankCam", &TankMovement::tankCam);
  t.field("soldiers", &TankMovement::soldiers);
  t.field("canvas", &TankMovement::canvas);
  t.field("speed", &TankMovement::speed);
  t.field("reachDistance", &TankMovement::reachDistance);
  t.field("currentPoint", &TankMovement::currentPoint);
}
FL_REGISTER_COMPONENT(TankMovement)

void TankMovement::on_first_frame() {
  // The flag is static; a true value from an earlier mission would move the player again.
  is_stop = false;
  currentPoint = 0;
}
