#pragma once
// RouteWalker: a soldier's legs on the navigation mesh. Plans a path to where he is going (again
// when the goal moves on, at most twice a second), walks its corners as an upright capsule that
// slides along walls and follows the ground, and sounds his footsteps.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "framework/character_motion.h"

namespace fl {
class SceneObject;
}

namespace fw {

class RouteWalker {
 public:
  // One frame's walk towards `goal` at `speed` metres a second; false when he got nowhere (there,
  // stuck, or paused).
  bool walk_to(fl::SceneObject& self, const fl::Vec3& goal, float speed);
  // As walk_to, but a moment held up (a comrade in the way) still counts as going: false once he
  // has got nowhere for `patience` seconds.
  bool keep_going(fl::SceneObject& self, const fl::Vec3& goal, float speed, double patience = 1.5);
  // One frame's step by `delta` along the ground (a step sideways), no path.
  void step(fl::SceneObject& self, const fl::Vec3& delta);
  // Walks these corners (nearest first, the goal last) instead of a path of his own.
  void follow(std::vector<fl::Vec3> corners);
  // Forgets the path: the next walk plans a new one.
  void clear() {
    path_.clear();
    moved_at_ = -1;
  }
  // The corners still ahead, nearest first.
  const std::vector<fl::Vec3>& route() const { return path_; }

  CapsuleSize size;
  std::string footsteps;

 private:
  fl::Vec3 waypoint(const fl::Vec3& at, const fl::Vec3& goal);
  std::vector<fl::Vec3> path_;
  fl::Vec3 goal_{};
  double replan_at_ = 0;
  double moved_at_ = -1;  // game time he last got somewhere; below 0 before his first walk
  Footsteps steps_;
};

}  // namespace fw
