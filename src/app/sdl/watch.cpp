// A window that shows a game someone else drives (the demo's script): every frame it draws,
// answers the window's events and holds itself to 60 frames a second. The player's input is not
// read; closing the window quits the run.
#include <SDL.h>

#include <iostream>

#include "app/sdl/game_sound.h"
#include "app/sdl/game_view.h"
#include "app/sdl/player_settings.h"
#include "app/windowed.h"
#include "engine/app/application.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"

namespace fl {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

class Watcher {
 public:
  explicit Watcher(Application& app)
      : app_(app), window_("Fireline demo", Window::kDefaultWidth, Window::kDefaultHeight, false),
        renderer_(app.host().assets_dir()) {
    open_sound(app);
    window_.set_icon(app.host().icon_picture());
    renderer_.use_quality(PlayerSettings::load(app.prefs()).quality);
    last_ = SDL_GetPerformanceCounter();
    app.set_render_hook([this] { frame(); });
  }
  ~Watcher() { app_.set_render_hook(nullptr); }

 private:
  void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) app_.host().quit();
    draw_game(renderer_, app_.scenes(), window_.width(), window_.height());
    update_sound(app_);
    window_.swap();
    Uint64 freq = SDL_GetPerformanceFrequency();
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / freq;
    if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    last_ = SDL_GetPerformanceCounter();
  }

  Application& app_;
  Window window_;
  Renderer renderer_;
  Uint64 last_ = 0;
};

}  // namespace

std::shared_ptr<void> watch(Application& app) {
  try {
    return std::make_shared<Watcher>(app);
  } catch (const WindowError& e) {
    std::cerr << "fireline: no window to watch in: " << e.what() << "\n";
    return nullptr;
  }
}

}  // namespace fl
