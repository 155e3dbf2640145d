#pragma once
// RouteWalker: a soldier's legs on the navigation mesh. Plans a path to where he is going (again
// when the goal moves on, at most twice a second), walks its corners as an upright capsule that
// slides along the mesh's edges at the mesh's height (by the world's shapes where there is no
// mesh under him), and sounds his footsteps. Soldiers keep their distance from each other by
// where they stood a frame ago, and from the player, not by sweeping against bodies: in a crowd
// that costs the same as in the open.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"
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
  // Where he stands this frame, for the others to keep their distance: once a frame, walking or not.
  void stand(const fl::SceneObject& self);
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
  fl::LayerMask blockers = fl::default_raycast_layers();  // what his walk off the mesh sweeps against

 private:
  fl::Vec3 waypoint(const fl::Vec3& at, const fl::Vec3& goal);
  // The step that takes him out of the others' room, from where they stood a frame ago.
  fl::Vec3 room_from_others(const fl::SceneObject& self, const fl::Vec3& at) const;
  std::vector<fl::Vec3> path_;
  fl::Vec3 goal_{};
  double replan_at_ = 0;
  double moved_at_ = -1;  // game time he last got somewhere; below 0 before his first walk
  fl::NavSpot on_;        // where his last step left him, and its polygon
  Footsteps steps_;
};

}  // namespace fw
