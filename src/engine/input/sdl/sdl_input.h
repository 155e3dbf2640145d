#pragma once
// Feeds fl::Input from SDL events: keyboard, mouse (look in relative mode while captured) and
// game controllers. Keyboard and controller hold keys together: a key is up when neither holds it.
// The player's bindings say which keyboard key, mouse button or wheel turn drives which game key;
// a turn of the wheel that drives none counts in Input::wheel.
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <map>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/sdl/binding.h"

namespace fl {

struct LookSettings {
  float sensitivity = 1;  // 1 = 0.12 degrees per mouse pixel
  bool invert = false;    // mouse forward looks down
  bool smoothing = false;  // the mouse's movement averaged over this frame and the last
  float pad_sensitivity = 1;  // 1 = 160 degrees a second at full stick
  float dead_zone = 0.15f;    // of the stick's travel, ignored
};

class SdlInput {
 public:
  static constexpr float kDegreesPerPixel = 0.12f;
  static constexpr float kStickDegreesPerSecond = 160;

  explicit SdlInput(Input& input);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Keyboard, wheel, controllers; mouse motion and buttons only while captured (otherwise the
  // pointer belongs to the UI).
  void handle(const SDL_Event& event);
  // Stick look for this frame.
  void frame(double real_dt);

  void set_look(const LookSettings& look) { look_ = look; }
  // Replaces every binding (default_key_bindings() until then); a binding may drive several keys.
  void set_bindings(std::vector<KeyBinding> bindings);
  // Relative mouse mode: the pointer is hidden and every movement turns the view.
  void set_captured(bool captured);
  bool captured() const { return captured_; }
  // Every key up (focus lost, an overlay took the keyboard).
  void release_all();

 private:
  void apply(Key k);
  void set_keyboard(Key k, bool down);
  void set_pad(Key k, bool down);
  // Sets every key `b` drives; returns false when it drives none.
  bool set_bound(const Binding& b, bool down);
  float dead_zoned(Sint16 raw) const;

  Input& input_;
  LookSettings look_;
  bool captured_ = false;
  std::array<bool, static_cast<size_t>(Key::Count)> keyboard_{}, pad_{};
  std::vector<KeyBinding> bindings_;
  std::map<int, SDL_GameController*> controllers_;  // by joystick instance id
  float stick_x_ = 0, stick_y_ = 0;
  float mouse_x_ = 0, mouse_y_ = 0, last_mouse_x_ = 0, last_mouse_y_ = 0;  // for smoothing
};

}  // namespace fl
