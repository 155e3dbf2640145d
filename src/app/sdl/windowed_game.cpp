#include "app/sdl/windowed_game.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>

#include "app/sdl/game_sound.h"
#include "engine/app/application.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/ui_renderer.h"
#include "engine/ui/widgets.h"
#include "game/mission/play_ui.h"
#include "game/state/keys.h"
#include "game/state/sound_manager.h"

namespace fl {

namespace {

constexpr double kLongestStep = 0.1;  // a stall (dragging the window) must not fling the game ahead

const Color kCrosshairColors[] = {{1, 1, 1, 0.9f},        {0.35f, 1, 0.35f, 0.9f}, {1, 0.9f, 0.25f, 0.9f},
                                  {0.3f, 0.95f, 1, 0.9f}, {1, 0.3f, 0.25f, 0.9f},  {1, 0.35f, 1, 0.9f}};
static_assert(std::size(kCrosshairColors) == std::size(PlayerSettings::kCrosshairColors));

WindowSize saved_size(const PlayerSettings& s) {
  return s.window_width > 0 ? WindowSize{s.window_width, s.window_height}
                            : WindowSize{Window::kDefaultWidth, Window::kDefaultHeight};
}

}  // namespace

WindowedGame::WindowedGame(Application& app, const PlayOptions& options)
    : app_(app),
      settings_(PlayerSettings::load(app.prefs())),
      window_("Fireline", saved_size(settings_).width, saved_size(settings_).height, false),
      renderer_(app.host().assets_dir()),
      input_(app.input()) {
  open_sound(app);
  window_.set_icon(app.host().icon_picture());
  renderer_.use_quality(settings_.quality);
  overlay_.set_automatic_quality(static_cast<int>(renderer_.automatic_quality()));
  if (settings_.window_width > 0) SDL_SetWindowPosition(window_.sdl(), settings_.window_x, settings_.window_y);
  WindowSize size = window_.size();
  settings_.window_width = size.width, settings_.window_height = size.height;
  overlay_.set_resolutions(window_.resolutions());
  input_.set_bindings(settings_.key_bindings());
  // --fullscreen is for this run only; the saved setting stays as it is.
  auto mode = static_cast<WindowMode>(settings_.window_mode);
  window_.set_mode(options.fullscreen && mode == WindowMode::Windowed ? WindowMode::Borderless : mode, resolution());
  window_.set_vsync(settings_.vsync);
  applied_ = settings_;
  apply_settings();
  app.host().set_settings_screen(true);
  app.set_render_hook([this] { render(); });
}

WindowedGame::~WindowedGame() {
  app_.set_render_hook(nullptr);
  app_.host().set_settings_screen(false);
  remember_window();
}

void WindowedGame::start(const std::string& first_scene) {
  app_.start(first_scene);
  last_counter_ = SDL_GetPerformanceCounter();
}

void WindowedGame::step() {
  Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
  double dt = std::clamp(static_cast<double>(start - last_counter_) / freq, 0.0, kLongestStep);
  last_counter_ = start;
  count_frame(start, freq);
  poll_events();
  if (app_.host().take_settings_request() && !overlay_.is_open()) open_overlay();
  if (overlay_.is_open()) {
    render();
  } else {
    if (app_.input().went_down(Key::M)) hud_.minimap_shown = !hud_.minimap_shown;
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
  if (spent < frame_budget()) SDL_Delay(static_cast<Uint32>((frame_budget() - spent) * 1000));
}

int WindowedGame::run(const std::string& first_scene) {
  start(first_scene);
  while (!app_.quit_requested()) step();
  return 0;
}

// The mouse is captured while the player plays: a click on the world takes it (see
// poll_events), Escape, a pause (game speed 0) or leaving the mission gives it back, and
// resuming from a pause takes it again.
void WindowedGame::update_capture() {
  float speed = app_.clock().game_speed();
  bool playing = speed > 0 && player_has_view(app_.scenes());
  if (input_.captured() && !playing) input_.set_captured(false);
  if (!input_.captured() && playing && last_speed_ <= 0) input_.set_captured(true);
  last_speed_ = speed;
}

void WindowedGame::apply_settings() {
  input_.set_look(settings_.look());
  app_.input().set_latching(Key::MouseRight, settings_.aim_mode == 1);
  app_.input().set_latching(Key::Shift, settings_.run_mode == 1);
  hud_.health_box_key = settings_.binding_name_of(Key::H);
  hud_.marker_set = static_cast<fw::MarkerSet>(settings_.marker_set);
  settings_.apply_volumes(app_.audio());
}

WindowSize WindowedGame::resolution() const { return {settings_.window_width, settings_.window_height}; }

void WindowedGame::settings_changed() {
  settings_.save(app_.prefs());
  apply_settings();
  if (settings_.window_mode != applied_.window_mode ||
      !(resolution() == WindowSize{applied_.window_width, applied_.window_height}))
    window_.set_mode(static_cast<WindowMode>(settings_.window_mode), resolution());
  if (settings_.vsync != applied_.vsync) window_.set_vsync(settings_.vsync);
  if (settings_.quality != applied_.quality) renderer_.use_quality(settings_.quality);
  if (settings_.bindings != applied_.bindings) input_.set_bindings(settings_.key_bindings());
  if (settings_.music_on != applied_.music_on) set_music(settings_.music_on);
  if (settings_.hrtf != applied_.hrtf) app_.audio().set_hrtf(settings_.hrtf_mode());
  applied_ = settings_;
}

// The menu's own music switch, thrown from the settings screen: the same saved value, and the
// music of the scene shown starts or stops with it.
void WindowedGame::set_music(bool on) {
  app_.prefs().set(keys::Sound, on ? 0 : 1);
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  if (!on) {
    sound->StopBGMusic();
    sound->StopGamePlayMusic();
  } else if (app_.scenes().active_scene_name() == "main_menu") {
    sound->PlayBGMusic();
  } else {
    sound->PlayGamePlayMusic();
  }
}

// SDL pointer coordinates (window points, y down) to drawable pixels, y up.
void WindowedGame::set_pointer(int x, int y) {
  WindowSize points = window_.size();
  float sx = static_cast<float>(window_.width()) / std::max(points.width, 1),
        sy = static_cast<float>(window_.height()) / std::max(points.height, 1);
  pointer_x_ = x * sx;
  pointer_y_ = window_.height() - y * sy;
}

void WindowedGame::handle_window_keys(const SDL_Event& e) {
  if (e.key.repeat) return;
  if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
    // Between the window and the saved fullscreen kind (borderless unless fullscreen is saved).
    bool windowed = window_.mode() == WindowMode::Windowed;
    int full = settings_.window_mode == 0 ? 2 : settings_.window_mode;
    settings_.window_mode = windowed ? full : 0;
    // Straight to the window: a run started with --fullscreen is not what the settings say.
    window_.set_mode(static_cast<WindowMode>(settings_.window_mode), resolution());
    applied_.window_mode = settings_.window_mode;
    settings_changed();
  }
  if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && input_.captured() && !overlay_.is_open())
    input_.set_captured(false);
}

