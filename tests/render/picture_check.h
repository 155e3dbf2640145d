#pragma once
// Reading pixels of rendered pictures in the UI's terms: x from the left, y up from the bottom.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "engine/core/math.h"
#include "engine/render/sdl/png_file.h"

namespace fl::testing {

struct Rgb {
  int r, g, b;
};

inline Rgb pixel(const RgbaImage& img, float x, float y_up) {
  int px = static_cast<int>(x), py = img.height - 1 - static_cast<int>(y_up);
  const std::uint8_t* p = img.at(px, py);
  return {p[0], p[1], p[2]};
}

inline Rgb rgb_of(const Color& c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

inline ::testing::AssertionResult near(const Rgb& got, const Rgb& want, int tolerance = 3) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

// How many different colours the picture has (on a coarse grid); a blank one has one.
inline size_t colour_count(const RgbaImage& img) {
  std::set<int> colours;
  for (int y = 0; y < img.height; y += 4)
    for (int x = 0; x < img.width; x += 4) {
      const std::uint8_t* p = img.at(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  return colours.size();
}

}  // namespace fl::testing
