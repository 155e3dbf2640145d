/*
 * Moves its object one way-point step per frame and returns to path[0] when waypoint_step reports
 * the route's end.
 */
#include "game/objects/path_follower.h"

#include "engine/core/class_reset.h"
#include "game/objects/waypoint_step.h"
#include "game/state/mission_counters.h"

float pathFollower::speed = 0;

FL_CLASS_RESET(pathFollower) { pathFollower::speed = 0; }

void pathFollower::describe(fl::TypeBuilder<pathFollower>& t) {
  t.field("path", &pathFollower::path);
  t.field("reachDistance", &pathFollower::reachDistance);
  t.field("currentPoint", &pathFollower::currentPoint);
}
FL_REGISTER_COMPONENT(pathFollower)

void pathFollower::on_first_frame() { speed = 5; }

void pathFollower::on_frame() {
  if (waypoint_step(object(), path, currentPoint, static_cast<float>(clock().frame_time()) * speed, reachDistance))
    currentPoint = 0;
  // Checked after the step, so a follower can still move in the frame the mission is won; the zero
  // counts from the next step.
  if (n_level_handeling::MissionCounters::is_complete) speed = 0;
}
