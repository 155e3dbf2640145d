#pragma once
// The playtest player's legs: it walks (or runs) along a path of the navigation mesh by holding
// the movement keys a person would, relative to where the view faces; it never moves the player
// any other way. Stuck against something, it jumps and side-steps, then plans again.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace fw {
class PlayerController;
}

namespace fl {
class Application;
class NavMesh;
}  // namespace fl

namespace fl::playtest {

class Legs {
 public:
  explicit Legs(Application& app, Random& random) : app_(app), random_(random) {}

  // This frame, heads along the mesh towards `goal`; false when there is no way there (nothing
  // is held then) or it has been stuck on the way too often. With `or_near`, a goal it cannot
  // reach (off the ground, on a roof) is traded for the nearest place on the line to it it can.
  bool go_to(const fw::PlayerController& player, const Vec3& goal, bool run, bool or_near = false);
  // This frame, steps sideways to the view (fighting on the move), turning round at walls.
  void strafe(const fw::PlayerController& player);
  void stand();
  // The way it means to move this frame, on the ground (zero when standing): the view may follow it.
  Vec3 heading() const { return heading_; }
  // The last go_to found it at the end of its path: as near the goal as the mesh lets it come.
  bool arrived() const { return arrived_; }
  // How far the path to the goal of the last go_to runs; infinite when there is none.
  float path_length() const { return path_length_; }
  // Holds this frame's keys for the heading, seen from the view's yaw after this frame's turn.
  void press_keys(float yaw_degrees);
  // Lets go of every key it holds.
  void release();

 private:
  bool plan(const Vec3& from, const Vec3& goal, bool or_near);
  void watch_progress(const Vec3& at, bool moving);

  Application& app_;
  Random& random_;
  std::vector<Vec3> path_;  // corners still ahead
  Vec3 goal_{};
  bool has_goal_ = false;
  double replan_at_ = 0;  // after a side-step off what it was stuck on
  float path_length_ = 0;
  Vec3 heading_{};
  bool run_ = false, jump_ = false, arrived_ = false;
  // Progress: how near it has come to the corner it heads for and when, and what it does about
  // being stuck.
  Vec3 corner_{};
  float closest_ = 0;
  double closest_at_ = 0;
  double side_step_until_ = 0;
  Vec3 side_step_{};
  int stuck_count_ = 0;
  float nearest_goal_ = 0;  // the nearest it has come to the goal as the crow flies, and when
  double nearest_goal_at_ = 0;
  float strafe_side_ = 1;
  double strafe_until_ = 0;
};

}  // namespace fl::playtest
