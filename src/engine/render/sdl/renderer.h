#pragma once
// One frame of the game: the 3D scene (brightened or darkened), then a crosshair when the player
// looks through their own camera, then the canvases.
#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/scene_renderer.h"
#include "engine/render/sdl/ui_renderer.h"

namespace fl {

struct FrameView {
  float player_field_of_view = 0;  // > 0 replaces the player camera's own
  float brightness = 1;            // the 3D picture's, before the canvases
  CrosshairLook crosshair;
  const Button* hovered = nullptr;
  const Button* held = nullptr;
  const Button* focused = nullptr;  // framed: keyboard and controller press it
  // Drawn right after each widget, above it and below what comes later (the minimap's blips).
  std::function<void(UiRenderer&, const UiElement&)> after_widget;
};

class Renderer {
 public:
  explicit Renderer(const std::filesystem::path& assets_dir) : scene_(assets_dir), ui_(assets_dir) {}

  // Draws into the bound target; `elements` is the scene's UI laid out for this size (layout_ui).
  void draw(const SceneManager& scenes, const std::vector<UiElement>& elements, int width, int height,
            const FrameView& view);
  UiRenderer& ui() { return ui_; }
  SceneRenderer& scene() { return scene_; }
  // A saved quality (0..2), or the default for this GL driver when `saved` is none of them.
  void use_quality(int saved);
  // The quality used when the player has chosen none.
  Quality automatic_quality() const { return default_quality(scene_.driver()); }
  // The bound target's pixels, rows from the top, fully opaque.
  static RgbaImage read_pixels(int width, int height);

 private:
  SceneRenderer scene_;
  UiRenderer ui_;
};

// A framebuffer of its own, for pictures taken without showing a window.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

 private:
  void release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace fl
