#pragma once
// On-screen controls and the key query. A TouchButton holds a key while pressed; a TouchStick
// gives a movement direction. key_held/key_went_down answer for the keyboard and the on-screen
// controls together, and are what gameplay reads.
#include <string>

#include "engine/core/component_type.h"
#include "engine/input/input.h"

namespace fw {

bool key_held(fl::Key key);
bool key_went_down(fl::Key key);
// The on-screen stick's direction: x right, y forward, each -1..1 (zero when untouched).
float stick_x();
float stick_y();

// A UI object that acts as a key: "Down" holds it, "Up" releases it, "Tap" holds it one frame.
class TouchButton : public fl::Component {
 public:
  std::string key = "Space";  // a key name of fl::key_from_name; scenes with another are refused
  void Down();
  void Up();
  void Tap();
  static void describe(fl::TypeBuilder<TouchButton>& t);

 protected:
  void on_disable() override;
  void on_late_frame() override;

 private:
  bool held_ = false, tapped_ = false;
};

// A UI object that is the movement stick; set_direction is what the touch front end calls.
class TouchStick : public fl::Component {
 public:
  void set_direction(float x, float y);  // kept within the unit circle
  void release() { set_direction(0, 0); }
  static void describe(fl::TypeBuilder<TouchStick>& t);

 protected:
  void on_disable() override;
};

// A panel that holds the game while shown (a briefing, a pause, a pop-up): the keys and buttons
// that pressed it must not also make the player jump or shoot.
class HoldsGame : public fl::Component {
 public:
  static void describe(fl::TypeBuilder<HoldsGame>&) {}

 protected:
  void on_enable() override;
  void on_disable() override;
};
// Whether a HoldsGame panel is shown.
bool game_held();

// Marks a UI object only a touch screen needs (a button standing in for a key): a front end with
// a keyboard, mouse or controller leaves it out.
class TouchOnly : public fl::Component {
 public:
  static void describe(fl::TypeBuilder<TouchOnly>&) {}
};

}  // namespace fw
