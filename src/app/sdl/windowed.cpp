// The game loop of the windowed front end: SDL events feed the input, the Application steps a
// frame at the real frame time, the renderer draws it, and the loop holds itself to the player's
// frame cap (there may be no vsync).
#include "app/windowed.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/app_setup.h"
#include "app/script_runner.h"
#include "app/sdl/game_sound.h"
#include "app/sdl/game_view.h"
#include "app/sdl/player_settings.h"
#include "app/sdl/settings_overlay.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/input/sdl/sdl_input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/ui_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/ui/interaction.h"
#include "engine/ui/widgets.h"
#include "game/mission/play_ui.h"

namespace fl {

namespace {

constexpr double kLongestStep = 0.1;  // a stall (dragging the window) must not fling the game ahead

class WindowedGame {
 public:
  WindowedGame(Application& app, const PlayOptions& options)
      : app_(app),
        settings_(PlayerSettings::load(app.prefs())),
        window_("Fireline", Window::kDefaultWidth, Window::kDefaultHeight, false),
        renderer_(app.host().assets_dir()),
        input_(app.input()) {
    open_sound(app);
    renderer_.use_quality(settings_.quality);
    settings_.quality = static_cast<int>(renderer_.scene().quality());  // the driver's default, once shown
    applied_ = settings_;
    apply_look_and_volume();
    if (settings_.window_width > 0) {
      SDL_SetWindowSize(window_.sdl(), settings_.window_width, settings_.window_height);
      SDL_SetWindowPosition(window_.sdl(), settings_.window_x, settings_.window_y);
    }
    // --fullscreen is for this run only; the saved setting stays as it is.
    window_.set_fullscreen(settings_.fullscreen || options.fullscreen);
    app.set_render_hook([this] { render(); });
  }

  ~WindowedGame() {
    app_.set_render_hook(nullptr);
    remember_window();
  }

  int run(const std::string& first_scene) {
    app_.start(first_scene);
    Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
    while (!app_.quit_requested()) {
      Uint64 start = SDL_GetPerformanceCounter();
      double dt = std::clamp(static_cast<double>(start - last) / freq, 0.0, kLongestStep);
      last = start;
      poll_events();
      if (app_.host().take_settings_request() && !overlay_.is_open()) open_overlay();
      if (overlay_.is_open()) {
        render();
      } else {
        input_.frame(dt);
        update_capture();
        app_.run_frame(dt);
      }
      update_sound(app_);
      for (const std::string& link : app_.host().take_failed_links()) {
        notice_ = "Could not open " + link;
        notice_frames_ = kNoticeFrames;
      }
      window_.swap();
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
      double frame = settings_.frame_cap > 0 ? 1.0 / settings_.frame_cap : 0;
      if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000));
    }
    return 0;
  }

 private:
  // Whether the view is the player's own: then the mouse can be taken for looking.
  bool player_has_view() const {
    Camera* cam = active_camera(app_.scenes());
    return cam && belongs_to_player(cam->object());
  }

  // The mouse is captured while the player plays: a click on the world takes it (see
  // poll_events), Escape, a pause (game speed 0) or leaving the mission gives it back, and
  // resuming from a pause takes it again.
  void update_capture() {
    float speed = app_.clock().game_speed();
    bool playing = speed > 0 && player_has_view();
    if (input_.captured() && !playing) input_.set_captured(false);
    if (!input_.captured() && playing && last_speed_ <= 0) input_.set_captured(true);
    last_speed_ = speed;
  }

  void apply_look_and_volume() {
    input_.set_look({settings_.mouse_sensitivity, settings_.invert_look});
    settings_.apply_volumes(app_.audio());
  }

  void settings_changed() {
    settings_.save(app_.prefs());
    apply_look_and_volume();
    if (settings_.fullscreen != applied_.fullscreen) window_.set_fullscreen(settings_.fullscreen);
    if (settings_.quality != applied_.quality) renderer_.use_quality(settings_.quality);
    applied_ = settings_;
  }

