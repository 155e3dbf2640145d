/*
 * Moves the object along its route by speed times frame time, so speed 0 holds its position.
 */
#include "game/objects/soldier_running.h"

#include "game/objects/waypoint_step.h"

void soldier_running::describe(fl::TypeBuilder<soldier_running>& t) {
  t.field("path", &soldier_running::path);
  t.field("speed", &soldier_running::speed);
  t.field("reachDistance", &soldier_running::reachDistance);
  t.field("currentPoint", &soldier_running::currentPoint);
}
FL_REGISTER_COMPONENT(soldier_running)

void soldier_running::on_frame() {
  // True means currentPoint equals the path's size, and 0 starts the next lap.
  if (waypoint_step(object(), path, currentPoint, static_cast<float>(clock().frame_time()) * speed, reachDistance))
    currentPoint = 0;
}