void WindowedGame::poll_events() {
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
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_.mode() == WindowMode::Windowed) {
          WindowSize now = window_.size();
          settings_.window_width = applied_.window_width = now.width;
          settings_.window_height = applied_.window_height = now.height;
        }
        continue;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F10 && !e.key.repeat && !overlay_.is_open()) {
          open_overlay();
          continue;
        }
        if (overlay_.binding_action() < 0) handle_window_keys(e);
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
void WindowedGame::remember_window() {
  if (window_.mode() == WindowMode::Windowed) {
    WindowSize size = window_.size();
    settings_.window_width = size.width, settings_.window_height = size.height;
    SDL_GetWindowPosition(window_.sdl(), &settings_.window_x, &settings_.window_y);
  }
  settings_.save(app_.prefs());
}

void WindowedGame::open_overlay() {
  settings_.music_on = app_.prefs().get(keys::Sound) == 0;
  applied_.music_on = settings_.music_on;
  settings_.difficulty = applied_.difficulty = PlayerSettings::load(app_.prefs()).difficulty;
  overlay_.set_open(true);
  captured_before_overlay_ = input_.captured();
  input_.release_all();
  input_.set_captured(false);
}

// A mission going on is paused, as its own pause button would (the player is not looking).
void WindowedGame::pause_mission() {
  playUI* hud = playUI::Instance.get();
  if (hud && hud->active_and_enabled() && app_.clock().game_speed() > 0 && !hud->pause_panel->active_self())
    hud->pause();
}

