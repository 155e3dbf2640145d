#pragma once
// What a level gives a fight, measured on its built world and navigation mesh: how much ground
// can be walked and how much of it lies under a roof, how many floors it has, how much cover
// stands beside the ground, and how far one sees from it. `fireline levelstats` prints these;
// the shipped levels' tests hold the maps to them.
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/math.h"

namespace fl {
class NavMesh;
class PhysicsWorld;
}  // namespace fl

namespace fw {

// The level's still geometry for rays: the props layer, without characters or triggers.
inline fl::LayerMask world_layers() { return fl::LayerMask::of({0}); }

struct WalkableSpot {
  fl::Vec3 at;        // on the walkable surface
  bool flat = false;  // a floor, not a stair, ramp or slope
};

// One spot per `spacing` x `spacing` metres of the walkable surface reachable from `start`, seen
// from above, on a grid; one floor over another gives a spot on each.
std::vector<WalkableSpot> walkable_spots(const fl::NavMesh& mesh, const fl::Vec3& start, float spacing);

// Whether something stands over the spot (a roof, a floor above, a balcony).
bool under_roof(fl::PhysicsWorld& physics, const fl::Vec3& spot);
// Whether geometry at least 1 m high stands within a step of the spot.
bool beside_cover(fl::PhysicsWorld& physics, const fl::Vec3& spot);
// How far one sees from `eye` along the level `direction` before something blocks the view
// (kOpenSight when nothing does).
constexpr float kOpenSight = 200;
float sight_distance(fl::PhysicsWorld& physics, const fl::Vec3& eye, const fl::Vec3& direction);
// The distinct floors of the spots at least 2.5 m apart, each with room to stand and fight on.
int height_levels(const std::vector<WalkableSpot>& spots, float spot_area);

struct LevelFigures {
  float walkable_m2 = 0;
  float roofed_share = 0;  // 0..1
  int height_levels = 0;
  float cover_per_100m2 = 0;
  float posts_m2 = 0;  // walkable ground near where soldiers are placed
  float posts_cover_per_100m2 = 0;
  float sight_median = 0, sight_p90 = 0;  // metres, from eye height in 16 directions
};

// The figures of the walkable surface of `mesh` that the player reaches from `start`; `posts` are
// where the level places its soldiers (the ground within 10 m of them is their fighting area).
LevelFigures survey_level(const fl::NavMesh& mesh, fl::PhysicsWorld& physics, const fl::Vec3& start,
                          const std::vector<fl::Vec3>& posts);

}  // namespace fw
