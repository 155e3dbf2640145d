#pragma once
// Draws the 3D scene from the enabled Camera with the highest priority, in passes: the sun's
// shadow picture (sun_shadows.h), the scene's batches (scene_batches.h, batch_renderer.h) lit in
// linear space by the world's light (world_light.h) with the fog, the sky, the particles, and last
// the player's own objects (the first-person gun) over a cleared depth, so walls never cut them.
// The picture is written sRGB, multisampled where the quality asks for it.
#include <filesystem>
#include <string>

#include "engine/render/sdl/batch_renderer.h"
#include "engine/render/sdl/effects_renderer.h"
#include "engine/render/sdl/light_grid.h"
#include "engine/render/sdl/frame_target.h"
#include "engine/render/sdl/quality.h"
#include "engine/render/sdl/scene_batches.h"
#include "engine/render/sdl/screen_occlusion.h"
#include "engine/render/sdl/sky_renderer.h"
#include "engine/render/sdl/sun_shadows.h"
#include "engine/render/world_light.h"

namespace fl {

class SceneManager;

class SceneRenderer {
 public:
  // Reads what it draws with (the sky's picture) from the game's `assets_dir`.
  explicit SceneRenderer(const std::filesystem::path& assets_dir) : sky_(assets_dir / "textures") {}
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void set_quality(Quality q) { quality_ = q; }
  Quality quality() const { return quality_; }
  // The GL renderer drawing, whose name chooses each quality's features.
  const std::string& driver() const { return driver_; }

  // Clears the target and draws the scene. `player_field_of_view` > 0 replaces the field of view
  // of the player's own camera (a setting); other cameras keep theirs.
  void draw(const SceneManager& scenes, int width, int height, float player_field_of_view);
  // The point lights the last frame drew with.
  const LightGrid& lights() const { return lights_; }

 private:
  Quality quality_ = Quality::High;
  std::string driver_ = gl_renderer_name();
  SceneBatches batches_;
  BatchRenderer drawer_;
  SunShadows shadows_;
  SkyRenderer sky_;
  EffectsRenderer effects_;
  LightGrid lights_;
  ScreenOcclusion occlusion_;
  FrameTarget target_;
};

}  // namespace fl
