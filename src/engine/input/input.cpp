/*
 * Maps keys to names and back through one table in Key order, and turns raw key reports into held
 * state plus press edges that last until end_frame.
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
  // Repeated downs while held add no edge, and a release in the same frame leaves the edge set.
  if (down && !held_[index(k)]) down_[index(k)] = true;
  held_[index(k)] = down;
}

void Input::end_frame() {
  down_.fill(false);
  look_x = look_y = 0;
  wheel = 0;
}

}  // namespace fl
