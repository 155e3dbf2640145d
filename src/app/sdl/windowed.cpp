// The windowed front end's commands: play in a window, and pictures of scenes.
#include "app/windowed.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/app_setup.h"
#include "app/script_runner.h"
#include "app/sdl/game_view.h"
#include "app/sdl/player_settings.h"
#include "app/sdl/settings_overlay.h"
#include "app/sdl/windowed_game.h"
#include "engine/app/application.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"

namespace fl {

int run_play(Application& app, const PlayOptions& options) {
  std::unique_ptr<WindowedGame> game;
  try {
    game = std::make_unique<WindowedGame>(app, options);
  } catch (const WindowError& e) {
    std::cerr << "fireline play: " << e.what() << "\n";
    return kNoWindowExit;
  }
  return game->run(options.first_scene);
}

void show_message_window(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

int run_screenshot(const ScreenshotOptions& options) {
  const int w = options.width, h = options.height;
  // A picture that cannot be written is known before any frame runs.
  std::filesystem::path folder = std::filesystem::absolute(options.out_png).parent_path();
  if (!std::filesystem::is_directory(folder)) {
    std::cerr << "fireline screenshot: cannot write " << options.out_png << ": no folder " << folder.string() << "\n";
    return 1;
  }
  std::vector<ScriptStep> steps;
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in || !parse_script(in, options.script, steps, std::cerr)) {
      if (!in) std::cerr << "fireline screenshot: cannot read " << options.script << "\n";
      return 2;
    }
  }
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>("Fireline screenshot", Window::kDefaultWidth, Window::kDefaultHeight, true);
  } catch (const WindowError& e) {
    std::cerr << "fireline screenshot: " << e.what() << "\n";
    return kNoWindowExit;
  }
  // A script plays on a store of its own unless a data folder is named: a picture never changes
  // the player's saved game.
  AppConfig config = options.script.empty() || !options.data_dir.empty() ? make_app_config(options.data_dir, options.verbose)
                                                                         : AppConfig{};
  config.seed = options.seed;
  auto app = std::make_unique<Application>(std::move(config));
  app->start(options.scene);
  if (!steps.empty()) {
    std::ostringstream transcript;
    if (run_steps(*app, steps, options.script, transcript).failed > 0) {
      std::cerr << transcript.str() << "fireline screenshot: the script " << options.script << " did not pass\n";
      return 1;
    }
  }
  app->run_frames(options.frames);
  Renderer renderer(app->host().assets_dir());
  PlayerSettings settings = PlayerSettings::load(app->prefs());
  renderer.use_quality(settings.quality);
  OffscreenTarget target(w, h);
  HudOptions hud;
  hud.marker_set = static_cast<fw::MarkerSet>(settings.marker_set);
  if (player_has_view(app->scenes())) hud.ui_scale = settings.ui_scale;
  draw_game(renderer, app->scenes(), w, h, hud);
  if (!options.settings_page.empty()) {
    settings.window_width = w, settings.window_height = h;
    SettingsOverlay overlay;
    overlay.set_automatic_quality(static_cast<int>(renderer.automatic_quality()));
    overlay.set_open(true);
    overlay.show_page(options.settings_page);
    renderer.ui().begin(w, h);
    overlay.draw(renderer.ui(), settings, w, h);
    renderer.ui().end();
  }
  std::string error;
  if (!write_png(options.out_png, Renderer::read_pixels(w, h), error)) {
    std::cerr << "fireline screenshot: cannot write " << options.out_png << ": " << error << "\n";
    return 1;
  }
  std::cout << "wrote " << options.out_png << "\n";
  return 0;
}

}  // namespace fl
