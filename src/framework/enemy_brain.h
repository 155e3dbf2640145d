#pragma once
// EnemyBrain: idle until alerted (by damage, by a shot within `hearing_range`, or by seeing the
// player within `sight_range`), then chases the player. With a clear line of sight within
// `attack_range` he fights like a person: he waits `reaction_time` after first seeing the player
// (and again each time he loses and finds him), then fires bursts of `burst_rounds` shots
// `burst_gap` apart, one burst every `fire_interval` seconds. Each shot leaves in a cone whose
// spread grows with distance and with the player's speed and narrows while the soldier keeps him
// in sight, so shots can miss. The saved Difficulty scales reaction, spread and damage. Stops for
// good when he dies.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/character_motion.h"
#include "framework/difficulty.h"

namespace fl {
class NavMesh;
}

namespace fw {

class EnemyBrain : public fl::Component {
 public:
  enum class State { Idle, Chase, Attack, Dead };

  float sight_range = 25;
  float attack_range = 15;
  float hearing_range = 30;
  float move_speed = 2.5f;
  float reaction_time = 0.6f;  // seconds from seeing the player to the first shot
  float fire_interval = 1.6f;  // from one burst to the next
  int burst_rounds = 2;
  float burst_gap = 0.12f;
  float damage = 10;    // a shot that hits
  float spread = 1.5f;  // degrees of deviation at close range, standing target
  float spread_per_metre = 0.15f;
  float spread_per_speed = 1.2f;  // degrees more per m/s the player moves
  float settled_spread = 0.5f;    // share of the spread left after `settle_time` of holding aim
  float settle_time = 3;
  float eye_height = 1.6f;  // above the object's position
  float radius = 0.35f;     // for walking into walls
  fl::Ref<fl::AudioSource> fire_sound;
  std::string footsteps = "footstep_dirt";  // the ground's clips, see Footsteps

  State state() const { return state_; }
  int shots_fired = 0;  // the soldier's clips recoil on each
  // Turns toward the attack and chases from now on.
  void alert(const fl::Vec3& from);
  void stop();
  // A shot fired at `position`: every living soldier within his hearing range of it is alerted.
  static void hear_shot(const fl::Vec3& position);
  // Degrees of deviation of his next shot, as things stand.
  float current_spread() const;

  static void describe(fl::TypeBuilder<EnemyBrain>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;

 private:
  bool sees_player(const fl::Vec3& eye, const fl::Vec3& target) const;
  void track_player(const fl::Vec3& player_position, bool seen);
  void attack(const fl::Vec3& eye, const fl::Vec3& target);
  void shoot(const fl::Vec3& eye, const fl::Vec3& target);
  void chase(const fl::Vec3& player_feet);
  // The next point to walk to on the way to `goal`: a corner of the planned path, or the goal.
  fl::Vec3 waypoint(const fl::Vec3& at, const fl::Vec3& goal);

  State state_ = State::Idle;
  Difficulty difficulty_;
  double next_shot_ = 0;
  int rounds_left_ = 0;     // of the current burst
  float aim_held_ = 0;      // seconds the player has been in sight without a break
  float player_speed_ = 0;  // smoothed, m/s
  fl::Vec3 last_player_{};
  bool tracking_ = false;
  const fl::NavMesh* navigation_ = nullptr;  // the level's, which outlives its soldiers
  bool navigation_asked_ = false;
  std::vector<fl::Vec3> path_;  // corners still ahead, nearest first
  fl::Vec3 path_goal_{};
  double replan_at_ = 0;
  Footsteps steps_;
};

}  // namespace fw
