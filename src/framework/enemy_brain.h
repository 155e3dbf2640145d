#pragma once
// EnemyBrain: a soldier who fights like one, on any map (his cover, routes and flanks are found
// from the navigation mesh and the world's shapes as he goes, see cover_search.h).
//
// What he does shows in how he moves and what he says (voice_calls.h):
//   Idle        holds his post and looks about (`patrol_radius` 0), or
//   Patrol      walks between points around his post and looks about;
//   Alerted     heard a shot or an explosion, saw a comrade fall, or was told by his squad: turns
//               towards it and goes on a moment later to
//   Investigate walks to where it came from, then
//   Search      looks around there for `search_time` ("searching"), then patrols there.
//   Engage      the player in sight (within `sight_range`, and within `view_angle` of where he
//               looks unless he is already fighting): "contact", a reaction delay, then bursts
//               with spread by distance and the player's speed, stepping aside between them;
//   Cover       under fire, after `bursts_before_cover` bursts, or to reload: runs to a spot
//               that hides him ("moving"), waits, peeks out beside it for a burst or two, goes
//               back, reloads there ("reloading"); one man of a squad moves at a time, and he
//               moves up when the player is reloading or out of sight;
//   Flank       when the player holds one spot for `flank_after` seconds, one man of the squad
//               goes round by another way of the mesh to a place that sees him from the side;
//   Retreat     badly hurt (at `retreat_health` of his hit points), once: falls back to cover
//               farther off, then fights from there.
// His squad (enemy_squad.h) learns what he sees a moment after he does. Waves released during a
// fight head for it, and a player who hides is sought out within `FightWatch`'s bounded time.
// Fair play: no shot through walls, a reaction before the first shot, the saved Difficulty
// scales reaction, spread, damage, sight and how long he waits to go round or come looking, and
// on easy and normal his first burst of a fight at a player who has not had him in view misses
// on purpose, close enough to show where he is.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/cover_search.h"
#include "framework/difficulty.h"
#include "framework/enemy_squad.h"
#include "framework/route_walker.h"
#include "framework/voice_calls.h"

namespace fw {

class PlayerController;

class EnemyBrain : public fl::Component {
 public:
  enum class State { Idle, Patrol, Alerted, Investigate, Search, Engage, Cover, Flank, Retreat, Dead };

  float sight_range = 25;
  float view_angle = 150;  // degrees across, while he is not fighting
  float attack_range = 15;
  float hearing_range = 30;
  float walk_speed = 1.4f;  // patrolling and searching
  float move_speed = 2.5f;  // going to see, moving up; 0 keeps him where he stands
  float run_speed = 4;      // to cover, round a flank, away
  float patrol_radius = 0;  // metres around his post; 0 holds the post
  float reaction_time = 0.75f;  // seconds from seeing the player to the first shot
  float fire_interval = 1.6f;   // from one burst to the next
  int burst_rounds = 2;
  float burst_gap = 0.12f;
  int magazine = 24;  // rounds before he must reload
  float reload_time = 2.5f;
  float damage = 10;    // a shot that hits
  float spread = 3.5f;  // degrees of deviation at close range, standing target
  float spread_per_metre = 0.2f;
  float spread_per_speed = 1.2f;  // degrees more per m/s the player moves
  float settled_spread = 0.35f;   // share of the spread left after `settle_time` of holding aim
  float settle_time = 3;
  float strafe_time = 0.9f;     // seconds of one sideways step, give or take a third
  float cover_range = 8;        // metres around him searched for cover
  float cover_time = 1.5f;      // seconds he stays hidden before he peeks
  int bursts_before_cover = 3;  // in the open; 0 never seeks cover unless shot at or reloading
  float retreat_health = 0.3f;  // share of his starting hit points
  float search_time = 20;
  float flank_after = 8;  // seconds the player holds one spot before one of the squad goes round
  float eye_height = 1.6f;  // above the object's position
  float radius = 0.35f;     // for walking into walls
  fl::Ref<fl::AudioSource> fire_sound;
  std::string footsteps = "footstep_dirt";  // the ground's clips, see Footsteps

  State state() const { return state_; }
  // Holding his gun on the player: standing to fight or peeking out of cover.
  bool aiming() const;
  int shots_fired = 0;  // the soldier's clips recoil on each
  // Where his last shot went, and whether it was one that misses on purpose.
  fl::Vec3 last_shot_direction() const { return last_shot_direction_; }
  bool last_shot_warned() const { return last_shot_warned_; }
  // Whether the player has had him in view (in sight, within the view's cone, near enough for the
  // light) since he last went back to patrolling.
  bool seen_by_player() const { return seen_by_player_; }
  // Shot at from `from`: he knows where the player is and fights.
  void alert(const fl::Vec3& from);
  void stop();
  // A shot from `from` that flew to `to`: every living soldier within his hearing range of `from`
  // hears it; a player's shot passing close to a soldier puts him under fire.
  static void hear_shot(const fl::Vec3& from, const fl::Vec3& to, bool by_player);
  // An explosion, heard twice as far as a shot.
  static void hear_explosion(const fl::Vec3& at);
  // Degrees of deviation of his next shot, as things stand.
  float current_spread() const;

