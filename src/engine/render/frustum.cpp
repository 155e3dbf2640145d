#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace fl {

Frustum frustum_of(const Mat4& vp) {
  Frustum f;
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      auto& p = f[i * 2 + s];
      float sign = s ? -1.0f : 1.0f;
      for (int c = 0; c < 4; ++c) p[c] = vp(3, c) + sign * vp(i, c);
      float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      for (auto& v : p) v /= len;
    }
  return f;
}

bool sphere_visible(const Frustum& f, const Vec3& c, float r) {
  for (auto& p : f)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  return true;
}

// The ball swept away from the sun down to 5 m below the ground must meet the view.
constexpr float kLowestReceiver = -5;
bool shadow_may_show(const Frustum& view, const Vec3& to_sun, const Vec3& centre, float r) {
  float reach = std::max(centre.y + r - kLowestReceiver, 0.0f) / to_sun.y;
  return sphere_visible(view, centre - to_sun * (reach / 2), r + reach / 2);
}

}  // namespace fl
