#pragma once
// The settings screen (F10, the menu's SETTINGS or a pause panel's Settings): pages of rows for
// controls, key bindings, video, audio and gameplay. The game stands still while it is open.
// The top row is the pages: Left/Right (or Tab) turn them. Up/Down choose a row, Left/Right
// change it, Return on a key row waits for the key, mouse button or wheel to bind (Delete or
// Backspace leaves the action unbound, Escape gives up). Escape or F10 closes; the mouse clicks the pages, the arrows, the rows and Close; a
// controller's D-pad, A and B work as the arrows, Return and Escape.
#include <string>
#include <vector>

#include "app/sdl/player_settings.h"
#include "engine/render/sdl/window.h"
#include "engine/ui/layout.h"

union SDL_Event;

namespace fl {

class UiRenderer;

class SettingsOverlay {
 public:
  enum class Page { Controls, Keys, Video, Audio, Gameplay, Accessibility, Count };
  enum class Row {
    Pages, Sensitivity, Invert, Smoothing, ControllerSensitivity, DeadZone,  // controls
    Action, ResetKeys,                                                       // keys
    Resolution, WindowMode, Vsync, FrameCap, FieldOfView, Brightness, Quality,  // video
    Volume, MusicVolume, EffectsVolume, InterfaceVolume, Music, Hrtf,        // audio
    Difficulty, CrosshairStyle, CrosshairColor, CrosshairSize, ShowFps,      // gameplay
    UiScale, AimMode, RunMode, Markers, Captions,                            // accessibility
    Close
  };
  struct RowRef {
    Row row;
    int action = -1;  // for Row::Action: an index of control_actions()
  };

  bool is_open() const { return open_; }
  // Opens on the first page, the page row chosen.
  void set_open(bool open);
  Page page() const { return page_; }
  // Turns to the page of that name ("controls", "keys", "video", "audio", "gameplay",
  // "accessibility"); false when none is.
  bool show_page(const std::string& name);
  // The rows of the page shown, top to bottom (the page row first, Close last).
  std::vector<RowRef> rows() const;
  // What the resolution row offers (the window's), smallest first.
  void set_resolutions(std::vector<WindowSize> sizes) { resolutions_ = std::move(sizes); }
  // The action waiting for its new binding, or -1.
  int binding_action() const { return binding_action_; }
  // The quality the renderer uses while the player has chosen none (PlayerSettings::quality -1).
  void set_automatic_quality(int quality) { automatic_quality_ = quality; }
  // What the row shows as its value ("" for rows without one).
  std::string value_text(const RowRef& row, const PlayerSettings& s) const;

  // Handles an event while open; returns true when `settings` changed (save and apply them).
  // Clicks are in window pixels, y up.
  bool handle(const SDL_Event& event, PlayerSettings& settings, float pointer_x, float pointer_y);
  void draw(UiRenderer& ui, const PlayerSettings& settings, int width, int height);

 private:
  struct RowLayout {
    PixelRect row, less, more;
  };
  std::vector<RowLayout> layout() const;
  std::vector<PixelRect> page_tabs() const;
  float scale() const;
  void turn_page(int direction);
  // Steps the row by -1 or +1 (Return and clicks on a row are +1); returns true when a value changed.
  bool step(const RowRef& row, int direction, PlayerSettings& s);
  bool bind(const SDL_Event& e, PlayerSettings& s);
  bool step_quality(int direction, PlayerSettings& s) const;
  // The quality shown: the player's, else the automatic one; and whether it ran too slowly here.
  int shown_quality(const PlayerSettings& s) const { return s.quality >= 0 ? s.quality : automatic_quality_; }
  bool too_slow(const PlayerSettings& s) const;
  void draw_row(UiRenderer& ui, const RowRef& ref, const RowLayout& r, bool selected, const PlayerSettings& s);

  bool open_ = false;
  Page page_ = Page::Controls;
  int selected_ = 0;
  int binding_action_ = -1;
  int automatic_quality_ = 0;
  std::vector<WindowSize> resolutions_;
  int width_ = 1280, height_ = 720;
};

}  // namespace fl
