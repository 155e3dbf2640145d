/*
 * Translates in both directions between a Binding and its readable name, and from a raw SDL event
 * to the Binding it represents. Mouse names come from one table read by both directions, wheel
 * names are fixed strings, and keyboard names are left to SDL. An unbound Binding stands for
 * "nothing usable here", so callers test bound() before using the result of binding_of.
 */
#include "engine/input/sdl/binding.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace fl {

namespace {

constexpr std::array<std::pair<int, const char*>, 5> kMouseButtons{{{SDL_BUTTON_LEFT, "Mouse Left"},
                                                                    {SDL_BUTTON_RIGHT, "Mouse Right"},
                                                                    {SDL_BUTTON_MIDDLE, "Mouse Middle"},
                                                                    {SDL_BUTTON_X1, "Mouse Back"},
                                                                    {SDL_BUTTON_X2, "Mouse Forward"}}};

}  // namespace

std::string binding_name(const Binding& b) {
  switch (b.device) {
    case Binding::Device::Keyboard:
      return SDL_GetScancodeName(static_cast<SDL_Scancode>(b.code));
    case Binding::Device::Mouse:
      for (auto [button, name] : kMouseButtons)
        if (button == b.code) return name;
      return "Mouse " + std::to_string(b.code);
    case Binding::Device::Wheel:
      return b.code > 0 ? "Wheel Up" : "Wheel Down";
    case Binding::Device::None:
      break;
  }
  return "";
}

std::optional<Binding> binding_from_name(std::string_view name) {
  if (name == "Wheel Up") return Binding::wheel(1);
  if (name == "Wheel Down") return Binding::wheel(-1);
  for (auto [button, button_name] : kMouseButtons)
    if (name == button_name) return Binding::mouse(button);
  if (name.empty()) return std::nullopt;
  // SDL wants a null-terminated string, which a string_view does not promise, hence the copy. SDL
  // ignores case here, while the mouse and wheel names above must match exactly.
  SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  return Binding::key(code);
}

Binding binding_of(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      return e.key.repeat ? Binding{} : Binding::key(e.key.keysym.scancode);
    case SDL_MOUSEBUTTONDOWN:
      return Binding::mouse(e.button.button);
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports the opposite sign, so it is negated to keep positive meaning up:
      // flipped with y = -3 gives 3, which Binding::wheel reduces to +1. A purely sideways turn
      // has y = 0 and stays unbound.
      int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      return y == 0 ? Binding{} : Binding::wheel(y);
    }
    default:
      return {};
  }
}

const std::vector<KeyBinding>& default_key_bindings() {
  static const std::vector<KeyBinding> bindings{
      {Key::W, Binding::key(SDL_SCANCODE_W)},
      {Key::S, Binding::key(SDL_SCANCODE_S)},
      {Key::A, Binding::key(SDL_SCANCODE_A)},
      {Key::D, Binding::key(SDL_SCANCODE_D)},
      {Key::Shift, Binding::key(SDL_SCANCODE_LSHIFT)},
      {Key::Space, Binding::key(SDL_SCANCODE_SPACE)},
      {Key::MouseLeft, Binding::mouse(SDL_BUTTON_LEFT)},
      {Key::MouseRight, Binding::mouse(SDL_BUTTON_RIGHT)},
      {Key::R, Binding::key(SDL_SCANCODE_R)},
      {Key::Q, Binding::key(SDL_SCANCODE_Q)},
      {Key::H, Binding::key(SDL_SCANCODE_H)},
      {Key::M, Binding::key(SDL_SCANCODE_M)},
      {Key::E, Binding::key(SDL_SCANCODE_E)},
  };
  return bindings;
}

}  // namespace fl
