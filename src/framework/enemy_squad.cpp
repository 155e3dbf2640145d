/*
 * Keeps two kinds of shared fight knowledge: one Squad per group object, and one watch for the
 * whole scene. Sightings reported to a squad queue up by time and come out of known() once old
 * enough, while the move and flank turns are slots lent to one brain until a deadline. The watch
 * holds data only after soldier_started has tied it to a scene root.
 */
#include "framework/enemy_squad.h"

#include <algorithm>

#include "engine/core/class_reset.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace fw {

namespace {

// Held by pointer so that a Squad& from of() stays valid when the vector grows; it ends once the
// group object is gone and a later of() drops the entry.
std::vector<std::unique_ptr<Squad>> g_squads;

struct Watch {
  std::weak_ptr<fl::SceneObject> scene;  // the root above the scene's first soldier
  Sighting contact;
  int parties = 0;  // search parties sent since the last sighting
  double player_fired = -1e9;
  double waiting_since = -1;  // of the search party; below 0 before the scene's first soldier
};
Watch g_watch;

// The watch of the loaded scene: an empty one once the scene it knew is gone.
Watch& watch() {
  // A handle that was never set counts as expired too, so until soldier_started sets it every call
  // begins with an empty watch.
  if (g_watch.scene.expired()) g_watch = {};
  return g_watch;
}

}  // namespace

FL_CLASS_RESET(Squads) {
  g_squads.clear();
  g_watch = {};
}

struct SquadList {
  static Squad& of(fl::SceneObject& group) {
    std::erase_if(g_squads, [](const auto& s) { return s->group_.expired(); });
    for (auto& s : g_squads)
      if (s->group_.lock().get() == &group) return *s;
    auto& made = g_squads.emplace_back(std::make_unique<Squad>());
    made->group_ = fl::handle_of(&group);
    return *made;
  }
};

Squad& Squad::of(fl::SceneObject& soldier) {
  return SquadList::of(soldier.parent() ? *soldier.parent() : soldier);
}

void Squad::report(const fl::Vec3& position, double now) {
  // Members who see the player at the same moment leave one entry, the last one reported.
  if (!reports_.empty() && reports_.back().time >= now) reports_.back() = {position, now};
  else reports_.push_back({position, now});
  drop_old(now);
  // Measured from where the hold began, not from the last report: 3 m and then 2 m more the same
  // way makes 5 and restarts it.
  if (hold_since_ < -1e8 || fl::distance(position, hold_at_) > kHoldRadius) {
    hold_at_ = position;
    hold_since_ = now;
  }
}

// At now = 10 the limit is 8.8: of reports at 8, 8.5 and 9.5 the first goes and 8.5 stays in
// front.
void Squad::drop_old(double now) {
  while (reports_.size() > 1 && reports_[1].time <= now - kShareDelay) reports_.pop_front();
}

Sighting Squad::known(double now) {
  drop_old(now);
  if (reports_.empty() || reports_.front().time > now - kShareDelay) return {};
  return reports_.front();
}

// Asking again doesn't extend the holder's time: taken at 10 for 5 seconds, the slot is open to
// another brain from 15, even if the holder asked at 12.
bool Squad::take(Holder& holder, const EnemyBrain* brain, double now, double seconds) {
  if (holder.brain == brain || !holder.brain || now >= holder.until) {
    if (holder.brain != brain) holder.until = now + seconds;
    holder.brain = brain;
    return true;
  }
  return false;
}

bool Squad::take_move(const EnemyBrain* brain, double now, double seconds) { return take(mover_, brain, now, seconds); }

void Squad::end_move(const EnemyBrain* brain) {
  // A brain whose slot has passed to another must not free it for the new holder.
  if (mover_.brain == brain) mover_ = {};
}

bool Squad::take_flank(const EnemyBrain* brain, double now, double seconds) {
  return take(flanker_, brain, now, seconds);
}

void Squad::end_flank(const EnemyBrain* brain, double now) {
  if (flanker_.brain != brain) return;
  flanker_ = {};
  hold_since_ = now;
}

bool Squad::may_call(double now, double spacing) {
  if (now < next_call_) return false;
  next_call_ = now + spacing;
  return true;
}

void FightWatch::saw_player(const fl::Vec3& position, double now) {
  Watch& w = watch();
  w.contact = {position, now};
  w.waiting_since = now;
  w.parties = 0;
}

Sighting FightWatch::last_contact() { return watch().contact; }

void FightWatch::player_fired(double now) { watch().player_fired = now; }

double FightWatch::last_player_shot() { return watch().player_fired; }

void FightWatch::soldier_started(fl::SceneObject& soldier, double now) {
  Watch& w = watch();
  if (w.waiting_since >= 0) return;
  // Tied to the root, so the watch outlives a soldier removed from below it.
  fl::SceneObject* root = &soldier;
  while (root->parent()) root = root->parent();
  w.scene = fl::handle_of(root);
  w.waiting_since = now;
}

int FightWatch::search_due(double now, double after) {
  Watch& w = watch();
  // With `after` at 30 and the wait begun at 0, calls at 30 and 60 return 1 and 2; a sighting at
  // 70 makes the next one 1 again, at 100.
  if (w.waiting_since < 0 || now - w.waiting_since < after) return 0;
  w.waiting_since = now;
  return ++w.parties;
}

}  // namespace fw
