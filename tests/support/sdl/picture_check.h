#pragma once
// Reading pixels of rendered pictures in the UI's terms: x from the left, y up from the bottom.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "app/sdl/game_view.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/render/sdl/png_file.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"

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
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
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

// Every button the scene shows with a plain opaque image, and nothing drawn over its lower-left
// corner, has its colour there in the picture. Returns how many were checked.
inline int expect_buttons_where_the_scene_puts_them(const RgbaImage& img, const SceneManager& scenes) {
  auto elements = game_layout(scenes, static_cast<float>(img.width), static_cast<float>(img.height));
  int checked = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    auto* button = e.object->get_component<Button>();
    auto* image = e.object->get_component<Image>();
    if (!button || !image || !image->enabled() || e.dimmed || !image->picture.empty() || image->fill != "none" ||
        image->color.a < 1 || e.rect.width() < 8 || e.rect.height() < 8)
      continue;
    float x = e.rect.x0 + 3, y = e.rect.y0 + 3;
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
    bool covered = false;
    for (size_t j = i + 1; j < elements.size() && !covered; ++j) {
      auto* over = elements[j].object->get_component<Image>();
      covered = elements[j].rect.contains(x, y) &&
                ((over && over->enabled() && over->color.a > 0) || elements[j].object->get_component<Slider>());
    }
    if (covered) continue;
    EXPECT_TRUE(near(pixel(img, x, y), rgb_of(image->color)))
        << "button " << e.object->path() << " at " << x << ", " << y;
    ++checked;
  }
  return checked;
}

}  // namespace fl::testing
