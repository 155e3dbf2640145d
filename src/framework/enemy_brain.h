#pragma once
// EnemyBrain: idle until alerted (by damage, by a shot within `hearing_range`, or by seeing the
// player within `sight_range`), then chases the player. With a clear line of sight within
// `attack_range` he fights like a person: he waits `reaction_time` after first seeing the player
// (and again each time he loses and finds him), then fires bursts of `burst_rounds` shots
// `burst_gap` apart, one burst every `fire_interval` seconds. Each shot leaves in a cone whose
// spread grows with distance and with the player's speed and narrows while the soldier keeps him
// in sight, so shots can miss. Soldiers take turns: only a couple of them open fire within one
// burst rhythm, the rest hold theirs a moment. Between bursts he steps sideways on the navigation
// mesh, holding his aim; after `bursts_before_cover` bursts, or once hurt, he looks within
// `cover_range` for a spot that hides him from the player, stays there `cover_time` and comes out
// to find the player again. The saved Difficulty scales reaction, spread and damage. Stops for
// good when he dies.
#include <optional>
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
  enum class State { Idle, Chase, Attack, Cover, Dead };

  float sight_range = 25;
  float attack_range = 15;
  float hearing_range = 30;
  float move_speed = 2.5f;
  float reaction_time = 0.75f;  // seconds from seeing the player to the first shot
  float fire_interval = 1.6f;   // from one burst to the next
  int burst_rounds = 2;
  float burst_gap = 0.12f;
  float damage = 10;    // a shot that hits
  float spread = 3.5f;  // degrees of deviation at close range, standing target
  float spread_per_metre = 0.2f;
  float spread_per_speed = 1.2f;  // degrees more per m/s the player moves
  float settled_spread = 0.35f;   // share of the spread left after `settle_time` of holding aim
  float settle_time = 3;
  float strafe_time = 0.9f;     // seconds of one sideways step, give or take a third
  float cover_range = 6;        // metres around him searched for cover
  float cover_time = 1.5f;      // seconds he stays behind it
  int bursts_before_cover = 3;  // in the open; 0 never seeks cover unless hurt
  float eye_height = 1.6f;      // above the object's position
  float radius = 0.35f;         // for walking into walls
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
  // Sideways, across the line to the player, at part of his speed: each step is checked once
  // against the navigation mesh, and turned the other way where it would leave it.
  void strafe(const fl::Vec3& player_feet);
  // A spot within `cover_range` that stands on the mesh and breaks his line of sight to the player.
  std::optional<fl::Vec3> find_cover(const fl::Vec3& player_chest);
  void take_cover(const fl::Vec3& spot);
  // Walks to the cover spot and hides there; false once cover is over (or the player found him).
  bool stay_in_cover(bool seen);
  void leave_cover();
  // Walks along the planned path to `goal`, at most `speed` × frame time; false when he did not
  // get anywhere.
  bool walk_to(const fl::Vec3& goal, float speed);
  const fl::NavMesh* navigation();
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
  float last_hit_points_ = -1;  // of his EnemyHealth, to notice being hurt
  bool hurt_ = false;           // since he last took cover
  int bursts_in_open_ = 0;
  double next_cover_search_ = 0;
  fl::Vec3 cover_spot_{};
  double cover_until_ = 0;  // while walking there: when he gives up; once there: when he comes out
  bool in_cover_ = false;   // there, hiding
  float strafe_side_ = 1;   // +1 to his right, -1 to his left, 0 standing
  double strafe_until_ = 0;
  std::vector<fl::Vec3> path_;  // corners still ahead, nearest first
  fl::Vec3 path_goal_{};
  double replan_at_ = 0;
  Footsteps steps_;
};

}  // namespace fw
