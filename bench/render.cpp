// How long the renderer takes for a frame of a mission under way, at each quality, on whatever GL
// the display gives (under Xvfb: Mesa's llvmpipe). Frames per second = 1 / time.
#include <benchmark/benchmark.h>

#include "app/sdl/game_view.h"
#include "engine/app/application.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"
#include "game/state/keys.h"

namespace {

void BM_DrawMission(benchmark::State& state) {
  std::unique_ptr<fl::Window> window;
  try {
    window = std::make_unique<fl::Window>("bench", 1280, 720, true);
  } catch (const fl::WindowError& e) {
    state.SkipWithError(e.what());
    return;
  }
  fl::Application app;
  app.prefs().set(keys::SelectMode, 1);
  app.prefs().set(keys::SelectLevel, 1);
  app.start("Mode1");
  app.run_for(12);
  app.press("Canvas/InstructionPanel/OK");
  app.run_for(3);
  fl::Renderer renderer(app.host().assets_dir());
  renderer.use_quality(static_cast<int>(state.range(0)));
  constexpr int w = 1280, h = 720;
  fl::OffscreenTarget target(w, h);
  auto elements = fl::game_layout(app.scenes(), w, h);
  renderer.draw(app.scenes(), elements, w, h, fl::game_view());  // uploads the meshes and textures
  glFinish();
  for (auto _ : state) {
    renderer.draw(app.scenes(), elements, w, h, fl::game_view());
    glFinish();
  }
}
BENCHMARK(BM_DrawMission)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
