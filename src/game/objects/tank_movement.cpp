/*
 * Drives a tank along its route a single time, then swaps the ride's camera for the soldiers and
 * the canvas. Passing the last way-point sets is_stop, and later frames return at once, so the
 * swap is not repeated.
 */
#include "game/objects/tank_movement.h"

#include "engine/core/class_reset.h"
#include "engine/ui/widgets.h"
#include "game/objects/waypoint_step.h"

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
  is_stop = false;
  currentPoint = 0;
}

void TankMovement::on_frame() {
  if (is_stop) return;
  // An empty path also returns false here, so a tank without way-points never reaches the
  // handover.
  if (!waypoint_step(object(), path, currentPoint, static_cast<float>(clock().frame_time()) * speed, reachDistance)) return;
  is_stop = true;
  speed = 0;
  tankCam->set_active(false);
  soldiers->set_active(true);
  if (auto* c = canvas->get_component<fl::Canvas>()) c->set_enabled(true);
}
