#pragma once
// Where a soldier fights from, found at run time from the navigation mesh and the world's solid
// shapes (the navigation's own geometry: colliders on layer 0), so it works on any map with no
// hand-placed spots: cover that hides him from the player with a step beside it to shoot from,
// and places that see the player from another side.
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace fl {
class NavMesh;
class Random;
}

namespace fw {

// The player as a soldier aims at him.
struct Threat {
  fl::Vec3 eye, chest;
};

struct CoverSpot {
  fl::Vec3 hide;                 // feet; the player sees neither his head nor his chest there
  std::optional<fl::Vec3> peek;  // a step aside, from where he sees the player's chest
};

enum class CoverLean {
  Hold,     // about as far from the player as he is now
  Advance,  // nearer the player
  Away,     // farther off (he is hurt)
};

struct CoverAsk {
  fl::Vec3 from;  // his feet
  float range = 8;  // metres around him
  float eye_height = 1.6f;
  CoverLean lean = CoverLean::Hold;
  std::vector<fl::Vec3> taken;  // spots other soldiers hold or are heading for
};

// Whether the world's solid shapes stand between the two points.
bool blocked(const fl::Vec3& from, const fl::Vec3& to);
// Whether someone standing at `feet` is hidden from the player, head and chest.
bool hides(const fl::Vec3& feet, float eye_height, const Threat& threat);

// The best cover around `ask.from`, or none. Without a mesh the spots are not checked for ground.
std::optional<CoverSpot> find_cover(const CoverAsk& ask, const Threat& threat, const fl::NavMesh* mesh);

// A way round to the player's side: a place on the mesh `near`..`far` metres from him, 60 to 150
// degrees either way off the line from him to `from`, from where his chest is in sight, and a path
// there from `from` that keeps `keep_off` metres from him (through a point on the way round when
// the straight path would pass him). The nearest such place first; none when there is none.
struct FlankRoute {
  fl::Vec3 spot;
  std::vector<fl::Vec3> corners;  // from `from` to the spot
};
std::optional<FlankRoute> find_flank(const fl::Vec3& from, const Threat& threat, float near, float far, float keep_off,
                                     float eye_height, const fl::NavMesh& mesh);

// A point of the mesh within `radius` of `centre` (a patrol's next stop, a place to search).
std::optional<fl::Vec3> random_ground_near(const fl::Vec3& centre, float radius, fl::Random& random,
                                           const fl::NavMesh& mesh);

}  // namespace fw
