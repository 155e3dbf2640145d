// The windowed front end's commands: play in a window, and pictures of scenes.
#include "app/windowed.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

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
#include "engine/render/sdl/ui_renderer.h"
#include "engine/render/sdl/window.h"

namespace fl {

// Carries out a play or screenshot request and returns an exit code, with failures reported on
// standard error. Playing builds a WindowedGame and hands control to its run loop. A screenshot
// checks its output folder and script first, then opens a window, starts an Application on the
// scene, plays the script and the asked frames, and reads the drawn pixels back into a PNG. When a
// texts file is named, the frame is drawn twice, and the second pass supplies the picture saved
// beside the JSON.
int run_play(Application& app, const PlayOptions& options) {
  std::unique_ptr<WindowedGame> game;
  try {
    // Only the construction is guarded. A WindowError thrown later, inside run, would pass through
    // this function.
    game = std::make_unique<WindowedGame>(app, options);
  } catch (const WindowError& e) {
    std::cerr << "fireline play: " << e.what() << "\n";
    return kNoWindowExit;
  }
  return game->run(options.first_scene);
}

void show_message_window(const std::string& title, const std::string& text) {
  // The null parent means no game window has to exist. The call blocks until the box is dismissed.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

std::string bare_picture_of(const std::string& texts_json) {
  std::filesystem::path p(texts_json);
  return (p.parent_path() / (p.stem().string() + ".bare.png")).string();
}

namespace {

bool write_texts(const std::string& file, const std::vector<DrawnText>& texts, int w, int h, std::string& error) {
  nlohmann::json out = {{"width", w}, {"height", h}, {"texts", nlohmann::json::array()}};
  for (const DrawnText& t : texts)
    out["texts"].push_back({{"text", t.text},
                            {"box", {t.box.x0, t.box.y0, t.box.x1, t.box.y1}},
                            {"color", {t.color.r, t.color.g, t.color.b, t.color.a}},
                            {"inactive", t.inactive},
                            {"covered", t.covered}});
  std::ofstream f(file);
  f << out.dump(1) << "\n";
  // A failed open is caught here too: writes to a failed stream do nothing and leave it failed.
  if (!f) error = "the file cannot be written";
  return static_cast<bool>(f);
}

}  // namespace

int run_screenshot(const ScreenshotOptions& options) {
  const int w = options.width, h = options.height;
  // A picture that cannot be written is known before any frame runs.
  std::filesystem::path folder = std::filesystem::absolute(options.out_png).parent_path();
  // The path was made absolute first, so a bare name such as shot.png is tested against the
  // current directory and not an empty parent.
  if (!std::filesystem::is_directory(folder)) {
    std::cerr << "fireline screenshot: cannot write " << options.out_png << ": no folder " << folder.string() << "\n";
    return 1;
  }
  std::vector<ScriptStep> steps;
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    // The parser is handed std::cerr itself, so only a file that cannot be read gets its message
    // here.
    if (!in || !parse_script(in, options.script, steps, std::cerr)) {
      if (!in) std::cerr << "fireline screenshot: cannot read " << options.script << "\n";
      return 2;
    }
  }
  // Declared ahead of the app, renderer and target, so it is destroyed after them.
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
    // The transcript is held back and printed only when a step fails.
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
  SettingsOverlay overlay;
  if (!options.settings_page.empty()) {
    // These sizes go into the local copy of the settings, which is not saved here.
    settings.window_width = w, settings.window_height = h;
    overlay.set_automatic_quality(static_cast<int>(renderer.automatic_quality()));
    overlay.set_open(true);
    overlay.show_page(options.settings_page);
  }
  // Called once or twice on the same state. No game frame runs between the calls, so both pictures
  // show the same moment.
  auto draw = [&] {
    if (options.world_only) {
      float fov = settings.vertical_field_of_view(static_cast<float>(w), static_cast<float>(h));
      renderer.scene().draw(app->scenes(), w, h, fov);
      return;
    }
    draw_game(renderer, app->scenes(), w, h, hud);
    if (!overlay.is_open()) return;
    renderer.ui().begin(w, h);
    overlay.draw(renderer.ui(), settings, w, h);
    renderer.ui().end();
  };
  std::vector<DrawnText> texts;
  // Has to be set before the draw whose texts are wanted.
  renderer.ui().note_texts(options.texts_json.empty() ? nullptr : &texts, false);
  draw();
  std::string error;
  if (!write_png(options.out_png, Renderer::read_pixels(w, h), error)) {
    std::cerr << "fireline screenshot: cannot write " << options.out_png << ": " << error << "\n";
    return 1;
  }
  if (!options.texts_json.empty()) {
    // The same frame again without the words: what lies behind every text.
    std::vector<DrawnText> again;
    // The second pass notes into its own list, so the JSON below still describes the first
    // picture.
    renderer.ui().note_texts(&again, true);
    draw();
    std::string bare = bare_picture_of(options.texts_json);
    // The bare picture goes first; if it fails, the JSON is not written.
    if (!write_png(bare, Renderer::read_pixels(w, h), error) || !write_texts(options.texts_json, texts, w, h, error)) {
      std::cerr << "fireline screenshot: cannot write " << options.texts_json << ": " << error << "\n";
      return 1;
    }
  }
  std::cout << "wrote " << options.out_png << "\n";
  return 0;
}

}  // namespace fl