  // SDL pointer coordinates (window points, y down) to drawable pixels, y up.
  void set_pointer(int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.sdl(), &ww, &wh);
    float sx = static_cast<float>(window_.width()) / std::max(ww, 1),
          sy = static_cast<float>(window_.height()) / std::max(wh, 1);
    pointer_x_ = x * sx;
    pointer_y_ = window_.height() - y * sy;
  }

  void poll_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          app_.host().quit();
          overlay_.set_open(false);  // the quit takes effect in the next game frame
          continue;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input_.release_all();
            input_.set_captured(false);
            pause_mission();
          }
          continue;
        case SDL_KEYDOWN:
          if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
            window_.set_fullscreen(!window_.fullscreen());
            settings_.fullscreen = window_.fullscreen();
            settings_changed();
          }
          if (e.key.keysym.scancode == SDL_SCANCODE_F10 && !e.key.repeat && !overlay_.is_open()) {
            open_overlay();
            continue;
          }
          if (e.key.keysym.scancode == SDL_SCANCODE_M && !e.key.repeat && !overlay_.is_open())
            hud_.minimap_shown = !hud_.minimap_shown;
          if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && input_.captured() && !overlay_.is_open())
            input_.set_captured(false);
          break;
        case SDL_MOUSEMOTION:
          set_pointer(e.motion.x, e.motion.y);
          if (!input_.captured()) pointer_.move(elements_, pointer_x_);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          set_pointer(e.button.x, e.button.y);
          break;
        default:
          break;
      }
      if (overlay_.is_open()) {
        if (overlay_.handle(e, settings_, pointer_x_, pointer_y_)) settings_changed();
        if (!overlay_.is_open() && captured_before_overlay_) last_speed_ = 0;  // take the mouse back for play
        continue;
      }
      if (!input_.captured() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
          e.button.button == SDL_BUTTON_LEFT) {
        pointer_button(e.type == SDL_MOUSEBUTTONDOWN);
        continue;
      }
      if (!input_.captured()) navigate(e);
      input_.handle(e);
    }
  }

  // The windowed size and place go into the settings for the next run (not a fullscreen one).
  void remember_window() {
    if (window_.fullscreen()) return;
    SDL_GetWindowSize(window_.sdl(), &settings_.window_width, &settings_.window_height);
    SDL_GetWindowPosition(window_.sdl(), &settings_.window_x, &settings_.window_y);
    settings_.save(app_.prefs());
  }

  void open_overlay() {
    overlay_.set_open(true);
    captured_before_overlay_ = input_.captured();
    input_.release_all();
    input_.set_captured(false);
  }

  // A mission going on is paused, as its own pause button would (the player is not looking).
  void pause_mission() {
    playUI* hud = playUI::Instance.get();
    if (hud && hud->active_and_enabled() && app_.clock().game_speed() > 0 && !hud->pause_panel->active_self())
      hud->pause();
  }

  void pointer_button(bool down) {
    if (down) {
      pointer_.down(elements_, pointer_x_, pointer_y_);
      bool on_world = !element_at(elements_, pointer_x_, pointer_y_);
      if (on_world && player_has_view() && app_.clock().game_speed() > 0) input_.set_captured(true);
      return;
    }
    pointer_.up(elements_, pointer_x_, pointer_y_);
    lay_out();  // the press may have changed what is shown
  }

  // Arrows and D-pad move the button focus, Return and the controller's A press it; the game
  // still sees the keys.
  void navigate(const SDL_Event& e) {
    int dx = 0, dy = 0;
    bool press = false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_UP:
          dy = 1;
          break;
        case SDL_SCANCODE_DOWN:
          dy = -1;
          break;
        case SDL_SCANCODE_LEFT:
          dx = -1;
          break;
        case SDL_SCANCODE_RIGHT:
          dx = 1;
          break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
          press = true;
          break;
        default:
          return;
      }
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          dy = 1;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          dy = -1;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          dx = -1;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          dx = 1;
          break;
        case SDL_CONTROLLER_BUTTON_A:
          press = true;
          break;
        default:
          return;
      }
    } else {
      return;
    }
    if (press) {
      if (focus_.press(elements_)) lay_out();
      return;
    }
    focus_.move(elements_, static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(window_.width()),
                static_cast<float>(window_.height()));
  }

  void lay_out() {
    elements_ =
        game_layout(app_.scenes(), static_cast<float>(window_.width()), static_cast<float>(window_.height()), hud_);
  }

  void render() {
    int w = window_.width(), h = window_.height();
    lay_out();  // afresh: the frame may have loaded another scene since the last picture
    FrameView view = game_view();
    view.player_field_of_view = settings_.vertical_field_of_view(static_cast<float>(w), static_cast<float>(h));
    if (!input_.captured()) {
      view.hovered = button_at(elements_, pointer_x_, pointer_y_);
      view.held = pointer_.held_button();
      view.focused = focus_.focused(elements_);
    }
    draw_game_frame(renderer_, app_.scenes(), elements_, w, h, view);
    if (overlay_.is_open() || notice_frames_ > 0) {
      renderer_.ui().begin(w, h);
      if (overlay_.is_open()) overlay_.draw(renderer_.ui(), settings_, w, h);
      if (notice_frames_ > 0) draw_notice(w, h);
      renderer_.ui().end();
    }
  }

  // A short line at the foot of the window (a link that would not open).
  void draw_notice(int w, int h) {
    --notice_frames_;
    float s = h / 720.0f;
    PixelRect band{w / 2 - 420 * s, 24 * s, w / 2 + 420 * s, 64 * s};
    renderer_.ui().draw_rect(band, {0, 0, 0, 0.75f});
    renderer_.ui().draw_text(notice_, static_cast<int>(20 * s), band, {1, 1, 1, 1}, TextAlign::Center);
  }

  Application& app_;
  PlayerSettings settings_;
  PlayerSettings applied_;  // as the window, mouse and sound last took them
  Window window_;
  Renderer renderer_;
  SdlInput input_;
  SettingsOverlay overlay_;
  ButtonFocus focus_;
  PointerPress pointer_;
  HudOptions hud_;
  std::vector<UiElement> elements_;  // as last drawn
  float pointer_x_ = -1, pointer_y_ = -1;
  float last_speed_ = 1;
  bool captured_before_overlay_ = false;
  static constexpr int kNoticeFrames = 240;
  std::string notice_;
  int notice_frames_ = 0;
};

}  // namespace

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
  std::unique_ptr<Application> app = options.script.empty() || !options.data_dir.empty()
                                         ? std::make_unique<Application>(make_app_config(options.data_dir, options.verbose))
                                         : std::make_unique<Application>();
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
  renderer.use_quality(PlayerSettings::load(app->prefs()).quality);
  OffscreenTarget target(w, h);
  draw_game(renderer, app->scenes(), w, h);
  std::string error;
  if (!write_png(options.out_png, Renderer::read_pixels(w, h), error)) {
    std::cerr << "fireline screenshot: cannot write " << options.out_png << ": " << error << "\n";
    return 1;
  }
  std::cout << "wrote " << options.out_png << "\n";
  return 0;
}

}  // namespace fl
