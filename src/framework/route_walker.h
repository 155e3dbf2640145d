#pragma once
// RouteWalker: a soldier's legs on the navigation mesh. He keeps a route (NavRoute) to where he
// is going, planned again when the goal moves on (at most twice a second) or the mesh is built
// anew, and walks it step by step: he slides along its edges at the mesh's height, and keeps his
// distance from the others and from the player (crowd_spacing.h). Where there is no mesh under
// him he walks straight by the world's shapes. He sounds his footsteps.
#include <memory>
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
  // One frame's step by `delta` along the ground (a step sideways), no route.
  void step(fl::SceneObject& self, const fl::Vec3& delta);
  // Where he stands this frame, for the others to keep their distance: once a frame, walking or not.
  void stand(const fl::SceneObject& self);
  // Goes by these points in turn (a way round) before the goal of his walk.
  void go_by(std::vector<fl::Vec3> points);
  // Forgets his route: the next walk plans a new one.
  void clear();
  // The point he steers for now.
  fl::Vec3 heading_for(const fl::SceneObject& self) const;

  CapsuleSize size;
  std::string footsteps;
  fl::LayerMask blockers = fl::default_raycast_layers();  // what his walk off the mesh sweeps against

 private:
  // Puts him at `next`, come from `at`, with his footsteps.
  void arrive(fl::SceneObject& self, const fl::Vec3& at, const fl::Vec3& next);
  std::unique_ptr<fl::NavRoute> route_;
  std::vector<fl::Vec3> by_;  // points to pass first, nearest first
  double replan_at_ = 0;
  double moved_at_ = -1;  // game time he last got somewhere; below 0 before his first walk
  Footsteps steps_;
};

}  // namespace fw
