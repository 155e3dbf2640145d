// EnemyBrain in a fight: standing to shoot, cover, flanks, falling back, and his rifle.
#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/damage.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"

namespace fw {

namespace {

constexpr double kLostGrace = 1.5;    // seconds out of sight that are only a moment
constexpr double kHoldUnseen = 4;     // seconds he holds his ground for a player who hid
constexpr double kHoldLongest = 14;   // then he moves up even without his squad's turn
constexpr double kUnderFireFor = 1;   // seconds a near miss or a hit counts
constexpr double kCoverSearchRetry = 2;
constexpr double kCoverWalkLimit = 5;  // seconds he may take to get there before giving it up
constexpr double kMoveHold = 5;        // seconds his squad's move is his at most
constexpr double kPeekLimit = 3.5;
constexpr int kBurstsPerPeek = 2;
constexpr int kPeeksBeforeMove = 3;
constexpr double kFoundInCover = 0.3;  // seconds the player must have him in sight at his cover
constexpr double kFlankLimit = 30;
constexpr double kFlankRetry = 5;
constexpr float kFlankNear = 8, kFlankFar = 16;  // metres from the player, within his attack range
constexpr float kFlankDetour = 3.5f;   // a way round may be this many times the straight line, plus 10 m
constexpr float kFlanked = 45;         // degrees off his squad's line from which he has the player's side
constexpr float kAroundPlayer = 5;     // metres from the player a flanker keeps
constexpr double kRetreatTime = 6;
constexpr float kRetreatReach = 1.5f;  // times his cover range
constexpr float kStrafeShare = 0.5f;   // of his walking speed, sideways
constexpr float kOnMesh = 0.2f;        // metres off the mesh a step may end: less than his radius
constexpr float kCornerReached = 0.3f;
constexpr float kHearReload = 25;      // metres within which he hears the player reload
constexpr float kTakenWithin = 20;     // metres around him where he minds other soldiers' cover
constexpr float kWarningSide[] = {0.8f, 1.4f};  // metres beside the player a warning burst passes
constexpr float kWarningRise[] = {0.2f, 0.7f};
// Cover and flank searches cost a few dozen rays each: a crowd takes turns at them.
constexpr int kSearchesPerFrame = 4;

// Soldiers take turns: at most kShootersAtOnce of them open fire within one soldier's burst
// rhythm, so a crowd does not fire as one; the others keep moving and ask again a moment later,
// first come first served. Brains are compared here, never followed: one may be gone.
constexpr int kShootersAtOnce = 2;
constexpr double kTurnRetry = 0.3;   // seconds between asks
constexpr double kGaveUpAsking = 1;  // seconds without asking that take a soldier out of the queue
struct Turn {
  const EnemyBrain* brain;
  double at;  // opened fire, or last asked
};
std::vector<Turn> g_opened_fire, g_waiting;
long g_search_frame = -1;
constexpr double kQuiet = 3;   // seconds without his shots and out of sight that let a man move up
int g_searches = 0;

bool may_open_fire(const EnemyBrain* brain, double now, double window) {
  std::erase_if(g_opened_fire, [&](const Turn& t) { return now - t.at > window || t.brain == brain; });
  std::erase_if(g_waiting, [&](const Turn& t) { return now - t.at > kGaveUpAsking; });
  auto me = std::find_if(g_waiting.begin(), g_waiting.end(), [&](const Turn& t) { return t.brain == brain; });
  auto ahead = me - g_waiting.begin();  // all of them when he is not waiting yet
  if (ahead < kShootersAtOnce - static_cast<int>(g_opened_fire.size())) {
    if (me != g_waiting.end()) g_waiting.erase(me);
    g_opened_fire.push_back({brain, now});
    return true;
  }
  if (me == g_waiting.end())
    g_waiting.push_back({brain, now});
  else
    me->at = now;
  return false;
}

bool may_search() {
  long frame = fl::Application::current().clock().frame_count();
  if (frame != g_search_frame) {
    g_search_frame = frame;
    g_searches = 0;
  }
  return g_searches++ < kSearchesPerFrame;
}

float ground_distance(const fl::Vec3& a, const fl::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

fl::Vec3 chest_of(const PlayerController& player) {
  return player.transform().position() + fl::Vec3{0, player.height * 0.6f, 0};
}

// `dir` (a unit vector) turned by a random deviation of `degrees` on each axis across it.
fl::Vec3 scatter(fl::Random& random, const fl::Vec3& dir, float degrees) {
  fl::Vec3 right = fl::cross({0, 1, 0}, dir);
  right = right.length() < 1e-4f ? fl::Vec3{1, 0, 0} : right.normalized();
  fl::Vec3 up = fl::cross(dir, right);
  float across = std::tan(random.gaussian() * degrees * fl::kDegToRad);
  float rise = std::tan(random.gaussian() * degrees * fl::kDegToRad);
  return (dir + right * across + up * rise).normalized();
}

// Degrees between the directions from `centre` to `a` and to `b`, on the ground.
float angle_between(const fl::Vec3& centre, const fl::Vec3& a, const fl::Vec3& b) {
  fl::Vec3 u{a.x - centre.x, 0, a.z - centre.z}, v{b.x - centre.x, 0, b.z - centre.z};
  if (u.length() < 1e-3f || v.length() < 1e-3f) return 0;
  return std::acos(std::clamp(fl::dot(u.normalized(), v.normalized()), -1.0f, 1.0f)) / fl::kDegToRad;
}

}  // namespace

FL_CLASS_RESET(EnemyBrainTurns) {
  g_opened_fire.clear();
  g_waiting.clear();
  g_search_frame = -1;
  g_searches = 0;
}

void EnemyBrain::engage(const PlayerController& player, double now) {
  if (!seen_) return hold_without_sight(player, now);
  fl::Vec3 feet = player.transform().position();
  face(feet);
  auto* health = object().get_component<EnemyHealth>();
  if (!retreated_ && health && start_hit_points_ > 0 && health->hit_points <= retreat_health * start_hit_points_) {
    retreated_ = true;
    if (seek_cover(player, CoverLean::Away, now)) return;
  }
  if (rounds_left_ <= 0 && (rounds_ <= 0 || reloading_)) {
    if (!reloading_ && seek_cover(player, CoverLean::Hold, now)) return;
    if (!reload(now)) return;
  }
  if (rounds_left_ <= 0 && now - under_fire_ < kUnderFireFor && seek_cover(player, CoverLean::Hold, now)) return;
  if (rounds_left_ <= 0 && start_flank(player, now)) return;
  fl::Vec3 eye = transform().position() + fl::Vec3{0, eye_height, 0};
  if (fl::distance(eye, chest_of(player)) > attack_range) {
    // Too far to hit him: one man at a time moves up while the others watch.
    if (move_speed > 0 && squad_->take_move(this, now, kMoveHold)) legs_.walk_to(object(), feet, move_speed);
    return;
  }
  if (fire_at(player, now)) ++bursts_in_open_;
  if (rounds_left_ > 0) return;  // mid-burst he stands
  if (bursts_before_cover > 0 && bursts_in_open_ >= bursts_before_cover && seek_cover(player, CoverLean::Hold, now))
    return;
  strafe(player, now);
}

void EnemyBrain::hold_without_sight(const PlayerController& player, double now) {
  double unseen = now - contact_.time;
  face(contact_.position);
  if (unseen < kLostGrace || move_speed <= 0) return;
  if (unseen < kHoldUnseen) {
    if (state_ == State::Engage) seek_cover(player, CoverLean::Hold, now);
    return;
  }
  // He moves up to see where the player went: one man of the squad at a time, unless it takes long.
  if (!squad_->take_move(this, now, kMoveHold) && unseen < kHoldLongest) return;
  voice_.call(Call::Moving, transform().position() + fl::Vec3{0, eye_height, 0}, *squad_, now);
  lead_ = contact_;
  acted_on_ = lead_;
  go_to(State::Investigate, now);
}

void EnemyBrain::cover(const PlayerController& player, double now) {
  fl::Vec3 at = transform().position(), feet = player.transform().position();
  switch (cover_phase_) {
    case CoverPhase::Going:
      if (now >= phase_until_) return leave_cover(now);  // it could not be reached in time
      if (ground_distance(at, cover_spot_.hide) > kCornerReached && legs_.keep_going(object(), cover_spot_.hide, run_speed))
        return;
      squad_->end_move(this);
      cover_phase_ = CoverPhase::Hiding;
      phase_until_ = now + cover_time * app().random().uniform(0.8f, 1.3f);
      return;
    case CoverPhase::Hiding: {
      face(feet);
      if (reloading_ && !reload(now)) return;
      if (seen_ && aim_held_ >= kFoundInCover) {  // he has been found here
        if (!seek_cover(player, CoverLean::Hold, now)) leave_cover(now);
        return;
      }
      if (now < phase_until_) return;
      if (rounds_ < std::max(1, magazine / 3)) {
        reload(now);
        return;
      }
      // He moves up when the player reloads or has gone quiet and out of sight, else after a few peeks.
      bool quiet = now - FightWatch::last_player_shot() > kQuiet && now - squad_->known(now).time > kQuiet;
      bool opening = player_reloading(player) || (peeks_ > 0 && quiet);
      if ((opening || peeks_ >= kPeeksBeforeMove) && squad_->take_move(this, now, kMoveHold)) {
        if (seek_cover(player, opening ? CoverLean::Advance : CoverLean::Hold, now)) return;
        squad_->end_move(this);
        peeks_ = 0;
      }
      if (start_flank(player, now)) return;
      if (!cover_spot_.peek) return leave_cover(now);  // nowhere to shoot from but the open
      cover_phase_ = CoverPhase::Peeking;
      phase_until_ = now + kPeekLimit;
      peek_bursts_ = 0;
      return;
    }
    case CoverPhase::Peeking:
      face(feet);
      if (ground_distance(at, *cover_spot_.peek) > kCornerReached / 3) legs_.walk_to(object(), *cover_spot_.peek, move_speed);
      if (fire_at(player, now)) ++peek_bursts_;
      if (rounds_left_ > 0) return;
      if (peek_bursts_ >= kBurstsPerPeek || now >= phase_until_ || rounds_ <= 0 || now - under_fire_ < 0.2) {
        cover_phase_ = CoverPhase::Returning;
        ++peeks_;
        // Nobody where he looked: the player has moved, and he goes to find him.
        if (!seen_ && now - contact_.time > kHoldUnseen) hold_without_sight(player, now);
      }
      return;
    case CoverPhase::Returning:
      face(feet);
      if (ground_distance(at, cover_spot_.hide) > kCornerReached && legs_.walk_to(object(), cover_spot_.hide, move_speed))
        return;
      cover_phase_ = CoverPhase::Hiding;
      phase_until_ = now + cover_time * app().random().uniform(0.8f, 1.3f);
      return;
  }
}

void EnemyBrain::retreat(const PlayerController& player, double now) {
  if (cover_phase_ != CoverPhase::Going) {
    face(player.transform().position());
    if (reloading_) reload(now);
    else if (rounds_ < magazine) reload(now);
    if (now < phase_until_ || reloading_) return;
    state_ = State::Cover;  // and fights from here
    return;
  }
  fl::Vec3 at = transform().position();
  if (now < phase_until_ && ground_distance(at, cover_spot_.hide) > kCornerReached &&
      legs_.keep_going(object(), cover_spot_.hide, run_speed))
    return;
  squad_->end_move(this);
  cover_phase_ = CoverPhase::Hiding;
  phase_until_ = now + kRetreatTime;
}

bool EnemyBrain::seek_cover(const PlayerController& player, CoverLean lean, double now) {
  if (move_speed <= 0 || now < next_cover_search_ || !may_search()) return false;
  CoverAsk ask;
  ask.from = transform().position();
  ask.range = cover_range * (lean == CoverLean::Away ? kRetreatReach : 1);
  ask.eye_height = eye_height;
  ask.lean = lean;
  ask.taken = spots_taken();
  auto spot = find_cover(ask, threat_of(player), level_navigation());
  if (!spot) {
    next_cover_search_ = now + kCoverSearchRetry;
    return false;
  }
  go_to(lean == CoverLean::Away ? State::Retreat : State::Cover, now);
  cover_spot_ = *spot;
  cover_phase_ = CoverPhase::Going;
  phase_until_ = now + kCoverWalkLimit;
  peeks_ = 0;
  bursts_in_open_ = 0;
  voice_.call(Call::Moving, transform().position() + fl::Vec3{0, eye_height, 0}, *squad_, now);
  return true;
}

void EnemyBrain::leave_cover(double now) {
  squad_->end_move(this);
  go_to(State::Engage, now);
  bursts_in_open_ = 0;
}

bool EnemyBrain::start_flank(const PlayerController& player, double now) {
  if (move_speed <= 0 || now < next_flank_try_ || now - squad_->holding_since() < flank_after * difficulty_.patience) return false;
  if (!squad_->take_flank(this, now, kFlankLimit)) return false;
  const fl::NavMesh* mesh = level_navigation();
  if (!mesh || !may_search()) {
    squad_->end_flank(this, now);
    return false;
  }
  next_flank_try_ = now + kFlankRetry;
  fl::Vec3 at = transform().position();
  float far = std::min(kFlankFar, attack_range), near = std::min(kFlankNear, far * 0.6f);
  auto round = find_flank(at, threat_of(player), near, far, kAroundPlayer, eye_height, *mesh);
  if (!round || fl::NavMesh::length(round->corners) > kFlankDetour * fl::distance(at, round->spot) + 10) {
    squad_->end_flank(this, now);
    return false;
  }
  go_to(State::Flank, now);
  // By the corners of the way round, not the way his squad came.
  round->corners.erase(round->corners.begin());
  round->corners.pop_back();
  legs_.go_by(std::move(round->corners));
  flank_spot_ = round->spot;
  flank_from_ = at;
  voice_.call(Call::Moving, at + fl::Vec3{0, eye_height, 0}, *squad_, now);
  return true;
}

void EnemyBrain::flank(const PlayerController& player, double now) {
  fl::Vec3 at = transform().position(), feet = player.transform().position();
  face(legs_.heading_for(object()));
  bool round = seen_ && angle_between(feet, flank_from_, at) >= kFlanked && ground_distance(at, feet) > kAroundPlayer;
  bool there = ground_distance(at, flank_spot_) < kCornerReached * 2;
  if (!round && !there && now - state_since_ < kFlankLimit && legs_.keep_going(object(), flank_spot_, run_speed)) return;
  squad_->end_flank(this, now);
  go_to(State::Engage, now);
  bursts_in_open_ = 0;
}

bool EnemyBrain::fire_at(const PlayerController& player, double now) {
  if (!seen_ || rounds_ <= 0 || reloading_) return false;
  // The first sight of the player (again after losing him) costs a reaction before the first shot.
  if (aim_held_ < reaction_time * difficulty_.reaction) {
    rounds_left_ = 0;
    next_shot_ = now;
    return false;
  }
  if (now + 1e-9 < next_shot_) return false;
  fl::Vec3 eye = transform().position() + fl::Vec3{0, eye_height, 0};
  fl::Vec3 chest = chest_of(player);
  if (rounds_left_ <= 0) {
    if (fl::distance(eye, chest) > attack_range) return false;
    if (!may_open_fire(this, now, fire_interval)) {
      next_shot_ = now + kTurnRetry;
      return false;
    }
    rounds_left_ = std::max(1, burst_rounds);
    warning_burst_ = difficulty_.warning_burst && bursts_this_fight_ == 0 && !seen_by_player_;
  }
  shoot(eye, chest, player);
  --rounds_;
  bool over = --rounds_left_ <= 0 || rounds_ <= 0;
  if (over) {
    rounds_left_ = 0;
    ++bursts_this_fight_;
  }
  next_shot_ = now + (over ? fire_interval : burst_gap);
  return over;
}

void EnemyBrain::shoot(const fl::Vec3& eye, const fl::Vec3& target, const PlayerController& player) {
  ++shots_fired;
  if (fire_sound) fire_sound->play();
  fl::Random& random = app().random();
  fl::Vec3 dir = (target - eye).normalized();
  if (warning_burst_) {
    // Close past his head, on one side: he learns where the shots come from.
    fl::Vec3 right = fl::cross({0, 1, 0}, dir).normalized();
    float side = random.uniform(kWarningSide[0], kWarningSide[1]) * (random.chance(0.5f) ? 1 : -1);
    dir = (target + right * side + fl::Vec3{0, random.uniform(kWarningRise[0], kWarningRise[1]), 0} - eye).normalized();
  } else {
    dir = scatter(random, dir, current_spread());
  }
  last_shot_direction_ = dir;
  last_shot_warned_ = warning_burst_;
  float reach = attack_range * 1.5f;
  auto hit = app().physics().raycast(eye, dir, reach, fl::default_raycast_layers(), &object());
  hear_shot(eye, hit ? hit->point : eye + dir * reach, false);
  if (!hit || (warning_burst_ && hit->collider->object().is_within(player.object()))) return;
  Hit h;
  h.damage = damage * difficulty_.damage;
  h.attack_direction = dir;
  h.attacker_position = eye;
  h.attacker = &object();
  deliver_hit(*hit->collider, h);
}

void EnemyBrain::strafe(const PlayerController& player, double now) {
  fl::Vec3 at = transform().position(), feet = player.transform().position();
  fl::Vec3 to_player{feet.x - at.x, 0, feet.z - at.z};
  float speed = move_speed * kStrafeShare;
  if (to_player.length() < 1e-3f || speed <= 0) return;
  fl::Vec3 right = fl::cross({0, 1, 0}, to_player.normalized()).normalized();
  if (now >= strafe_until_) {
    float seconds = strafe_time * app().random().uniform(2.0f / 3, 4.0f / 3);
    strafe_until_ = now + seconds;
    float length = speed * seconds;
    const fl::NavMesh* mesh = level_navigation();
    auto on_mesh = [&](float side) {
      if (!mesh) return true;
      fl::Vec3 end = at + right * (side * length);
      auto ground = mesh->nearest(end);
      return ground && ground_distance(*ground, end) <= kOnMesh;
    };
    float side = strafe_side_ == 0 ? 1 : -strafe_side_;  // back and forth, so he keeps his ground
    strafe_side_ = on_mesh(side) ? side : on_mesh(-side) ? -side : 0;
  }
  if (strafe_side_ == 0) return;
  legs_.step(object(), right * (strafe_side_ * speed * static_cast<float>(clock().frame_time())));
}

bool EnemyBrain::reload(double now) {
  if (!reloading_) {
    reloading_ = true;
    reloaded_at_ = now + reload_time;
    voice_.call(Call::Reloading, transform().position() + fl::Vec3{0, eye_height, 0}, *squad_, now);
    return false;
  }
  if (now + 1e-9 < reloaded_at_) return false;
  reloading_ = false;
  rounds_ = std::max(1, magazine);
  return true;
}

bool EnemyBrain::player_reloading(const PlayerController& player) const {
  if (fl::distance(player.transform().position(), transform().position()) > kHearReload) return false;
  auto lists = player.object().get_components_in_children<WeaponList>();
  Weapon* gun = lists.empty() ? nullptr : lists.front()->current_weapon();
  return gun && gun->reloading();
}

Threat EnemyBrain::threat_of(const PlayerController& player) const {
  if (seen_) return {player.eye_position(), chest_of(player)};
  // Out of sight, the player is where he was last known to be.
  fl::Vec3 feet = contact_.position;
  return {feet + (player.eye_position() - player.transform().position()), feet + (chest_of(player) - player.transform().position())};
}

std::vector<fl::Vec3> EnemyBrain::spots_taken() const {
  std::vector<fl::Vec3> out;
  fl::Vec3 at = transform().position();
  for (const EnemyBrain& other : app().scenes().live<EnemyBrain>())
    if (&other != this && (other.state_ == State::Cover || other.state_ == State::Retreat) &&
        ground_distance(other.cover_spot_.hide, at) < kTakenWithin)
      out.push_back(other.cover_spot_.hide);
  return out;
}

}  // namespace fw
