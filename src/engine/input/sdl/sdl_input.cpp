/*
 * Translates SDL events into the shared Input. Keyboard, mouse buttons and wheel reach it through
 * bindings_ and keyboard_, controllers through the fixed key_of table and pad_, and apply merges
 * the two. Mouse movement goes straight to the look deltas or, when smoothed, waits in mouse_x_
 * and mouse_y_; the stick's position is kept. frame adds both, so it has to run once per frame,
 * after the frame's events and before the look deltas are read.
 */
#include "engine/input/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/log.h"

namespace fl {

namespace {

constexpr float kStickMoveThreshold = 0.45f, kTriggerThreshold = 0.3f;

// The keys no binding moves: menus and the window rely on them.
std::optional<Key> fixed_key_of(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_F11:
      return Key::F11;
    default:
      return std::nullopt;
  }
}

std::optional<Key> key_of(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::H;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::R;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::Q;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return Key::Shift;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlInput::SdlInput(Input& input) : input_(input), bindings_(default_key_bindings()) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log().info("game controllers unavailable: {}", SDL_GetError());
}

SdlInput::~SdlInput() {
  // May still release keys through input_, so the Input must outlive this object.
  set_captured(false);
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::apply(Key k) { input_.set_key(k, keyboard_[static_cast<size_t>(k)] || pad_[static_cast<size_t>(k)]); }

void SdlInput::set_keyboard(Key k, bool down) {
  keyboard_[static_cast<size_t>(k)] = down;
  apply(k);
}

void SdlInput::set_pad(Key k, bool down) {
  pad_[static_cast<size_t>(k)] = down;
  apply(k);
}

// Maps the raw range to -1..1; the clamp is for -32768, which divides to just under -1. Values
// outside the dead zone are not rescaled: 0.2 with a zone of 0.15 stays 0.2.
float SdlInput::dead_zoned(Sint16 raw) const {
  float v = raw / 32767.0f;
  return std::fabs(v) < look_.dead_zone ? 0 : std::clamp(v, -1.0f, 1.0f);
}

void SdlInput::set_bindings(std::vector<KeyBinding> bindings) {
  // Comes before the swap: the release of a key held across the change would be looked up in the
  // new bindings and could leave its game key down.
  release_all();
  bindings_ = std::move(bindings);
}

bool SdlInput::set_bound(const Binding& b, bool down) {
  bool any = false;
  for (const KeyBinding& kb : bindings_)
    if (kb.binding == b) {
      set_keyboard(kb.key, down);
      any = true;
    }
  return any;
}

void SdlInput::release_all() {
  keyboard_.fill(false);
  pad_.fill(false);
  // For a latching key this just marks the press as over; drop_latches below lets go of the latch
  // itself.
  for (size_t i = 0; i < keyboard_.size(); ++i) input_.set_key(static_cast<Key>(i), false);
  input_.drop_latches();
  stick_x_ = stick_y_ = 0;
}

void SdlInput::set_captured(bool captured) {
  if (captured == captured_) return;
  captured_ = captured;
  // Without video there is no mouse to hold (SDL crashes if asked after video was shut down).
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  if (!captured)
    for (const KeyBinding& kb : bindings_)
      if (kb.binding.device == Binding::Device::Mouse) set_keyboard(kb.key, false);
}

void SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (auto k = fixed_key_of(e.key.keysym.scancode)) set_keyboard(*k, e.type == SDL_KEYDOWN);
      set_bound(Binding::key(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (captured_) {
        float k = kDegreesPerPixel * look_.sensitivity;
        // SDL counts yrel downwards, so it is negated to make up positive: 10 pixels forward at
        // sensitivity 1 turn the view up 1.2 degrees.
        float x = e.motion.xrel * k, y = (look_.invert ? e.motion.yrel : -e.motion.yrel) * k;
        (look_.smoothing ? mouse_x_ : input_.look_x) += x;
        (look_.smoothing ? mouse_y_ : input_.look_y) += y;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Releases count even when not captured, so a button let go after the capture ended cannot
      // leave its key down.
      if (captured_ || e.type == SDL_MOUSEBUTTONUP)
        set_bound(Binding::mouse(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL: {
      Binding turn = binding_of(e);
      if (!turn.bound()) break;
      // A turn is a press and a release at once: the key goes down for this frame.
      if (set_bound(turn, true))
        set_bound(turn, false);
      else
        input_.wheel += turn.code;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // The added event carries a device index, the removed one an instance id, so pads are kept
        // by the latter.
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        log().info("game controller: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // pad_ does not record which controller holds a key, so the pad's share of each key is
        // dropped; apply keeps down those the keyboard holds.
        pad_.fill(false);
        for (size_t i = 0; i < pad_.size(); ++i) apply(static_cast<Key>(i));
        stick_x_ = stick_y_ = 0;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto k = key_of(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
        set_pad(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      float v = dead_zoned(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          // Both directions are set on each event, so a stick flung from left to right lets go of
          // A as it presses D.
          set_pad(Key::A, v < -kStickMoveThreshold);
          set_pad(Key::D, v > kStickMoveThreshold);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          set_pad(Key::W, v < -kStickMoveThreshold);
          set_pad(Key::S, v > kStickMoveThreshold);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          // SDL reports an axis when it moves, not while it rests, so the position is kept for
          // frame to apply.
          stick_x_ = v;
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          stick_y_ = v;
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          set_pad(Key::MouseLeft, v > kTriggerThreshold);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          set_pad(Key::MouseRight, v > kTriggerThreshold);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void SdlInput::frame(double real_dt) {
  // Each frame's smoothed movement is split over two: 10 degrees give 5 now and 5 next frame, so
  // none is lost. With smoothing off these sums stay 0.
  input_.look_x += (mouse_x_ + last_mouse_x_) / 2;
  input_.look_y += (mouse_y_ + last_mouse_y_) / 2;
  last_mouse_x_ = std::exchange(mouse_x_, 0.0f);
  last_mouse_y_ = std::exchange(mouse_y_, 0.0f);
  // Scaled by time: at 60 frames a second a full stick turns the view 160 / 60, about 2.7 degrees,
  // per frame.
  float k = static_cast<float>(kStickDegreesPerSecond * real_dt) * look_.pad_sensitivity;
  input_.look_x += stick_x_ * k;
  input_.look_y += (look_.invert ? stick_y_ : -stick_y_) * k;
}

}  // namespace fl
