#include "framework/route_walker.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh.h"
#include "framework/level_navigation.h"

namespace fw {

namespace {
constexpr double kReplanInterval = 0.5;  // seconds between paths while the goal moves
constexpr float kReplanDistance = 1;     // metres the goal may move before a new path
constexpr float kCornerReached = 0.3f;

float ground_distance(const fl::Vec3& a, const fl::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

bool RouteWalker::walk_to(fl::SceneObject& self, const fl::Vec3& goal, float speed) {
  fl::Application& app = fl::Application::current();
  fl::Vec3 at = self.transform.position();
  float step_length = speed * static_cast<float>(app.clock().frame_time());
  if (step_length <= 0) return false;
  fl::Vec3 towards = waypoint(at, goal) - at;
  towards.y = 0;
  if (towards.length() < 1e-4f) towards = {goal.x - at.x, 0, goal.z - at.z};
  if (towards.length() < 1e-4f) return false;
  fl::Vec3 before = at;
  step(self, towards.normalized() * std::min(step_length, towards.length() + 1e-3f));
  return ground_distance(self.transform.position(), before) > step_length * 0.1f;
}

bool RouteWalker::keep_going(fl::SceneObject& self, const fl::Vec3& goal, float speed, double patience) {
  double now = fl::Application::current().clock().game_time();
  if (moved_at_ < 0) moved_at_ = now;
  if (walk_to(self, goal, speed)) {
    moved_at_ = now;
    return true;
  }
  return now - moved_at_ < patience;
}

void RouteWalker::step(fl::SceneObject& self, const fl::Vec3& delta) {
  fl::Application& app = fl::Application::current();
  fl::Vec3 at = self.transform.position();
  // Follows slopes and steps.
  fl::Vec3 next = walk(self, at, size, delta, 1.0f);
  steps_.walked(app, self, footsteps, ground_distance(next, at), next);
  self.transform.set_position(next);
}

void RouteWalker::follow(std::vector<fl::Vec3> corners) {
  path_ = std::move(corners);
  moved_at_ = -1;
  if (path_.empty()) return;
  goal_ = path_.back();
  replan_at_ = fl::Application::current().clock().game_time() + kReplanInterval;
}

fl::Vec3 RouteWalker::waypoint(const fl::Vec3& at, const fl::Vec3& goal) {
  const fl::NavMesh* mesh = level_navigation();
  if (!mesh) return goal;
  double now = fl::Application::current().clock().game_time();
  if (now >= replan_at_ && (path_.empty() || fl::distance(goal, goal_) > kReplanDistance)) {
    path_ = mesh->find_path(at, goal);
    if (!path_.empty()) path_.erase(path_.begin());  // where he stands
    goal_ = goal;
    replan_at_ = now + kReplanInterval;
  }
  while (!path_.empty() && ground_distance(path_.front(), at) < kCornerReached) path_.erase(path_.begin());
  return path_.empty() ? goal : path_.front();
}

}  // namespace fw