  static void describe(fl::TypeBuilder<EnemyBrain>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;

 private:
  enum class CoverPhase { Going, Hiding, Peeking, Returning };

  // Senses (enemy_brain.cpp).
  void sense(const PlayerController& player, double now, float dt);
  bool looks_at_player(const PlayerController& player, const fl::Vec3& eye, const fl::Vec3& chest);
  void heard(const fl::Vec3& at, double now);
  void saw_fall(const fl::Vec3& at, double now);
  void learn_from_squad(double now);
  // Once a frame, for the whole scene, by the first soldier to ask.
  void send_search_party(double now) const;
  // Calm states (enemy_brain.cpp).
  void go_to(State state, double now);
  void idle(double now);
  void patrol(double now);
  void alerted(double now);
  void investigate(double now);
  void search(double now);
  // Walks from one place to the next within `reach` of his post, looking about at each for
  // `pause` seconds, give or take.
  void wander(double now, float reach, double pause);
  void look_about(double now, float around_degrees);
  void face(const fl::Vec3& point);
  bool fighting() const;
  void start_fight(double now);

  // Fighting states (enemy_fight.cpp).
  void engage(const PlayerController& player, double now);
  void hold_without_sight(const PlayerController& player, double now);
  void cover(const PlayerController& player, double now);
  void flank(const PlayerController& player, double now);
  void retreat(const PlayerController& player, double now);
  bool seek_cover(const PlayerController& player, CoverLean lean, double now);
  bool start_flank(const PlayerController& player, double now);
  void leave_cover(double now);
  // Fires when his turn, his aim and his reaction allow; whether a burst ended.
  bool fire_at(const PlayerController& player, double now);
  void shoot(const fl::Vec3& eye, const fl::Vec3& target, const PlayerController& player);
  void strafe(const PlayerController& player, double now);
  bool reload(double now);
  bool player_reloading(const PlayerController& player) const;
  Threat threat_of(const PlayerController& player) const;
  std::vector<fl::Vec3> spots_taken() const;

  State state_ = State::Idle;
  Difficulty difficulty_;
  Squad* squad_ = nullptr;  // his parent's, which outlives him
  RouteWalker legs_;
  VoiceCalls voice_;
  double state_since_ = 0;

  // What he knows.
  bool seen_ = false;           // the player in sight at the last look
  double next_look_ = 0;
  float aim_held_ = 0;          // seconds the player has been in sight without a break
  float player_speed_ = 0;      // smoothed, m/s
  fl::Vec3 last_player_{};
  bool tracking_ = false;
  Sighting contact_;            // where the player was, seen by him or told
  Sighting lead_;               // where he is going to look (a noise, a fall, a report)
  Sighting acted_on_;           // the lead he acted on last
  fl::Vec3 side_{};             // where he goes to see a place from, off it
  double under_fire_ = -1e9;    // when a shot of the player's last passed close or hit
  float start_hit_points_ = -1;
  float last_hit_points_ = -1;  // of his EnemyHealth, to notice being hurt
  bool retreated_ = false;
  bool seen_by_player_ = false;

  // Posts, patrols, searches.
  fl::Vec3 post_{};
  fl::Quat post_facing_{};
  float patrol_reach_ = 0;  // his patrol's radius: wider once he has searched somewhere
  std::optional<fl::Vec3> stop_;  // the patrol's or search's next place
  double pause_until_ = 0;
  double next_glance_ = 0;

  // The fight.
  int rounds_ = 0;             // left in the magazine
  double reloaded_at_ = 0;     // while reloading: when the magazine is full again
  bool reloading_ = false;
  int rounds_left_ = 0;        // of the current burst
  double next_shot_ = 0;
  int bursts_in_open_ = 0;
  int bursts_this_fight_ = 0;
  bool warning_burst_ = false;
  fl::Vec3 last_shot_direction_{0, 0, 1};
  bool last_shot_warned_ = false;
  float strafe_side_ = 1;  // +1 to his right, -1 to his left, 0 standing
  double strafe_until_ = 0;
  CoverSpot cover_spot_;
  CoverPhase cover_phase_ = CoverPhase::Going;
  double phase_until_ = 0;
  int peeks_ = 0;
  int peek_bursts_ = 0;
  double next_cover_search_ = 0;
  double next_flank_try_ = 0;
  fl::Vec3 flank_spot_{};
  fl::Vec3 flank_from_{};
};

}  // namespace fw
