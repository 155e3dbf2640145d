/*
 * Turns key reports into two states per key: held, and went down this frame. end_frame clears the
 * edges but leaves held keys held, so a press shows as an edge once.
 */
#include "engine/input/input.h"

namespace fl {

namespace {
constexpr const char* kNames[] = {"W",     "A",    "S",     "D",     "Q",      "E",      "R",
                                  "H",     "F",    "M",     "Up",    "Down",  "Left",   "Right",  "Space",
                                  "Shift", "Escape", "Return", "F11", "MouseLeft", "MouseRight"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* key_name(Key key) { return kNames[static_cast<size_t>(key)]; }

void Input::set_key(Key k, bool down) {
  const size_t i = index(k);
  if (latching_[i]) {
    if (down && !pressed_[i]) {
      // Each new press flips the latch, and the press that lets go is no edge: press 1 gives held
      // and an edge, press 2 neither.
      held_[i] = !held_[i];
      down_[i] = held_[i];
    }
    pressed_[i] = down;
    return;
  }
  // A report for a key already held makes no new edge.
  if (down && !held_[i]) down_[i] = true;
  held_[i] = down;
}

void Input::set_latching(Key k, bool latching) {
  const size_t i = index(k);
  if (latching_[i] == latching) return;
  latching_[i] = latching;
  held_[i] = pressed_[i] = false;
}

void Input::drop_latches() {
  for (size_t i = 0; i < latching_.size(); ++i)
    if (latching_[i]) held_[i] = pressed_[i] = false;
}

void Input::end_frame() {
  down_.fill(false);
  look_x = look_y = 0;
  wheel = 0;
}

}  // namespace fl
