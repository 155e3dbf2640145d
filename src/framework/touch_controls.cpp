/*
 * Merges on-screen buttons and the stick with the keyboard through one shared state, g_touch.
 * Buttons, the stick and panels write to it; key_held(), key_went_down(), stick_x(), stick_y() and
 * game_held() read it. A press edge set by Down() stays up until the button's late step, so
 * gameplay has to read it before then.
 */
#include "framework/touch_controls.h"

#include <array>
#include <cmath>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"

namespace fw {

namespace {

constexpr size_t kKeys = static_cast<size_t>(fl::Key::Count);

// What the on-screen controls hold, beside the keyboard.
struct TouchState {
  // A count rather than a flag: with two buttons on one key, letting go of one leaves the key
  // held.
  std::array<int, kKeys> holders{};  // buttons holding each key
  std::array<bool, kKeys> went_down{};
  float stick_x = 0, stick_y = 0;
  int holding_panels = 0;  // HoldsGame panels shown
};
TouchState g_touch;

size_t index(fl::Key k) { return static_cast<size_t>(k); }

}  // namespace

FL_CLASS_RESET(TouchControls) { g_touch = TouchState{}; }

bool key_held(fl::Key key) { return fl::Application::current().input().held(key) || g_touch.holders[index(key)] > 0; }

bool key_went_down(fl::Key key) {
  return fl::Application::current().input().went_down(key) || g_touch.went_down[index(key)];
}

float stick_x() { return g_touch.stick_x; }
float stick_y() { return g_touch.stick_y; }

void TouchButton::Down() {
  auto k = fl::key_from_name(key);
  // held_ lets a button count once however often Down() is called, and lets Up() take back only
  // what was added.
  if (!k || held_) return;
  held_ = true;
  ++g_touch.holders[index(*k)];
  g_touch.went_down[index(*k)] = true;
}

void TouchButton::Up() {
  auto k = fl::key_from_name(key);
  tapped_ = false;
  if (!k || !held_) return;
  held_ = false;
  --g_touch.holders[index(*k)];
}

void TouchButton::Tap() {
  Down();
  // Set even if the button was already down, so a tap also ends an earlier hold at the late step.
  tapped_ = true;
}

// The edge of a press lasts one frame; a tap is released after the frame that saw it.
void TouchButton::on_late_frame() {
  if (auto k = fl::key_from_name(key)) g_touch.went_down[index(*k)] = false;
  if (tapped_) Up();
}

void TouchButton::on_disable() {
  Up();
  if (auto k = fl::key_from_name(key)) g_touch.went_down[index(*k)] = false;  // no late frame will clear it
}

void TouchButton::describe(fl::TypeBuilder<TouchButton>& t) {
  t.field("key", &TouchButton::key);
  t.check([](const TouchButton& b) {
    return fl::key_from_name(b.key) ? std::string() : "key: no key named \"" + b.key + "\"";
  });
  t.op("Down", &TouchButton::Down);
  t.op("Up", &TouchButton::Up);
  t.op("Tap", &TouchButton::Tap);
}
FL_REGISTER_COMPONENT(TouchButton)

void TouchStick::set_direction(float x, float y) {
  float length = std::sqrt(x * x + y * y);
  // Only longer directions are shortened: (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3,
  // 0) keeps its gentle push.
  if (length > 1) x /= length, y /= length;
  g_touch.stick_x = x;
  g_touch.stick_y = y;
}

void TouchStick::on_disable() { release(); }

void TouchStick::describe(fl::TypeBuilder<TouchStick>& t) { t.op("release", &TouchStick::release); }
FL_REGISTER_COMPONENT(TouchStick)
FL_REGISTER_COMPONENT(TouchOnly)

void HoldsGame::on_enable() { ++g_touch.holding_panels; }
// Counted, so closing one of two open panels still holds the game.
void HoldsGame::on_disable() { --g_touch.holding_panels; }
FL_REGISTER_COMPONENT(HoldsGame)

bool game_held() { return g_touch.holding_panels > 0; }

}  // namespace fw
