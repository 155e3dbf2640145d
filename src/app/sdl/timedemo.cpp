// The timedemo: a script played in a window as fast as the machine can draw it, with no frame cap
// and no vsync, timing every frame. The script steps the game at its fixed 1/60 s, so every run
// draws the same frames and only the time they take differs. Sound stays silent: this measures
// the frame, not the mixer.
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

#include "app/script_runner.h"
#include "app/sdl/game_view.h"
#include "app/windowed.h"
#include "engine/app/application.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"

namespace fl {

namespace {

// The value below which `share` of the sorted times lie (nearest rank).
double percentile(const std::vector<double>& sorted, double share) {
  size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string summary(std::vector<double> times) {
  double total = 0;
  for (double t : times) total += t;
  std::sort(times.begin(), times.end());
  return fmt::format("timedemo: {} frames {:.1f} s {:.1f} fps median {:.1f} ms p99 {:.1f} ms", times.size(), total,
                     static_cast<double>(times.size()) / total, percentile(times, 0.5) * 1000,
                     percentile(times, 0.99) * 1000);
}

// Draws every frame the script runs and writes down how long each took: from one drawing to the
// next, so the game's step, the drawing and the swap all count.
class FrameTimer {
 public:
  FrameTimer(Application& app, Window& window, Renderer& renderer, double seconds, std::vector<double>& times)
      : app_(app), window_(window), renderer_(renderer), seconds_(seconds), times_(times) {
    app.set_render_hook([this] { frame(); });
  }
  ~FrameTimer() { app_.set_render_hook(nullptr); }

 private:
  void frame() {
    if (stopped_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) stop();
    draw_game(renderer_, app_.scenes(), window_.width(), window_.height());
    window_.swap();
    Uint64 now = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (last_) times_.push_back(static_cast<double>(now - last_) / freq);
    else start_ = now;
    last_ = now;
    if (seconds_ > 0 && static_cast<double>(now - start_) / freq >= seconds_) stop();
  }

  // The script ends after the step under way; the frames it still runs are neither drawn nor timed.
  void stop() {
    stopped_ = true;
    app_.host().quit();
  }

  Application& app_;
  Window& window_;
  Renderer& renderer_;
  double seconds_;
  std::vector<double>& times_;
  Uint64 start_ = 0, last_ = 0;
  bool stopped_ = false;
};

}  // namespace

int run_timedemo(const TimedemoOptions& options) {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  try {
    window = std::make_unique<Window>("Fireline timedemo", options.width, options.height, false);
    window->set_vsync(false);  // the frame rate is the machine's
    renderer = std::make_unique<Renderer>(game_root() / "assets");
  } catch (const WindowError& e) {
    std::cerr << "fireline timedemo: " << e.what() << "\n";
    return kNoWindowExit;
  }
  std::vector<double> times;
  ScriptOptions script;
  script.file = options.script;
  script.temp_data_dir = true;  // a timedemo never touches the player's saved game
  script.verbose = options.verbose;
  script.seed = options.seed;
  script.attach = [&](Application& app) {
    renderer->use_quality(options.quality);  // the store is fresh: without --quality, the driver's default
    return std::make_shared<FrameTimer>(app, *window, *renderer, options.seconds, times);
  };
  std::ostringstream transcript;
  int status = run_script(script, transcript);
  if (status != 0) std::cerr << transcript.str();
  if (!times.empty()) std::cout << summary(std::move(times)) << "\n";
  return status;
}

}  // namespace fl
