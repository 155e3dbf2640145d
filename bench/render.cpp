// How long the renderer takes for a frame of a mission under way, at each quality, on whatever GL
// the display gives (under Xvfb: Mesa's llvmpipe). Frames per second = 1 / time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "app/sdl/game_view.h"
#include "engine/app/application.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"
#include "game/state/keys.h"

namespace {

// A hidden 1280x720 window for the GL context, or none (the benchmark skipped) where no display is.
std::unique_ptr<fl::Window> open_window(benchmark::State& state) {
  try {
    return std::make_unique<fl::Window>("bench", 1280, 720, true);
  } catch (const fl::WindowError& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

// Draws the running scene at 1280x720 and `quality` once to upload its meshes and textures, then
// times frames: `step` (the game's part of a frame, if any), a draw, and waiting for the GL.
template <typename Step>
void time_frames(benchmark::State& state, fl::Application& app, int quality, Step step) {
  fl::Renderer renderer(app.host().assets_dir());
  renderer.use_quality(quality);
  constexpr int w = 1280, h = 720;
  fl::OffscreenTarget target(w, h);
  auto elements = fl::game_layout(app.scenes(), w, h);
  renderer.draw(app.scenes(), elements, w, h, fl::game_view());
  glFinish();
  for (auto _ : state) {
    step();
    renderer.draw(app.scenes(), elements, w, h, fl::game_view());
    glFinish();
  }
}

void BM_DrawMission(benchmark::State& state) {
  auto window = open_window(state);
  if (!window) return;
  fl::Application app;
  app.prefs().set(keys::SelectMode, 1);
  app.prefs().set(keys::SelectLevel, 1);
  app.start("Mode1");
  app.run_for(12);
  app.press("Canvas/InstructionPanel/OK");
  app.run_for(3);
  time_frames(state, app, static_cast<int>(state.range(0)), [] {});
}
BENCHMARK(BM_DrawMission)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A squad of 24 walking soldiers seen across open ground at `range(0)` metres, at Low: a frame's
// stepping, skinning and drawing. Far away the renderer draws their lighter copies.
void BM_DrawSoldiers(benchmark::State& state) {
  auto window = open_window(state);
  if (!window) return;
  std::string soldiers;
  for (int i = 0; i < 24; ++i)
    soldiers += fmt::format(R"(,{{"name": "Soldier{}", "position": [{}, 0, {}], "components": [
      {{"type": "MeshRenderer", "model": "people/soldier"}}, {{"type": "ClipPlayer", "clip": "walk", "speed": {}}}]}})",
                            i, (i % 8 - 3.5f) * 0.1f * static_cast<float>(state.range(0)), state.range(0) + 2 * (i / 8),
                            0.9f + 0.01f * i);
  fl::Application app;
  app.scenes().library().add_inline("squad", R"({"objects": [
    {"name": "Eye", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]},
    {"name": "Ground", "scale": [200, 0.1, 200], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "ground_grass"}]})" +
                                                soldiers + "]}");
  app.start("squad");
  time_frames(state, app, 0, [&] { app.run_frames(1); });
}
BENCHMARK(BM_DrawSoldiers)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
