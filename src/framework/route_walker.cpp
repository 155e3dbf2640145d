#include "framework/route_walker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"

namespace fw {

namespace {
constexpr double kReplanInterval = 0.5;  // seconds between paths while the goal moves
constexpr float kReplanDistance = 1;     // metres the goal may move before a new path
constexpr float kCornerReached = 0.3f;
constexpr float kHeld = 0.25f;  // share of a step the mesh must let him take
constexpr int kNearest = 6;      // others he makes room from at most

float ground_distance(const fl::Vec3& a, const fl::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Where the soldiers stand, in one-metre cells: this frame's as they come, the last frame's in a
// hash of cells (a chain per bucket) for looking up.
constexpr float kCell = 1;
constexpr std::size_t kBuckets = 4096;  // a power of two
struct Standing {
  std::int64_t cell;
  fl::Vec3 feet;
  const fl::SceneObject* who;  // compared, never followed
  int next;                    // in its bucket's chain, -1 at the end
};
struct Crowd {
  long frame = -1;
  std::vector<Standing> now, last;
  std::vector<int> heads;  // of each bucket's chain in `last`
};
Crowd g_crowd;

std::int64_t cell_of(float x, float z) {
  auto cx = static_cast<std::int64_t>(std::floor(x / kCell)), cz = static_cast<std::int64_t>(std::floor(z / kCell));
  return cx * 1000003 + cz;
}
std::size_t bucket_of(std::int64_t cell) { return static_cast<std::size_t>(cell * 0x9E3779B97F4A7C15ull >> 40) & (kBuckets - 1); }

Crowd& crowd() {
  long frame = fl::Application::current().clock().frame_count();
  if (frame != g_crowd.frame) {
    g_crowd.frame = frame;
    g_crowd.last.swap(g_crowd.now);
    g_crowd.now.clear();
    g_crowd.heads.assign(kBuckets, -1);
    for (int i = 0; i < static_cast<int>(g_crowd.last.size()); ++i) {
      int& head = g_crowd.heads[bucket_of(g_crowd.last[i].cell)];
      g_crowd.last[i].next = head;
      head = i;
    }
  }
  return g_crowd;
}
}  // namespace

FL_CLASS_RESET(RouteWalkerCrowd) { g_crowd = {}; }

void RouteWalker::stand(const fl::SceneObject& self) {
  fl::Vec3 feet = self.transform.position();
  crowd().now.push_back({cell_of(feet.x, feet.z), feet, &self, -1});
}

fl::Vec3 RouteWalker::room_from_others(const fl::SceneObject& self, const fl::Vec3& at) const {
  const Crowd& c = crowd();
  float apart = 2 * size.radius;
  fl::Vec3 push{};
  int near = 0;
  // The cells his room overlaps: two or three a side.
  for (float x = std::floor((at.x - apart) / kCell) * kCell; x <= at.x + apart; x += kCell)
    for (float z = std::floor((at.z - apart) / kCell) * kCell; z <= at.z + apart; z += kCell) {
      std::int64_t cell = cell_of(x + kCell / 2, z + kCell / 2);
      for (int i = c.heads.empty() ? -1 : c.heads[bucket_of(cell)]; i >= 0; i = c.last[i].next) {
        const Standing* it = &c.last[i];
        fl::Vec3 away{at.x - it->feet.x, 0, at.z - it->feet.z};
        float d = away.length();
        if (it->cell != cell || it->who == &self || d >= apart || std::abs(at.y - it->feet.y) > size.height) continue;
        // Half the overlap each way: the other steps aside too, if he walks.
        push += (d > 1e-4f ? away / d : fl::Vec3{1, 0, 0}) * ((apart - d) * 0.5f);
        if (++near >= kNearest) return push;  // in a throng the nearest few are enough
      }
    }
  // Nor does he walk into the player.
  if (fw::PlayerController* player = fw::PlayerController::current()) {
    fl::Vec3 p = player->transform().position(), away{at.x - p.x, 0, at.z - p.z};
    float d = away.length(), room = size.radius + player->radius;
    if (d < room && std::abs(at.y - p.y) < size.height) push += (d > 1e-4f ? away / d : fl::Vec3{1, 0, 0}) * (room - d);
  }
  return push;
}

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
  fl::Vec3 wanted = delta + room_from_others(self, at);
  wanted.y = 0;
  // Over the mesh he slides along its edges and stands at its height; off it (or on a level
  // without one) the world's shapes stop him and the ground carries him.
  std::optional<fl::Vec3> next;
  const fl::NavMesh* mesh = level_navigation();
  if (fl::distance(on_.point, at) > 1e-4f) on_ = {at};  // moved by something else since
  // Held at an edge of the mesh that the world does not close (a corner he cuts), the world's
  // shapes have the last word.
  if (mesh)
    if (auto spot = mesh->step(on_, at + wanted); spot && ground_distance(spot->point, at) >= wanted.length() * kHeld) {
      on_ = *spot;
      next = spot->point;
    }
  if (!next) {
    next = walk(self, at, size, wanted, 1.0f, blockers);
    on_ = {*next};
  }
  steps_.walked(app, self, footsteps, ground_distance(*next, at), *next);
  self.transform.set_position(*next);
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
