#pragma once
// Angles and distances as the playtest player judges them: over the ground, in degrees.
#include <cmath>

#include "engine/core/math.h"

namespace fl::playtest {

inline float ground_distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// `v` laid flat on the ground and made a unit vector; zero when it points straight up or down.
inline Vec3 flat(const Vec3& v) {
  Vec3 f{v.x, 0, v.z};
  return f.length() < 1e-5f ? Vec3{} : f.normalized();
}

}  // namespace fl::playtest
