#include "engine/render/world_light.h"

#include <algorithm>
#include <cmath>

namespace fl {

WorldLight daylight() {
  WorldLight l;
  l.to_sun = Vec3{-0.4f, 1.0f, -0.3f}.normalized();
  l.sun = {1.05f, 0.96f, 0.82f};
  l.sky_ambient = {0.26f, 0.30f, 0.38f};
  l.ground_ambient = {0.13f, 0.11f, 0.09f};
  l.horizon = {0.62f, 0.71f, 0.80f};
  l.zenith = {0.26f, 0.46f, 0.76f};
  l.fog_start = 40;
  l.fog_end = 250;
  return l;
}

float srgb_to_linear(float srgb) { return std::pow(std::max(srgb, 0.0f), 2.2f); }

}  // namespace fl
