#pragma once
// The settings screen (F10, or a game's Settings button): mouse sensitivity, invert look, field of
// view, the master, music, effects and interface volumes, fullscreen, picture quality, frame cap.
// The game stands still while it is open. Up/Down choose a row, Left/Right change it, Escape or
// F10 closes; the mouse clicks the arrows and the close button.
#include <string>
#include <vector>

#include "app/sdl/player_settings.h"
#include "engine/ui/layout.h"

union SDL_Event;

namespace fl {

class UiRenderer;

class SettingsOverlay {
 public:
  enum Row {
    Sensitivity, Invert, FieldOfView, Volume, MusicVolume, EffectsVolume, InterfaceVolume, Fullscreen, Quality,
    FrameCap, Close, RowCount
  };

  bool is_open() const { return open_; }
  void set_open(bool open);

  // Handles an event while open; returns true when `settings` changed (save and apply them).
  // Clicks are in window pixels, y up.
  bool handle(const SDL_Event& event, PlayerSettings& settings, float pointer_x, float pointer_y);
  void draw(UiRenderer& ui, const PlayerSettings& settings, int width, int height);

 private:
  struct RowLayout {
    PixelRect row, less, more;
  };
  std::vector<RowLayout> layout() const;
  // Steps the row by -1 or +1; returns true when a value changed.
  bool step(int row, int direction, PlayerSettings& s);
  static std::string value_text(int row, const PlayerSettings& s);

  bool open_ = false;
  int selected_ = 0;
  int width_ = 1280, height_ = 720;
};

}  // namespace fl
