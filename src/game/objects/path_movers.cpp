/*
 * Moves scene objects frame by frame. The route types hand a distance to waypoint_step and set
 * their index back to 0 when it reports the end of the path, while move_towasdssss heads for its
 * target directly. pathFollower alone keeps its speed in a static, so one follower's write changes
 * the pace of the others.
 */
#include "game/objects/path_movers.h"

#include "engine/core/class_reset.h"
#include "game/mission/level_handling.h"
#include "game/objects/waypoint_step.h"

float pathFollower::speed = 0;

FL_CLASS_RESET(pathFollower) { pathFollower::speed = 0; }

namespace {
float frame_step(const fl::Component& c, float speed) { return static_cast<float>(c.clock().frame_time()) * speed; }
}  // namespace

void soldier_running::describe(fl::TypeBuilder<soldier_running>& t) {
  t.field("path", &soldier_running::path);
  t.field("speed", &soldier_running::speed);
  t.field("reachDistance", &soldier_running::reachDistance);
  t.field("currentPoint", &soldier_running::currentPoint);
}
FL_REGISTER_COMPONENT(soldier_running)

void soldier_running::on_frame() {
  if (waypoint_step(object(), path, currentPoint, frame_step(*this, speed), reachDistance)) currentPoint = 0;
}

void char_walk::describe(fl::TypeBuilder<char_walk>& t) {
  t.field("path", &char_walk::path);
  // A speed set through this field before the first frame is replaced by 1 in on_first_frame.
  t.field("speed", &char_walk::speed);
  t.field("reachDistance", &char_walk::reachDistance);
  t.field("currentPoint", &char_walk::currentPoint);
}
FL_REGISTER_COMPONENT(char_walk)

void char_walk::on_first_frame() { speed = 1; }

void char_walk::on_frame() {
  // With three way-points the index goes from 2 to 3, waypoint_step returns true, and 0 starts the
  // next lap.
  if (waypoint_step(object(), path, currentPoint, frame_step(*this, speed), reachDistance)) currentPoint = 0;
}

void pathFollower::describe(fl::TypeBuilder<pathFollower>& t) {
  t.field("path", &pathFollower::path);
  t.field("reachDistance", &pathFollower::reachDistance);
  t.field("currentPoint", &pathFollower::currentPoint);
}
FL_REGISTER_COMPONENT(pathFollower)

void pathFollower::on_first_frame() { speed = 5; }

void pathFollower::on_frame() {
  if (waypoint_step(object(), path, currentPoint, frame_step(*this, speed), reachDistance)) currentPoint = 0;
  if (n_level_handeling::level_handeling::is_complete) speed = 0;
}

void move_towasdssss::describe(fl::TypeBuilder<move_towasdssss>& t) {
  t.field("target", &move_towasdssss::target);
  t.field("speed", &move_towasdssss::speed);
}
FL_REGISTER_COMPONENT(move_towasdssss)

void move_towasdssss::on_frame() {
  auto& tr = transform();
  tr.set_position(fl::move_towards(tr.position(), target->transform.position(), frame_step(*this, speed)));
}
