#pragma once
// The game in its window: SDL events feed the input and the settings screen, the Application
// steps a frame at the real frame time, the renderer draws it, and each frame is held to the
// player's frame cap (there may be no vsync). `run` loops until the game quits; tests step it.
#include <string>
#include <vector>

#include "app/sdl/game_view.h"
#include "app/sdl/player_settings.h"
#include "app/sdl/settings_overlay.h"
#include "app/windowed.h"
#include "engine/input/sdl/sdl_input.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/ui/interaction.h"

union SDL_Event;

namespace fl {

class Application;

class WindowedGame {
 public:
  // Opens the window with the saved settings (throws WindowError when it cannot).
  WindowedGame(Application& app, const PlayOptions& options);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  void start(const std::string& first_scene);
  // Events, one game frame (or the settings screen), the picture, then the wait the frame cap asks.
  void step();
  int run(const std::string& first_scene);

  Window& window() { return window_; }
  const PlayerSettings& settings() const { return settings_; }
  const SettingsOverlay& overlay() const { return overlay_; }
  // Whether the mouse is taken for looking.
  bool mouse_captured() const { return input_.captured(); }
  // The shortest time a frame takes under the frame cap (0: none).
  double frame_budget() const { return settings_.frame_cap > 0 ? 1.0 / settings_.frame_cap : 0; }

 private:
  void update_capture();
  void apply_settings();
  void settings_changed();
  void set_music(bool on);
  void set_pointer(int x, int y);
  void poll_events();
  void handle_window_keys(const SDL_Event& e);
  void remember_window();
  void open_overlay();
  void pause_mission();
  void pointer_button(bool down);
  void navigate(const SDL_Event& e);
  void lay_out();
  void render();
  void draw_notice(int w, int h);
  void count_frame(unsigned long long now, unsigned long long freq);
  void note_quality_fps();
  void draw_fps(int h);
  WindowSize resolution() const;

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
  unsigned long long last_counter_ = 0;
  double fps_ = 0;  // for the counter
  int fps_frames_ = 0;
  unsigned long long fps_since_ = 0;
  static constexpr int kNoticeFrames = 240;
  std::string notice_;
  int notice_frames_ = 0;
};

}  // namespace fl
