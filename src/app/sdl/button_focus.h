#pragma once
// Buttons without a mouse: the arrows (or a controller's D-pad) move a focus to the nearest
// button in that direction that a click could reach, and Return (or A) presses it.
#include <memory>
#include <vector>

#include "engine/render/sdl/ui_layout.h"

namespace fl {

class ButtonFocus {
 public:
  // Moves the focus by a direction (x right, y up); with no focus yet, takes the reachable
  // button nearest the middle of the window.
  void move(const std::vector<UiElement>& elements, float dx, float dy, float width, float height);
  // The focused button, or null when it went away or can no longer be pressed.
  Button* focused(const std::vector<UiElement>& elements) const;

 private:
  std::weak_ptr<SceneObject> object_;
};

}  // namespace fl
