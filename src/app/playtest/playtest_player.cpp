#include "app/playtest/playtest_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/playtest/ground.h"
#include "engine/app/application.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"
#include "game/mission/play_ui.h"

namespace fl::playtest {

namespace {

constexpr double kReadBriefing = 0.6;  // seconds from the OK button showing to pressing it
constexpr double kTapEvery = 0.6;      // seconds between taps of reload or gun change
constexpr double kBoxEvery = 1.5;
constexpr float kEngageRange = 35;     // metres within which it opens fire: further, it closes in first
constexpr float kCloseIn = 25;         // beyond this it walks nearer while it fights
constexpr float kCheckedFrom = 12;     // metres from which a place in view counts as looked at
constexpr float kReached = 3;          // metres from a contact's place that count as there
constexpr float kRunBeyond = 25;       // metres of path beyond which it runs to a contact
constexpr float kBlastSafe = 11;       // metres from a drum it shoots from
constexpr float kShootWithin = 35;     // metres within which it shoots a drum
constexpr float kOnSpot = 0.8f;        // metres from cover or a spot to shoot from that count as there
constexpr float kOnObjective = 0.3f;   // metres from a zone's middle or a character to reach
constexpr float kAtCrate = 1.2f;       // metres from a crate's middle that take its rounds
constexpr double kCrateWait = 1.5;     // seconds at a crate that gave nothing before it tries another
constexpr float kStoreyHeight = 3;     // metres from one floor of a house to the next
constexpr float kSameFloor = 2;        // metres of height within which the feet are on an objective's floor
constexpr double kStandLongest = 15;   // seconds on a place with nothing happening before stepping out
constexpr double kStepOut = 2.5;       // seconds of the step out
constexpr double kPutOff = 30;         // seconds an objective it could not play waits
constexpr double kThreatRecent = 4;    // seconds a soldier seen counts as a threat to hide from
constexpr double kCoverLongest = 8;    // seconds it stays in cover at most
constexpr double kCoverBreak = 6;      // seconds after leaving cover before it goes to cover again
constexpr double kCoverRetry = 1.5;    // seconds after a search that found nothing
constexpr double kLookEvery = 0.25;    // seconds between the explorer's looks
constexpr float kScanRate = 60;        // degrees per second it looks about while it stands
constexpr int kMostGunChanges = 14;    // gun changes in a row that find only empty guns: all are dry
constexpr int kPlayerLayer = 11, kSoldierLayer = 13;

// What hides a player: the level, never a soldier or the player himself.
LayerMask cover_layers() {
  LayerMask m = default_raycast_layers();
  m.bits &= ~((1u << kPlayerLayer) | (1u << kSoldierLayer));
  return m;
}

}  // namespace

PlaytestPlayer::PlaytestPlayer(Application& app, const Skill& skill, uint64_t seed)
    : app_(app),
      skill_(skill),
      random_(seed),
      senses_(app, skill_, seed ^ 0x5eed5eedULL),
      legs_(app, random_),
      hands_(app, skill_, random_) {}

PlaytestPlayer::~PlaytestPlayer() { release(); }

void PlaytestPlayer::release() {
  legs_.release();
  hands_.release();
}

void PlaytestPlayer::think() {
  now_ = app_.clock().game_time();
  target_.reset();
  auto* player = fw::PlayerController::current();
  if (!player || player->dead()) {
    doing_ = player ? "dead" : "waiting";
    release();
    return;
  }
  senses_.update(*player);
  const Hud& hud = senses_.hud();
  if (hud.briefing) {
    play_briefing();
    return;
  }
  if (hud.cinematic) {  // it watches
    doing_ = "watching";
    release();
    return;
  }
  if (hud.no_box_pop_up) {  // it pressed H with none left: it closes the panel
    release();
    if (now_ >= next_close_ && playUI::Instance && playUI::Instance->health_box_pop_up)
      if (SceneObject* close = playUI::Instance->health_box_pop_up->find_child("Close")) app_.press(close->path());
    next_close_ = now_ + kReadBriefing;
    return;
  }
  keep_tally(*player);
  if (!explorer_.planned() && fw::level_navigation()) explorer_.plan(player->object().transform.position());
  if (now_ >= next_look_) {
    explorer_.look(app_, view_of(*player), player->object().transform.position(), &player->object());
    next_look_ = now_ + kLookEvery;
  }
  target_ = choose_target(*player);
  handle_guns(target_.has_value());
  if (tally_.dry) target_.reset();  // nothing left to fight with: it keeps out of the soldiers' way
  spend_health_box();
  if (take_cover(*player)) {
    doing_ = "taking cover";
  } else if (target_) {
    doing_ = "fighting";
    fight(*player, *target_);
  } else if (fetch_ammunition(*player)) {
    doing_ = "fetching ammunition";
  } else if (shoot_explosive_in_reach(*player)) {
    doing_ = "playing the objective";
  } else if (hunt(*player)) {
    doing_ = "hunting";
  } else if (play_objective(*player)) {
    doing_ = "playing the objective";
  } else {
    doing_ = "exploring";
    explore(*player);
  }
  hands_.press_keys(*player);
  legs_.press_keys(hands_.yaw_after_turn());
}

void PlaytestPlayer::play_briefing() {
  doing_ = "reading the briefing";
  release();
  const Hud& hud = senses_.hud();
  if (!hud.ok_shown) {
    ok_shown_at_ = -1;
    return;
  }
  if (ok_shown_at_ < 0) ok_shown_at_ = app_.clock().real_time();
  if (app_.clock().real_time() - ok_shown_at_ < kReadBriefing) return;
  if (playUI::Instance && playUI::Instance->ok_btn) app_.press(playUI::Instance->ok_btn->path());
}

void PlaytestPlayer::keep_tally(const fw::PlayerController& player) {
  const Hud& hud = senses_.hud();
  if (hud.clip >= 0) {
    clip_max_ = std::max(clip_max_, hud.clip);
    if (last_clip_ >= 0 && hud.clip < last_clip_ && hud.spare == last_spare_) {
      tally_.shots += last_clip_ - hud.clip;
      hands_.shot_fired();
    }
    if (hud.clip > 0 || hud.spare > 0) dry_changes_ = 0;
  }
  last_clip_ = hud.clip;
  last_spare_ = hud.spare;
  if (last_boxes_ >= 0 && hud.health_boxes < last_boxes_) tally_.health_boxes_used += last_boxes_ - hud.health_boxes;
  last_boxes_ = hud.health_boxes;
  if (last_health_ >= 0 && hud.health < last_health_ - 0.5f)
    tally_.last_hit_unseen = hud.hit_from && std::abs(*hud.hit_from) > half_width_of_view(view_of(player));
  last_health_ = hud.health;
  tally_.dry = dry_changes_ >= kMostGunChanges;
  for (const Contact& c : senses_.contacts()) tally_.last_contact = std::max(tally_.last_contact, c.when);
}

void PlaytestPlayer::handle_guns(bool enemy_in_view) {
  const Hud& hud = senses_.hud();
  if (hud.clip < 0 || now_ < next_tap_) return;
  if (hud.clip == 0 && hud.spare == 0) {
    if (dry_changes_ < kMostGunChanges) {  // the next gun, if it has one
      hands_.tap(Key::Q);
      ++dry_changes_;
      next_tap_ = now_ + kTapEvery;
    }
    return;
  }
  bool worth_it = skill_.reloads_early ? hud.clip * 2 <= clip_max_ : hud.clip == 0;
  if (hud.spare > 0 && hud.clip < clip_max_ && worth_it && !enemy_in_view) {
    hands_.tap(Key::R);
    next_tap_ = now_ + kTapEvery;
  }
}

void PlaytestPlayer::spend_health_box() {
  const Hud& hud = senses_.hud();
  if (hud.health < skill_.health_box_below && hud.health_boxes > 0 && now_ >= next_box_) {
    hands_.tap(Key::H);
    next_box_ = now_ + kBoxEvery;
  }
}

std::optional<Contact> PlaytestPlayer::choose_target(const fw::PlayerController& player) {
  Vec3 eye = player.eye_position();
  const Contact* best = nullptr;
  for (const Contact& c : senses_.contacts()) {
    if (!c.in_view || !c.soldier) continue;
    if (c.soldier == static_cast<const SceneObject*>(last_target_)) {  // it keeps to the one it fights
      best = &c;
      break;
    }
    if (!best || distance(c.aim, eye) < distance(best->aim, eye)) best = &c;
  }
  last_target_ = best ? best->soldier.get() : nullptr;
  if (!best) return std::nullopt;
  return *best;
}

std::optional<Vec3> PlaytestPlayer::find_cover(const fw::PlayerController& player) {
  const NavMesh* mesh = fw::level_navigation();
  if (!mesh) return std::nullopt;
  std::vector<Vec3> threats;
  for (const Contact& c : senses_.contacts())
    if (now_ - c.when < kThreatRecent) threats.push_back(c.at + Vec3{0, 1.5f, 0});
  if (threats.empty()) return std::nullopt;
  Vec3 me = player.object().transform.position();
  float head = player.height * 0.9f;
  std::optional<Vec3> best;
  float best_path = std::numeric_limits<float>::infinity();
  for (float ring : {3.0f, 6.0f, 9.0f}) {
    for (int i = 0; i < 12; ++i) {
      float a = static_cast<float>(i) * 30 * kDegToRad;
      auto spot = mesh->nearest(me + Vec3{std::sin(a) * ring, 0, std::cos(a) * ring});
      if (!spot) continue;
      bool hidden = std::all_of(threats.begin(), threats.end(), [&](const Vec3& t) {
        Vec3 eye = *spot + Vec3{0, head, 0};
        Vec3 to = t - eye;
        auto hit = app_.physics().raycast(eye, to.normalized(), to.length(), cover_layers(), &player.object());
        return hit.has_value();
      });
      if (!hidden) continue;
      auto path = mesh->find_path(me, *spot);
      if (path.empty() || ground_distance(path.back(), *spot) > 0.5f) continue;
      float length = NavMesh::length(path);
      if (length < best_path && length < ring * 2 + 2) {
        best = *spot;
        best_path = length;
      }
    }
    if (best) return best;
  }
  return best;
}

bool PlaytestPlayer::take_cover(const fw::PlayerController& player) {
  const Hud& hud = senses_.hud();
  bool reloading_under_fire = skill_.reloads_early && hud.clip == 0 && hud.spare > 0 && target_;
  bool hurt = hud.health < skill_.cover_below;
  bool unarmed_in_sight = tally_.dry && std::any_of(senses_.contacts().begin(), senses_.contacts().end(),
                                                    [](const Contact& c) { return c.in_view; });
  if (!cover_) {
    if (!(hurt || reloading_under_fire || unarmed_in_sight) || now_ < cover_again_at_ || now_ < cover_search_at_) return false;
    cover_ = find_cover(player);
    if (!cover_) {
      cover_search_at_ = now_ + kCoverRetry;
      return false;
    }
    cover_since_ = -1;
  }
  Vec3 me = player.object().transform.position();
  bool there = ground_distance(me, *cover_) < kOnSpot;
  if (there && cover_since_ < 0) cover_since_ = now_;
  bool rested = !hurt || hud.health_boxes == 0;
  bool loaded = hud.clip < 0 || hud.clip >= clip_max_ || hud.spare == 0;
  if (cover_since_ >= 0 && ((rested && loaded && now_ - cover_since_ > 1) || now_ - cover_since_ > kCoverLongest)) {
    cover_.reset();
    cover_again_at_ = now_ + kCoverBreak;
    return false;
  }
  if (there) {
    legs_.stand();
    if (hud.clip >= 0 && hud.clip < clip_max_ && hud.spare > 0 && now_ >= next_tap_) {
      hands_.tap(Key::R);
      next_tap_ = now_ + kTapEvery;
    }
  } else if (!legs_.go_to(player, *cover_, true)) {
    cover_.reset();
    cover_search_at_ = now_ + kCoverRetry;
    return false;
  }
  // A soldier who comes round the corner is fought from where it stands.
  if (target_) {
    hands_.aim_at(player, target_->soldier.get(), target_->aim, distance(player.eye_position(), target_->aim));
  } else {
    look_ahead(player);
  }
  return true;
}

void PlaytestPlayer::fight(const fw::PlayerController& player, const Contact& target) {
  Vec3 eye = player.eye_position();
  float range = distance(eye, target.aim);
  if (range > kEngageRange) {
    hands_.look_towards(player, target.aim - eye);
    legs_.go_to(player, target.at, false);
    return;
  }
  hands_.aim_at(player, target.soldier.get(), target.aim, range);
  if (range > kCloseIn)
    legs_.go_to(player, target.at, false);
  else if (skill_.strafes)
    legs_.strafe(player);
  else
    legs_.stand();
}

bool PlaytestPlayer::fetch_ammunition(const fw::PlayerController& player) {
  const Hud& hud = senses_.hud();
  bool low = tally_.dry || (hud.clip >= 0 && hud.spare < clip_max_);
  std::erase_if(crates_tried_, [&](const TriedCrate& t) { return now_ >= t.until; });
  if (!low) {
    crate_.reset();
    return false;
  }
  Vec3 me = player.object().transform.position();
  auto tried = [&](const Vec3& c) {
    return std::any_of(crates_tried_.begin(), crates_tried_.end(), [&](const TriedCrate& t) { return ground_distance(t.at, c) < kReached; });
  };
  if (!crate_) {
    for (const Vec3& c : senses_.ammo_crates())
      if (!tried(c) && (!crate_ || ground_distance(c, me) < ground_distance(*crate_, me))) crate_ = c;
    if (!crate_) return false;
    crate_since_ = -1;
  }
  // At the crate and still short (it was empty, or the gun in hand takes none): it tries another.
  if (ground_distance(me, *crate_) < kAtCrate) {
    if (crate_since_ < 0) crate_since_ = now_;
    if (now_ - crate_since_ > kCrateWait) {
      crates_tried_.push_back({*crate_, now_ + kPutOff});
      crate_.reset();
      return false;
    }
  }
  if (!legs_.go_to(player, *crate_, ground_distance(me, *crate_) > kRunBeyond, true)) {
    crates_tried_.push_back({*crate_, now_ + kPutOff});
    crate_.reset();
    return false;
  }
  look_ahead(player);
  return true;
}

bool PlaytestPlayer::hunt(const fw::PlayerController& player) {
  if (tally_.dry) return false;
  const Contact* best = nullptr;
  Vec3 me = player.object().transform.position();
  for (const Contact& c : senses_.contacts())
    if (!best || c.when > best->when + 1 || (c.when > best->when - 1 && ground_distance(c.at, me) < ground_distance(best->at, me)))
      best = &c;
  if (!best) return false;
  Vec3 place = best->at;
  float d = ground_distance(place, me);
  View view = view_of(player);
  bool looked = d < kCheckedFrom && sees(app_, view, place + Vec3{0, 1, 0}, kCheckedFrom, nullptr, &player.object());
  if (d < kReached || looked) {
    senses_.found_empty(place, kReached + 2);
    return false;
  }
  // As near as it gets is as far as it goes (a soldier heard behind a wall it cannot pass).
  if (!legs_.go_to(player, place, legs_.path_length() > kRunBeyond, true) || legs_.heading().length() == 0) {
    senses_.found_empty(place, kReached + 2);
    return false;
  }
  // A careful player looks where he expects the soldier, once he is near.
  Vec3 to = place + Vec3{0, 1.4f, 0} - player.eye_position();
  if (d < kCloseIn)
    hands_.look_towards(player, to);
  else
    look_ahead(player);
  return true;
}

bool PlaytestPlayer::play_objective(const fw::PlayerController& player) {
  Vec3 me = player.object().transform.position();
  int left = senses_.hud().enemies_left;
  Objective* best = nullptr;
  for (Objective& j : senses_.objectives()) {
    if (j.done) continue;
    bool put_off = std::any_of(put_off_.begin(), put_off_.end(), [&](const PutOff& p) {
      return p.enemies_left == left && now_ < p.until && ground_distance(p.at, j.at) < kReached && (p.seen || !j.seen);
    });
    if (put_off) continue;
    // It keeps to the one it chose: the nearest changes as it walks.
    bool chosen = chosen_ && ground_distance(j.at, *chosen_) < kReached;
    if (chosen) {
      best = &j;
      break;
    }
    if (!best || ground_distance(j.at, me) < ground_distance(best->at, me)) best = &j;
  }
  chosen_ = best ? std::optional<Vec3>(best->at) : std::nullopt;
  if (!best) {
    standing_at_.reset();
    return false;
  }
  if (best->kind == Objective::Kind::explosive) return shoot_explosive(player, *best);
  return stand_on(player, *best);
}

bool PlaytestPlayer::shoot_explosive_in_reach(const fw::PlayerController& player) {
  if (tally_.dry) return false;
  Vec3 me = player.object().transform.position();
  for (Objective& j : senses_.objectives()) {
    SceneObject* drum = j.object.get();
    if (j.done || j.kind != Objective::Kind::explosive || !drum) continue;
    float d = ground_distance(j.at, me);
    auto* collider = drum->get_component<Collider>();
    Vec3 centre = collider ? collider->world_center() : j.at + Vec3{0, 0.5f, 0};
    if (d < kBlastSafe - 1 || d > kShootWithin || !in_line_of_sight(app_, player.eye_position(), centre, drum, &player.object()))
      continue;
    chosen_ = j.at;
    return shoot_explosive(player, j);
  }
  return false;
}

bool PlaytestPlayer::shoot_explosive(const fw::PlayerController& player, Objective& objective) {
  standing_at_.reset();
  SceneObject* drum = objective.object.get();
  if (!drum) {
    objective.done = true;
    return false;
  }
  Vec3 me = player.object().transform.position();
  auto* collider = drum->get_component<Collider>();
  Vec3 centre = collider ? collider->world_center() : objective.at + Vec3{0, 0.5f, 0};
  float d = ground_distance(objective.at, me);
  if (d >= kBlastSafe - 1 && d <= kShootWithin &&
      in_line_of_sight(app_, player.eye_position(), centre, drum, &player.object())) {
    legs_.stand();
    vantage_.reset();
    hands_.aim_at(player, drum, centre, distance(player.eye_position(), centre));
    return true;
  }
  if (!vantage_ || ground_distance(vantage_->first, objective.at) > 0.5f) {
    auto spot = vantage_point(player, *drum, centre);
    if (!spot) {  // nowhere to shoot it from yet: later, from wherever it is then
      put_off_.push_back({objective.at, senses_.hud().enemies_left, now_ + kPutOff, true});
      poor_vantages_.clear();
      return false;
    }
    vantage_ = std::make_pair(objective.at, *spot);
  }
  // There (or as near as the way goes, or no way there), and the drum is still hidden: another spot.
  if (ground_distance(vantage_->second, me) < kOnObjective ||
      !legs_.go_to(player, vantage_->second, ground_distance(vantage_->second, me) > kRunBeyond) || legs_.arrived()) {
    poor_vantages_.push_back(vantage_->second);
    vantage_.reset();
    legs_.stand();
    return true;
  }
  look_ahead(player);
  return true;
}

std::optional<Vec3> PlaytestPlayer::vantage_point(const fw::PlayerController& player, const SceneObject& drum,
                                                  const Vec3& centre) {
  const NavMesh* mesh = fw::level_navigation();
  if (!mesh) return std::nullopt;
  Vec3 me = player.object().transform.position(), at = drum.transform.position();
  float eye = player.height * 0.9f;
  std::optional<Vec3> best;
  float best_d = std::numeric_limits<float>::infinity();
  for (float ring : {kBlastSafe + 3, kBlastSafe + 8})
    for (int i = 0; i < 16; ++i) {
      float a = static_cast<float>(i) * 22.5f * kDegToRad;
      auto spot = mesh->nearest(at + Vec3{std::sin(a) * ring, 0, std::cos(a) * ring});
      if (!spot || ground_distance(*spot, at) < kBlastSafe) continue;
      if (std::any_of(poor_vantages_.begin(), poor_vantages_.end(), [&](const Vec3& p) { return ground_distance(p, *spot) < 1; }))
        continue;
      Vec3 from = *spot + Vec3{0, eye, 0}, to = centre - from;
      auto hit = app_.physics().raycast(from, to.normalized(), to.length() + 0.5f, default_raycast_layers(), &player.object());
      if (!hit || &hit->collider->object() != &drum) continue;
      if (float d = ground_distance(*spot, me); d < best_d) {
        best = *spot;
        best_d = d;
      }
    }
  return best;
}

bool PlaytestPlayer::stand_on(const fw::PlayerController& player, Objective& objective) {
  Vec3 me = player.object().transform.position();
  int left = senses_.hud().enemies_left;
  if (!standing_at_ || ground_distance(*standing_at_, objective.at) > kReached) {
    standing_at_ = objective.at;
    standing_since_ = -1;
  }
  if (now_ < step_out_until_) {
    if (!legs_.go_to(player, step_out_to_, false)) step_out_until_ = 0;
    look_ahead(player);
    return true;
  }
  bool on_it = ground_distance(me, objective.at) <= kOnObjective && std::abs(me.y - objective.at.y) < kSameFloor;
  if (!on_it) {
    if (!legs_.go_to(player, objective.at, ground_distance(me, objective.at) > kRunBeyond)) {
      put_off_.push_back({objective.at, left, now_ + kPutOff, objective.seen});
      return false;
    }
    if (!legs_.arrived()) {  // on the way; at the end of the path it is as near as it can get
      standing_since_ = -1;
      look_ahead(player);
      return true;
    }
  } else {
    legs_.stand();
  }
  if (standing_since_ < 0) {
    standing_since_ = now_;
    enemies_at_arrival_ = left;
  }
  look_ahead(player);
  // The last soldier fell while it stood here, or nothing happened for long: out and in again.
  // A place only the map showed may lie above or below it (a loft, a roof): it looks about first.
  bool cleared = enemies_at_arrival_ > 0 && left == 0;
  if (cleared || now_ - standing_since_ > kStandLongest) {
    if (!objective.seen && another_storey(objective)) return true;
    if ((left > 0 && !cleared) || !objective.seen) {
      put_off_.push_back({objective.at, left, now_ + kPutOff, objective.seen});  // it asks for the soldiers first
      standing_at_.reset();
      return false;
    }
    enemies_at_arrival_ = left;
    standing_since_ = now_;
    Vec3 away = flat(player.object().transform.forward());
    step_out_to_ = objective.at + (away.length() > 0 ? away : Vec3{1, 0, 0}) * 3;
    step_out_until_ = now_ + kStepOut;
  }
  return true;
}

bool PlaytestPlayer::another_storey(Objective& objective) {
  const NavMesh* mesh = fw::level_navigation();
  if (!mesh) return false;
  for (float up : {kStoreyHeight, 2 * kStoreyHeight}) {
    auto floor = mesh->nearest(objective.at + Vec3{0, up, 0});
    if (!floor || floor->y < objective.at.y + kStoreyHeight / 2 || ground_distance(*floor, objective.at) > kReached) continue;
    objective.at = *floor;
    standing_at_.reset();
    return true;
  }
  return false;
}

void PlaytestPlayer::explore(const fw::PlayerController& player) {
  Vec3 me = player.object().transform.position();
  auto place = explorer_.next(me);
  if (!place) {
    legs_.stand();
    look_ahead(player);
    return;
  }
  bool quiet = now_ - tally_.last_contact > 5;
  // At the end of its path and still not by the place: as near as it gets.
  if (!legs_.go_to(player, *place, quiet) || legs_.arrived()) explorer_.give_up(*place);
  look_ahead(player);
}

void PlaytestPlayer::look_ahead(const fw::PlayerController& player) {
  Vec3 heading = legs_.heading();
  if (heading.length() > 0) {
    hands_.look_towards(player, heading);
    return;
  }
  // Standing: it looks about, level, a turn at a time.
  float dt = static_cast<float>(app_.clock().frame_time());
  float yaw = yaw_of(player.object().transform.forward()) * kDegToRad + kScanRate * dt * kDegToRad;
  hands_.look_towards(player, {std::sin(yaw), 0, std::cos(yaw)});
}

}  // namespace fl::playtest