void WindowedGame::pointer_button(bool down) {
  if (down) {
    pointer_.down(elements_, pointer_x_, pointer_y_);
    bool on_world = !element_at(elements_, pointer_x_, pointer_y_);
    if (on_world && player_has_view(app_.scenes()) && app_.clock().game_speed() > 0) input_.set_captured(true);
    return;
  }
  pointer_.up(elements_, pointer_x_, pointer_y_);
  lay_out();  // the press may have changed what is shown
}

// Arrows and D-pad move the button focus, Return and the controller's A press it; the game
// still sees the keys.
void WindowedGame::navigate(const SDL_Event& e) {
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

void WindowedGame::lay_out() {
  hud_.ui_scale = player_has_view(app_.scenes()) ? settings_.ui_scale : 1;
  elements_ =
      game_layout(app_.scenes(), static_cast<float>(window_.width()), static_cast<float>(window_.height()), hud_);
}

void WindowedGame::render() {
  int w = window_.width(), h = window_.height();
  lay_out();  // afresh: the frame may have loaded another scene since the last picture
  focus_.follow_defaults(elements_);
  FrameView view = game_view(hud_);
  view.player_field_of_view = settings_.vertical_field_of_view(static_cast<float>(w), static_cast<float>(h));
  view.brightness = settings_.brightness;
  view.crosshair = {static_cast<CrosshairStyle>(settings_.crosshair_style), kCrosshairColors[settings_.crosshair_color],
                    settings_.crosshair_size};
  if (!input_.captured()) {
    view.hovered = button_at(elements_, pointer_x_, pointer_y_);
    view.held = pointer_.held_button();
    view.focused = focus_.focused(elements_);
  }
  draw_game_frame(renderer_, app_.scenes(), elements_, w, h, view, hud_);
  renderer_.ui().begin(w, h);
  if (settings_.show_fps) draw_fps(h);
  if (overlay_.is_open()) overlay_.draw(renderer_.ui(), settings_, w, h);
  if (notice_frames_ > 0) draw_notice(w, h);
  renderer_.ui().end();
}

// Frames counted over half a second at a time: steadier than the last frame's time.
void WindowedGame::count_frame(unsigned long long now, unsigned long long freq) {
  if (fps_frames_++ == 0) fps_since_ = now;
  double seconds = static_cast<double>(now - fps_since_) / freq;
  if (seconds < 0.5) return;
  fps_ = (fps_frames_ - 1) / seconds;
  fps_frames_ = 1;
  fps_since_ = now;
  note_quality_fps();
}

// What the quality in use runs at while the world is drawn, for the settings screen's warning:
// smoothed over a few seconds, so one stall does not mark it slow.
void WindowedGame::note_quality_fps() {
  if (overlay_.is_open() || !active_camera(app_.scenes())) return;
  float& noted = settings_.quality_fps[static_cast<size_t>(renderer_.scene().quality())];
  noted = noted > 0 ? 0.7f * noted + 0.3f * static_cast<float>(fps_) : static_cast<float>(fps_);
}

// In the bottom left corner, where the desktop HUD leaves room.
void WindowedGame::draw_fps(int h) {
  float s = h / 720.0f;
  PixelRect box{12 * s, 8 * s, 160 * s, 34 * s};
  renderer_.ui().draw_text(fmt::format("{:.0f} fps", fps_), static_cast<int>(18 * s), box, {1, 1, 0.6f, 1},
                           TextAlign::Left);
}

// A short line at the foot of the window (a link that would not open).
void WindowedGame::draw_notice(int w, int h) {
  --notice_frames_;
  float s = h / 720.0f;
  PixelRect band{w / 2 - 420 * s, 24 * s, w / 2 + 420 * s, 64 * s};
  renderer_.ui().draw_rect(band, {0, 0, 0, 0.75f});
  renderer_.ui().draw_text(notice_, static_cast<int>(20 * s), band, {1, 1, 1, 1}, TextAlign::Center);
}

}  // namespace fl
