#include "app/playtest/legs.h"

#include <cmath>
#include <limits>

#include "app/playtest/ground.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"

namespace fl::playtest {

namespace {

constexpr float kCornerReached = 0.45f;  // metres from a corner on the way that count as there
constexpr float kGoalReached = 0.2f;     // metres from the goal itself
constexpr float kGoalMoved = 1.5f;       // metres the goal may move before a new path
constexpr float kOffPath = 3;            // metres short of the goal a path may end and still count
constexpr double kProgressWindow = 1.5;  // seconds in which it must get nearer the corner it heads for
constexpr float kLeastProgress = 0.3f;   // metres nearer that count
constexpr double kSideStep = 0.6;        // seconds of a side-step off whatever it is stuck on
constexpr int kMostStuck = 4;            // times stuck on the way before it gives the goal up
constexpr double kGoalPatience = 12;     // seconds on the way without getting nearer the goal

}  // namespace

bool Legs::plan(const Vec3& from, const Vec3& goal, bool or_near) {
  // The path holds until the goal moves or the way turns out blocked: planning again on a timer
  // flips between two ways of about the same length.
  replan_at_ = std::numeric_limits<double>::infinity();
  goal_ = goal;
  const NavMesh* mesh = fw::level_navigation();
  path_length_ = std::numeric_limits<float>::infinity();
  path_.clear();
  float along = ground_distance(from, goal);
  Vec3 back = flat(from - goal);
  for (float short_of = 0; path_.empty() && short_of < along; short_of += kOffPath) {
    Vec3 to = goal + back * short_of;
    path_ = mesh ? mesh->find_path(from, to) : std::vector<Vec3>{from, to};
    if (!path_.empty() && ground_distance(path_.back(), to) > kOffPath) path_.clear();
    if (!or_near) break;
  }
  if (path_.empty()) return false;
  path_length_ = NavMesh::length(path_);
  return true;
}

bool Legs::go_to(const fw::PlayerController& player, const Vec3& goal, bool run, bool or_near) {
  double now = app_.clock().game_time();
  Vec3 at = player.object().transform.position();
  bool new_goal = !has_goal_ || distance(goal, goal_) > kGoalMoved;  // another floor is another goal
  if (new_goal) {
    stuck_count_ = 0;
    nearest_goal_ = distance(at, goal);
    nearest_goal_at_ = now;
  }
  if (new_goal || now >= replan_at_ || path_.empty()) {
    has_goal_ = true;
    if (!plan(at, goal, or_near)) {
      stand();
      return false;
    }
  }
  while (path_.size() > 1 && ground_distance(path_.front(), at) < kCornerReached) path_.erase(path_.begin());
  run_ = run;
  if (now < side_step_until_) {
    heading_ = side_step_;
    closest_at_ = now;
  } else {
    heading_ = flat(path_.front() - at);
    arrived_ = path_.size() == 1 && ground_distance(path_.front(), at) < kGoalReached;
    if (arrived_) heading_ = {};
  }
  watch_progress(at, heading_.length() > 0);
  // Going to and fro without getting nearer (two ways the mesh offers, neither one the player
  // can take) is as bad as standing stuck.
  if (float d = distance(at, goal); d < nearest_goal_ - kLeastProgress) {
    nearest_goal_ = d;
    nearest_goal_at_ = now;
  }
  if (heading_.length() > 0 && now - nearest_goal_at_ > kGoalPatience) stuck_count_ = kMostStuck + 1;
  if (stuck_count_ > kMostStuck) {
    stuck_count_ = 0;
    has_goal_ = false;
    stand();
    return false;
  }
  return true;
}

void Legs::watch_progress(const Vec3& at, bool moving) {
  double now = app_.clock().game_time();
  float to_corner = path_.empty() ? 0 : distance(path_.front(), at);
  bool new_corner = path_.empty() || distance(path_.front(), corner_) > 0.1f;
  if (!moving || new_corner || to_corner < closest_ - kLeastProgress) {
    corner_ = path_.empty() ? at : path_.front();
    closest_ = to_corner;
    closest_at_ = now;
    return;
  }
  // Walking and no nearer the corner for a while: against something the mesh does not know of.
  if (now - closest_at_ < kProgressWindow) return;
  ++stuck_count_;
  jump_ = true;
  Vec3 side{heading_.z, 0, -heading_.x};
  side_step_ = random_.chance(0.5f) ? side : -side;
  side_step_until_ = now + kSideStep;
  replan_at_ = now + kSideStep;
  closest_at_ = now + kSideStep;
}

void Legs::strafe(const fw::PlayerController& player) {
  double now = app_.clock().game_time();
  Vec3 at = player.object().transform.position();
  Vec3 right = flat(player.object().transform.right());
  Vec3 step = right * strafe_side_;
  const NavMesh* mesh = fw::level_navigation();
  bool off_mesh = false;
  if (mesh) {
    auto ground = mesh->nearest(at + step);
    off_mesh = !ground || ground_distance(*ground, at + step) > 0.3f;
  }
  if (now >= strafe_until_ || off_mesh) {
    strafe_side_ = -strafe_side_;
    strafe_until_ = now + random_.uniform(0.6f, 1.4f);
  }
  heading_ = right * strafe_side_;
  run_ = false;
  has_goal_ = false;
  closest_at_ = now;
}

void Legs::stand() {
  heading_ = {};
  arrived_ = false;
  run_ = false;
}

void Legs::press_keys(float yaw_degrees) {
  Input& input = app_.input();
  bool w = false, a = false, s = false, d = false;
  if (heading_.length() > 0) {
    float yaw = yaw_degrees * kDegToRad;
    Vec3 forward{std::sin(yaw), 0, std::cos(yaw)}, right{std::cos(yaw), 0, -std::sin(yaw)};
    float angle = std::atan2(dot(heading_, right), dot(heading_, forward)) / kDegToRad;
    int sector = (static_cast<int>(std::lround(angle / 45)) + 8) % 8;  // 0 ahead, 2 right, 4 back, 6 left
    w = sector == 7 || sector == 0 || sector == 1;
    d = sector >= 1 && sector <= 3;
    s = sector >= 3 && sector <= 5;
    a = sector >= 5 && sector <= 7;
  }
  input.set_key(Key::W, w);
  input.set_key(Key::A, a);
  input.set_key(Key::S, s);
  input.set_key(Key::D, d);
  input.set_key(Key::Shift, run_ && heading_.length() > 0);
  input.set_key(Key::Space, jump_);
  jump_ = false;
}

void Legs::release() {
  stand();
  for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Shift, Key::Space}) app_.input().set_key(k, false);
}

}  // namespace fl::playtest
