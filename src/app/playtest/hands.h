#pragma once
// The playtest player's hands on the mouse and keys: the view turns through the look input at no
// more than the skill's rate; a new mark costs a reaction before the first turn towards it; each
// shot is aimed with an error drawn anew; the trigger is held only while the view is on the mark.
// Keys a person taps (reload, change gun, health box) are held for one frame.
#include <vector>

#include "app/playtest/skill.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/input/input.h"

namespace fw {
class PlayerController;
}

namespace fl {
class Application;
}

namespace fl::playtest {

class Hands {
 public:
  Hands(Application& app, const Skill& skill, Random& random) : app_(app), skill_(skill), random_(random) {}

  // This frame, turns the view towards `direction` as far as the turn rate allows.
  void look_towards(const fw::PlayerController& player, const Vec3& direction);
  // This frame, aims at `point` on `mark` (compared, never followed) from `range` away and fires
  // once on it. False while it is still reacting to a mark it has only just seen.
  bool aim_at(const fw::PlayerController& player, const void* mark, const Vec3& point, float range);
  // A round left the gun: the next one is aimed anew.
  void shot_fired() { error_drawn_ = false; }
  void hold_fire() { firing_ = false; }
  void tap(Key key) { taps_.push_back(key); }
  // The view's yaw once this frame's turn is made, degrees as the player's forward gives it.
  float yaw_after_turn() const { return yaw_after_; }
  // Writes this frame's look, trigger, aim and taps into the input; keys tapped last frame are let go.
  void press_keys(const fw::PlayerController& player);
  void release();

 private:
  Vec3 with_error(const Vec3& eye, const Vec3& point, float range);

  Application& app_;
  const Skill& skill_;
  Random& random_;
  float turn_yaw_ = 0, turn_pitch_ = 0;  // degrees of this frame's look input
  float yaw_after_ = 0;
  bool turned_ = false;
  bool firing_ = false, aiming_ = false;
  const void* mark_ = nullptr;
  double mark_seen_ = -1;   // game time the mark was last aimed at
  double reacted_at_ = 0;   // when the reaction to the mark is over
  bool error_drawn_ = false;
  float error_x_ = 0, error_y_ = 0;  // degrees off the mark of the next shot
  std::vector<Key> taps_, held_taps_;
};

// Degrees of yaw (about the vertical, as atan2(x, z)) and elevation of a direction.
float yaw_of(const Vec3& direction);
float elevation_of(const Vec3& direction);
float degrees_between(const Vec3& a, const Vec3& b);

}  // namespace fl::playtest
