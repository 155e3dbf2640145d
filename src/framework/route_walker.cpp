#include "framework/route_walker.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/app/application.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "framework/crowd_spacing.h"
#include "framework/level_navigation.h"

namespace fw {

namespace {
constexpr double kReplanInterval = 0.5;  // seconds between routes while the goal moves
constexpr float kReplanDistance = 1;     // metres the goal may move before a new route
constexpr float kPassed = 1;             // metres from a point he goes by that count as passing it
constexpr float kOffRoute = 0.5f;        // metres he may have been moved off his route by other means

float ground_distance(const fl::Vec3& a, const fl::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

bool RouteWalker::walk_to(fl::SceneObject& self, const fl::Vec3& goal, float speed) {
  fl::Application& app = fl::Application::current();
  fl::Vec3 at = self.transform.position();
  float step_length = speed * static_cast<float>(app.clock().frame_time());
  if (step_length <= 0) return false;
  // The points to go by are in his route; those behind him stay out of the next one.
  while (!by_.empty() && ground_distance(by_.front(), at) < kPassed) by_.erase(by_.begin());
  const fl::NavMesh* mesh = level_navigation();
  double now = app.clock().game_time();
  bool stale = !route_ || !mesh || route_->mesh() != mesh->serial() ||
               ground_distance(route_->position(), at) > kOffRoute ||
               (now >= replan_at_ && fl::distance(route_->goal(), goal) > kReplanDistance);
  if (stale) {
    route_ = mesh ? mesh->route(at, goal, by_) : nullptr;
    replan_at_ = now + kReplanInterval;
  }
  fl::Vec3 towards = (route_ ? route_->next_corner() : by_.empty() ? goal : by_.front()) - at;
  towards.y = 0;
  if (towards.length() < 1e-3f) return false;
  fl::Vec3 delta = towards.normalized() * std::min(step_length, towards.length()) + room_from_others(self, at, size.radius, size.height);
  delta.y = 0;
  arrive(self, at, route_ ? route_->move(at + delta) : walk(self, at, size, delta, 1.0f, blockers));
  return ground_distance(self.transform.position(), at) > step_length * 0.1f;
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
  fl::Vec3 at = self.transform.position();
  fl::Vec3 wanted = delta + room_from_others(self, at, size.radius, size.height);
  wanted.y = 0;
  std::optional<fl::Vec3> next;
  if (const fl::NavMesh* mesh = level_navigation()) next = mesh->step(at, at + wanted);
  arrive(self, at, next ? *next : walk(self, at, size, wanted, 1.0f, blockers));
  route_.reset();  // he has left it
}

void RouteWalker::arrive(fl::SceneObject& self, const fl::Vec3& at, const fl::Vec3& next) {
  steps_.walked(fl::Application::current(), self, footsteps, ground_distance(next, at), next);
  self.transform.set_position(next);
}

void RouteWalker::stand(const fl::SceneObject& self) { stand_in_crowd(self, self.transform.position()); }

void RouteWalker::go_by(std::vector<fl::Vec3> points) {
  by_ = std::move(points);
  route_.reset();
  moved_at_ = -1;
}

void RouteWalker::clear() {
  by_.clear();
  route_.reset();
  moved_at_ = -1;
}

fl::Vec3 RouteWalker::heading_for(const fl::SceneObject& self) const {
  // A route on a mesh built over since is not asked: its polygons are gone.
  const fl::NavMesh* mesh = level_navigation();
  if (route_ && mesh && route_->mesh() == mesh->serial()) return route_->next_corner();
  return by_.empty() ? self.transform.position() : by_.front();
}

}  // namespace fw
