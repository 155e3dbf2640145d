#pragma once
// How well someone can be seen, by the light that falls where he stands (the scene's time of day
// and its lamps): a soldier sees the player only that share of his sight range into the dark, and
// the player notices a soldier the same way.
#include "engine/core/math.h"

namespace fw {

// 1 by day or beside a lamp, less at dusk, least under the moon (never below kDarkest).
float visibility(const fl::Vec3& feet);

inline constexpr float kDarkest = 0.3f;
// Metres within which the player notices a soldier in his view by day.
inline constexpr float kPlayerSight = 60;

}  // namespace fw
