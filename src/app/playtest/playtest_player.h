#pragma once
// The playtest player: a bot that plays a mission as a careful new player would, through the
// player's own keys, mouse and on-screen buttons, knowing only what its Senses tell it. Each frame
// it picks one thing to do: take cover when hurt (reloading and spending a health box there),
// fight a soldier in view, go to where a soldier was last seen or heard, play an objective it has
// found, or explore what it has not seen yet.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/playtest/explorer.h"
#include "app/playtest/hands.h"
#include "app/playtest/legs.h"
#include "app/playtest/senses.h"
#include "app/playtest/skill.h"

namespace fl::playtest {

class PlaytestPlayer {
 public:
  PlaytestPlayer(Application& app, const Skill& skill, uint64_t seed);
  ~PlaytestPlayer();
  PlaytestPlayer(const PlaytestPlayer&) = delete;
  PlaytestPlayer& operator=(const PlaytestPlayer&) = delete;

  // Reads what the player perceives, decides, and holds this frame's input; call before each frame.
  void think();
  // Lets go of every key and button.
  void release();

  const Senses& senses() const { return senses_; }
  const Skill& skill() const { return skill_; }
  // The soldier it fought this frame, if any.
  const Contact* target() const { return target_ ? &*target_ : nullptr; }
  std::string_view doing() const { return doing_; }

  struct Tally {
    int shots = 0;
    int health_boxes_used = 0;
    bool dry = false;              // every gun empty, as far as the HUD and the gun change showed
    bool last_hit_unseen = false;  // the last hit came from outside the view
    double last_contact = 0;       // game time a soldier was last seen or heard
  };
  const Tally& tally() const { return tally_; }

 private:
  void play_briefing();
  void keep_tally(const fw::PlayerController& player);
  void handle_guns(bool enemy_in_view);
  void spend_health_box();
  std::optional<Contact> choose_target(const fw::PlayerController& player);
  bool take_cover(const fw::PlayerController& player);
  void fight(const fw::PlayerController& player, const Contact& target);
  // Walks to an ammunition crate the minimap shows when the gun in hand is low.
  bool fetch_ammunition(const fw::PlayerController& player);
  bool hunt(const fw::PlayerController& player);
  bool play_objective(const fw::PlayerController& player);
  bool shoot_explosive(const fw::PlayerController& player, Objective& objective);
  // A drum it has seen that stands in its line of sight, within reach and outside its blast, is
  // shot before it goes after soldiers it only heard.
  bool shoot_explosive_in_reach(const fw::PlayerController& player);
  bool stand_on(const fw::PlayerController& player, Objective& objective);
  // A place only the minimap showed, with nothing where it stood: the floor above it, if any.
  bool another_storey(Objective& objective);
  // A spot outside the blast from which the drum is in plain view, nearest the player first.
  std::optional<Vec3> vantage_point(const fw::PlayerController& player, const SceneObject& drum, const Vec3& centre);
  void explore(const fw::PlayerController& player);
  // Looks where it walks, or about it while it stands.
  void look_ahead(const fw::PlayerController& player);
  std::optional<Vec3> find_cover(const fw::PlayerController& player);

  Application& app_;
  const Skill skill_;
  Random random_;
  Senses senses_;
  Legs legs_;
  Hands hands_;
  Explorer explorer_;
  std::optional<Contact> target_;
  const void* last_target_ = nullptr;
  std::string_view doing_ = "waiting";
  Tally tally_;
  double now_ = 0;
  double ok_shown_at_ = -1;
  double next_look_ = 0;       // explorer's look
  double next_tap_ = 0;        // of reload and gun change
  double next_box_ = 0;
  double next_close_ = 0;      // of the no-box panel
  int clip_max_ = 0, last_clip_ = -1, last_spare_ = -1, last_boxes_ = -1;
  float last_health_ = -1;
  int dry_changes_ = 0;        // gun changes in a row that found only empty guns
  // Cover: where, since when, until when it stays, and when it may go again.
  std::optional<Vec3> cover_;
  double cover_since_ = -1, cover_search_at_ = 0, cover_again_at_ = 0;
  // The crate it walks to, since when it stands at it, and crates that gave nothing lately.
  std::optional<Vec3> crate_;
  double crate_since_ = -1;
  struct TriedCrate {
    Vec3 at;
    double until;
  };
  std::vector<TriedCrate> crates_tried_;
  std::optional<Vec3> chosen_;                     // the objective it is playing
  std::optional<std::pair<Vec3, Vec3>> vantage_;  // the drum's place, and the spot it shoots it from
  std::vector<Vec3> poor_vantages_;                // spots from which the drum turned out hidden
  // An objective it stands on: where, since when, and the step out and in again; objectives put
  // off for a while, or while as many soldiers are left as when it gave up waiting there.
  std::optional<Vec3> standing_at_;
  double standing_since_ = 0, step_out_until_ = 0;
  int enemies_at_arrival_ = -1;
  Vec3 step_out_to_{};
  struct PutOff {
    Vec3 at;
    int enemies_left;
    double until;  // it tries again after a while, from wherever it is then
    bool seen;     // put off once seen; one only the map showed is played when it comes into view
  };
  std::vector<PutOff> put_off_;
};

}  // namespace fl::playtest
