#include "game/objects/move_towasdssss.h"

#include <cmath>

#include "framework/level_navigation.h"

namespace {
constexpr double kReplanInterval = 0.5;  // seconds between paths while the target moves
constexpr float kReplanDistance = 1;     // metres the target may move before a new path
}  // namespace

void move_towasdssss::describe(fl::TypeBuilder<move_towasdssss>& t) {
  t.field("target", &move_towasdssss::target);
  t.field("speed", &move_towasdssss::speed);
}
FL_REGISTER_COMPONENT(move_towasdssss)

void move_towasdssss::on_frame() {
  auto& tr = transform();
  fl::Vec3 at = tr.position(), goal = target->transform.position();
  float step = static_cast<float>(clock().frame_time()) * speed;
  plan(at, goal);
  // The corners are walked at the mover's own height; the last leg goes straight to the target.
  while (!corners_.empty() && step > 0) {
    fl::Vec3 corner{corners_.front().x, at.y, corners_.front().z};
    float left = fl::distance(at, corner);
    if (left > step) {
      at = fl::move_towards(at, corner, step);
      step = 0;
      break;
    }
    at = corner;
    step -= left;
    corners_.erase(corners_.begin());
  }
  tr.set_position(fl::move_towards(at, goal, step));
}

void move_towasdssss::plan(const fl::Vec3& at, const fl::Vec3& goal) {
  double now = clock().game_time();
  if (planned_ && (now < replan_at_ || fl::distance(goal, planned_for_) <= kReplanDistance)) return;
  planned_ = true;
  planned_for_ = goal;
  replan_at_ = now + kReplanInterval;
  corners_.clear();
  const fl::NavMesh* mesh = fw::level_navigation();
  if (!mesh) return;
  corners_ = mesh->find_path(at, goal);
  if (corners_.size() < 2) {
    corners_.clear();  // off the mesh: straight
    return;
  }
  corners_.erase(corners_.begin());  // where it stands
  corners_.pop_back();               // the target, reached by the last leg
}
