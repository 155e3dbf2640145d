#pragma once
// Walking for upright capsules moved by code (the player, enemies): slides along walls and finds
// the ground, through the physics world's queries. `feet` is the bottom of the capsule; `self`
// (and what is below it) is never in its own way.
#include <optional>
#include <string>

#include "engine/core/layer_mask.h"
#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

namespace fl {
class Application;
class SceneObject;
}

namespace fw {

struct CapsuleSize {
  float radius = 0.4f;
  float height = 1.8f;
};

// The feet position after moving by the horizontal `delta`, stopping at and sliding along walls.
// On the ground a ledge lower than a step does not block (it is walked up); in the air, with
// nothing to step up from, everything from the feet up does.
fl::Vec3 slide_move(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size, fl::Vec3 delta,
                    bool airborne = false);
// Height of the ground under `feet`, searched from knee height down to `max_drop` below the feet.
std::optional<float> ground_height(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size,
                                   float max_drop);
// How much of `rise` the capsule standing at `feet` can go up before its head meets a ceiling.
float rise_below_ceiling(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size, float rise);
// One walking step: slide_move by `delta`, then onto the ground_height found there (the feet keep
// their height where there is none). Asks the physics world once for what is around; only
// colliders on `blockers` stand in the way.
fl::Vec3 walk(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size, fl::Vec3 delta,
              float max_drop, fl::LayerMask blockers = fl::default_raycast_layers());

// The footsteps of a walking character: one each stride of ground covered, where the feet are,
// sounding of the ground under them ("footstep_<surface>"; `clips` where the ground does not say).
class Footsteps {
 public:
  static constexpr float kStride = 1.6f;  // metres
  void walked(fl::Application& app, const fl::SceneObject& self, const std::string& clips, float metres,
              const fl::Vec3& feet);

 private:
  float covered_ = 0;
};

}  // namespace fw
