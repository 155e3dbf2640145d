#pragma once
// EnemyBrain: idle until alerted (by damage, or by seeing the player within `sight_range`), then
// chases the player and, with a clear line of sight within `attack_range`, shoots at him every
// `fire_interval` seconds for `damage` hit points. Stops for good when its enemy dies.
#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/character_motion.h"

namespace fw {

class EnemyBrain : public fl::Component {
 public:
  enum class State { Idle, Chase, Attack, Dead };

  float sight_range = 25;
  float attack_range = 15;
  float move_speed = 2.5f;
  float fire_interval = 1.0f;
  float damage = 10;
  float eye_height = 1.6f;  // above the object's position
  float radius = 0.35f;     // for walking into walls
  fl::Ref<fl::AudioSource> fire_sound;
  std::string footsteps = "footstep_dirt";  // the ground's clips, see Footsteps

  State state() const { return state_; }
  // Turns toward the attack and chases from now on.
  void alert(const fl::Vec3& from);
  void stop();

  static void describe(fl::TypeBuilder<EnemyBrain>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;

 private:
  bool sees_player(const fl::Vec3& eye, const fl::Vec3& target) const;
  void shoot(const fl::Vec3& eye, const fl::Vec3& target);
  State state_ = State::Idle;
  double next_shot_ = 0;
  Footsteps steps_;
};

}  // namespace fw
