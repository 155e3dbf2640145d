#pragma once
// Keys and pointer as the game reads them: held, or went down in the current frame.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace fl {

enum class Key {
  W, A, S, D, Q, E, R, H, F, M, Up, Down, Left, Right, Space, Shift, Escape, Return, F11,
  MouseLeft, MouseRight, Count
};

std::optional<Key> key_from_name(std::string_view name);  // "W", "Left", "Space", "MouseLeft", ...
const char* key_name(Key key);

class Input {
 public:
  bool held(Key k) const { return held_[index(k)]; }
  bool went_down(Key k) const { return down_[index(k)]; }
  void set_key(Key k, bool down);
  // A latching key (aim or run set to toggle) is held from one press until the next.
  void set_latching(Key k, bool latching);
  // Lets go of every latched key (the window lost the focus).
  void drop_latches();
  // Look movement in degrees since the last frame (mouse or stick), and the wheel.
  float look_x = 0, look_y = 0;
  int wheel = 0;
  // Clears this frame's edges and deltas; called at the end of every frame.
  void end_frame();

 private:
  static size_t index(Key k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{};
  std::array<bool, static_cast<size_t>(Key::Count)> latching_{}, pressed_{};  // pressed_: the key itself
};

}  // namespace fl
