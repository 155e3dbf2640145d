#pragma once
// A physical input a game key can be bound to: a keyboard key, a mouse button or a turn of the
// wheel. Names are the ones a player reads ("J", "Left Shift", "Mouse Left", "Wheel Up") and the
// ones the settings store.
#include <SDL_events.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace fl {

struct Binding {
  enum class Device { None, Keyboard, Mouse, Wheel };
  Device device = Device::None;
  int code = 0;  // SDL scancode, SDL mouse button, or +1 wheel up / -1 wheel down

  static Binding key(SDL_Scancode code) { return {Device::Keyboard, static_cast<int>(code)}; }
  static Binding mouse(int button) { return {Device::Mouse, button}; }
  static Binding wheel(int direction) { return {Device::Wheel, direction > 0 ? 1 : -1}; }
  bool bound() const { return device != Device::None; }
  bool operator==(const Binding&) const = default;
};

std::string binding_name(const Binding& b);  // "" for none
std::optional<Binding> binding_from_name(std::string_view name);
// What a key press, mouse button press or wheel turn is; none for other events and key repeats.
Binding binding_of(const SDL_Event& event);

// A game key the player may bind, and what drives it.
struct KeyBinding {
  Key key;
  Binding binding;
};
// The keys a player may bind, each with its binding out of the box (W A S D, Space, the mouse
// buttons...). The arrows, Escape, Return and F11 are not among them: menus rely on them.
const std::vector<KeyBinding>& default_key_bindings();

}  // namespace fl
