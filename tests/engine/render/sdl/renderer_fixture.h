#pragma once
// A hidden window and the game's renderer over an AppTest, for tests that look at drawn pixels.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "app/sdl/game_view.h"
#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"
#include "support/app_test.h"
#include "support/sdl/display.h"
#include "support/sdl/picture_check.h"

namespace fl::testing {

class RendererTest : public AppTest {
 protected:
  void SetUp() override {
    std::string why;
    window_ = open_hidden_window(why);
    if (!window_) GTEST_SKIP() << why;
    renderer_ = std::make_unique<Renderer>(app->host().assets_dir());
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
  }
  // As the game draws a frame (minimap and desktop HUD included).
  RgbaImage draw(int width, int height) {
    OffscreenTarget target(width, height);
    draw_game(*renderer_, app->scenes(), width, height);
    return Renderer::read_pixels(width, height);
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

// Where a world point lands in a picture of the scene's "eye" camera (x from the left, y up).
inline std::pair<float, float> on_screen(const SceneObject& eye, const Vec3& p, int width, int height) {
  float fov = eye.get_component<Camera>()->field_of_view;
  Mat4 vp = perspective(fov, static_cast<float>(width) / height, 0.05f, 600) *
            view_from(eye.transform.position(), eye.transform.rotation());
  float clip[4];
  for (int r = 0; r < 4; ++r) clip[r] = vp(r, 0) * p.x + vp(r, 1) * p.y + vp(r, 2) * p.z + vp(r, 3);
  return {(clip[0] / clip[3] * 0.5f + 0.5f) * width, (clip[1] / clip[3] * 0.5f + 0.5f) * height};
}

inline int brightness(const Rgb& c) { return c.r + c.g + c.b; }

}  // namespace fl::testing
