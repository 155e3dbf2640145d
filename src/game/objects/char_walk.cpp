/*
 * Moves the object along its path through waypoint_step and starts again at point 0 when that
 * returns true.
 */
#include "game/objects/char_walk.h"

#include "game/objects/waypoint_step.h"

void char_walk::describe(fl::TypeBuilder<char_walk>& t) {
  t.field("path", &char_walk::path);
  t.field("speed", &char_walk::speed);
  t.field("reachDistance", &char_walk::reachDistance);
  t.field("currentPoint", &char_walk::currentPoint);
}
FL_REGISTER_COMPONENT(char_walk)

void char_walk::on_first_frame() { speed = 1; }

// Frame time times speed is the frame's distance: 0.02 seconds at speed 1 gives 0.02.
void char_walk::on_frame() {
  if (waypoint_step(object(), path, currentPoint, static_cast<float>(clock().frame_time()) * speed, reachDistance))
    currentPoint = 0;
}
