#pragma once
// Squad: the soldiers under one parent object (a wave, a post) fight as one. What one of them sees
// of the player the others know `kShareDelay` later, after his "contact" call; one of them at a
// time moves between cover while the rest hold; when the player holds one spot, one of them goes
// round by another way. Brains are compared here, never followed: one may be gone.
//
// FightWatch: what the soldiers of the loaded scene as a whole know of the fight, so that waves
// released later head for it and a player who hides is sought out within a bounded time.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace fl {
class SceneObject;
}

namespace fw {

class EnemyBrain;

// Where the player was and when it was known.
struct Sighting {
  fl::Vec3 position;
  double time = -1e9;
  bool known() const { return time > -1e8; }
};

class Squad {
 public:
  static constexpr double kShareDelay = 1.2;  // seconds from one member's sighting to the others'
  static constexpr float kHoldRadius = 4;     // metres the player may shift and still hold his spot

  // The squad of a soldier: the one of his parent object (his own for a soldier at the root).
  // Squads whose object is gone are dropped here.
  static Squad& of(fl::SceneObject& soldier);

  // A member sees the player at `position`.
  void report(const fl::Vec3& position, double now);
  // The newest report at least kShareDelay old.
  Sighting known(double now);
  // Since when the player has stood within kHoldRadius of where he stands; none when unseen.
  double holding_since() const { return hold_since_; }

  // One member at a time moves between cover: true when `brain` may go now (for `seconds` at
  // most, or until he ends his move).
  bool take_move(const EnemyBrain* brain, double now, double seconds);
  void end_move(const EnemyBrain* brain);
  // One member at a time goes round; the others keep the player busy. When he is done, the squad
  // waits as long again before it sends another.
  bool take_flank(const EnemyBrain* brain, double now, double seconds);
  void end_flank(const EnemyBrain* brain, double now);
  bool flanking(const EnemyBrain* brain) const { return flanker_.brain == brain; }

  // Calls are spaced over the squad, so two men never shout the same thing at once.
  bool may_call(double now, double spacing);

 private:
  struct Holder {
    const EnemyBrain* brain = nullptr;
    double until = 0;
  };
  static bool take(Holder& holder, const EnemyBrain* brain, double now, double seconds);
  // Keeps at the front the newest report that is already shared, and what came after it.
  void drop_old(double now);

  std::weak_ptr<fl::SceneObject> group_;
  std::deque<Sighting> reports_;  // oldest first
  fl::Vec3 hold_at_;
  double hold_since_ = -1e9;
  Holder mover_, flanker_;
  double next_call_ = 0;
  friend struct SquadList;
};

class FightWatch {
 public:
  // A soldier sees the player.
  static void saw_player(const fl::Vec3& position, double now);
  static Sighting last_contact();
  // The player fires (soldiers hear a gun go quiet).
  static void player_fired(double now);
  static double last_player_shot();
  // A soldier comes to life: with the first of a scene the wait for contact starts. What was
  // known of an earlier scene (a level played again) is forgotten.
  static void soldier_started(fl::SceneObject& soldier, double now);
  // Once `after` seconds have passed without contact (since the start or the last sighting or
  // search party): how many parties this one makes since the last sighting (1, 2, ...), once, and
  // the wait starts again; else 0.
  static int search_due(double now, double after);
};

}  // namespace fw
