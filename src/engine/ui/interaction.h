#pragma once
// How a player reaches the UI. A press obeys one rule whoever makes it (a click, the keyboard or
// controller focus, a script): the button's object is active, its Button enabled and
// interactable, it is on a canvas and every canvas above it draws, and no button it sits inside
// is greyed out. A pointer also needs the spot it presses uncovered; a script names the button,
// so what lies over it does not count.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/layout.h"

namespace fl {

class Button;
class Slider;

// What keeps a press from the button on `o`, whatever the spot pressed; "" when nothing does.
std::string press_blocker(const SceneObject& o);

// Presses the button on the object at `path`; returns what stood in the way, or "".
std::string press_path(const SceneManager& scenes, std::string_view path);

// The topmost element under (x, y) that catches the pointer (a visible image, a button, an
// enabled slider); text lets the pointer through. Null when the pointer is on the world.
const UiElement* element_at(const std::vector<UiElement>& elements, float x, float y);
// The button a press at (x, y) reaches: the one the element under the pointer belongs to, when
// nothing keeps a press from it.
Button* button_at(const std::vector<UiElement>& elements, float x, float y);
// The slider the pointer is on, when it is not greyed out.
Slider* slider_at(const std::vector<UiElement>& elements, float x, float y);

// A pointer button held down on a widget: a button is pressed when the pointer comes up on it
// again; a slider follows the pointer while held.
class PointerPress {
 public:
  void down(const std::vector<UiElement>& elements, float x, float y);
  void move(const std::vector<UiElement>& elements, float x);
  // Lets go; presses the held button if the pointer is still on it.
  void up(const std::vector<UiElement>& elements, float x, float y);
  // The held button, or null when none is held or its object has gone.
  Button* held_button() const;

 private:
  Slider* held_slider() const;
  std::weak_ptr<SceneObject> object_;
};

// Buttons without a pointer: directions move a focus to the nearest button that way that a click
// could reach, and the focused one can be pressed.
class ButtonFocus {
 public:
  // Moves the focus by a direction (x right, y up); with no focus yet, takes the reachable
  // button nearest the middle of the window.
  void move(const std::vector<UiElement>& elements, float dx, float dy, float width, float height);
  // The focused button, or null when it went away or can no longer be pressed.
  Button* focused(const std::vector<UiElement>& elements) const;
  // Presses the focused button; returns whether there was one.
  bool press(const std::vector<UiElement>& elements) const;
  // Gives the focus to a button that takes it (Button::takes_focus) when it has come into reach
  // since the last call; call once a frame.
  void follow_defaults(const std::vector<UiElement>& elements);

 private:
  std::weak_ptr<SceneObject> object_;
  std::vector<std::weak_ptr<SceneObject>> defaults_in_reach_;
};

}  // namespace fl
