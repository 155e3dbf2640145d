#include "framework/enemy_brain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/character_motion.h"
#include "framework/damage.h"
#include "framework/enemy_health.h"
#include "framework/gunfire.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"

namespace fw {

namespace {

constexpr float kDegrees = 3.14159265f / 180;
constexpr float kSpeedSmoothing = 0.2f;  // seconds over which the player's speed is averaged
constexpr double kReplanInterval = 0.5;  // seconds between paths while the player moves
constexpr float kReplanDistance = 1;     // metres the player may move before a new path
constexpr float kCornerReached = 0.3f;
constexpr float kStrafeShare = 0.5f;     // of his walking speed, sideways
constexpr float kOnMesh = 0.2f;          // metres off the mesh a step may end: less than his radius
constexpr double kCoverSearchRetry = 2;  // seconds after a search found nothing
constexpr double kCoverWalkLimit = 4;    // seconds he may take to get there before giving it up
// Where he looks for cover on each of two rings, in degrees from straight away from the player:
// sideways first, then back, and last towards the player.
constexpr float kCoverDirections[] = {90, -90, 45, -45, 0, 135, -135, 180};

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

float ground_distance(const fl::Vec3& a, const fl::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool belongs_to(const fl::SceneObject& object, const fl::SceneObject& root) {
  for (const fl::SceneObject* o = &object; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

fl::Vec3 chest_of(const PlayerController& player) {
  return player.transform().position() + fl::Vec3{0, player.height * 0.6f, 0};
}

// `dir` (a unit vector) turned by a random deviation of `degrees` on each axis across it.
fl::Vec3 scatter(fl::Random& random, const fl::Vec3& dir, float degrees) {
  fl::Vec3 right = fl::cross({0, 1, 0}, dir);
  right = right.length() < 1e-4f ? fl::Vec3{1, 0, 0} : right.normalized();
  fl::Vec3 up = fl::cross(dir, right);
  float across = std::tan(random.gaussian() * degrees * kDegrees);
  float rise = std::tan(random.gaussian() * degrees * kDegrees);
  return (dir + right * across + up * rise).normalized();
}

}  // namespace

FL_CLASS_RESET(EnemyBrainTurns) {
  g_opened_fire.clear();
  g_waiting.clear();
}

void EnemyBrain::alert(const fl::Vec3& from) {
  if (state_ == State::Dead) return;
  if (state_ == State::Idle) state_ = State::Chase;
  fl::Vec3 at = transform().position();
  transform().look_at({from.x, at.y, from.z});
}

void EnemyBrain::stop() { state_ = State::Dead; }

void EnemyBrain::hear_shot(const fl::Vec3& position) {
  record_shot(position);
  std::vector<EnemyBrain*> in_range;  // gathered first: the live list may change under a hook
  for (EnemyBrain& brain : fl::Application::current().scenes().live<EnemyBrain>())
    if (brain.state_ == State::Idle && fl::distance(brain.transform().position(), position) <= brain.hearing_range)
      in_range.push_back(&brain);
  for (EnemyBrain* brain : in_range) brain->alert(position);
}

float EnemyBrain::current_spread() const {
  PlayerController* player = PlayerController::current();
  float range = player ? fl::distance(transform().position(), player->transform().position()) : 0;
  float degrees = spread + spread_per_metre * range + spread_per_speed * player_speed_;
  float settled = std::min(1.0f, settle_time > 0 ? aim_held_ / settle_time : 1.0f);
  return degrees * (1 - (1 - settled_spread) * settled) * difficulty_.spread;
}

void EnemyBrain::on_first_frame() { difficulty_ = Difficulty::load(prefs()); }

void EnemyBrain::on_frame() {
  PlayerController* player = PlayerController::current();
  if (state_ == State::Dead || !player || player->dead()) return;
  fl::Vec3 at = transform().position();
  fl::Vec3 eye = at + fl::Vec3{0, eye_height, 0};
  fl::Vec3 target = chest_of(*player);
  bool seen = fl::distance(eye, target) <= sight_range && sees_player(eye, target);
  track_player(player->transform().position(), seen);
  if (auto* health = object().get_component<EnemyHealth>()) {
    if (last_hit_points_ >= 0 && health->hit_points < last_hit_points_) hurt_ = true;
    last_hit_points_ = health->hit_points;
  }
  if (state_ == State::Idle) {
    if (!seen) return;
    alert(target);
  }
  fl::Vec3 player_feet = player->transform().position();
  transform().look_at({player_feet.x, at.y, player_feet.z});
  if (state_ == State::Cover && stay_in_cover(seen)) return;
  if (seen && fl::distance(eye, target) <= attack_range) {
    attack(eye, target);
    return;
  }
  chase(player_feet);
}

// How long he has held the player in sight, and how fast the player moves.
void EnemyBrain::track_player(const fl::Vec3& player_position, bool seen) {
  float dt = static_cast<float>(clock().frame_time());
  if (dt <= 0) return;
  if (tracking_) {
    float speed = std::hypot(player_position.x - last_player_.x, player_position.z - last_player_.z) / dt;
    player_speed_ += (speed - player_speed_) * std::min(1.0f, dt / kSpeedSmoothing);
  }
  last_player_ = player_position;
  tracking_ = true;
  aim_held_ = seen ? aim_held_ + dt : 0;
}

void EnemyBrain::attack(const fl::Vec3& eye, const fl::Vec3& target) {
  state_ = State::Attack;
  double now = clock().game_time();
  // The first sight of the player (again after losing him) costs a reaction before the first shot.
  if (aim_held_ < reaction_time * difficulty_.reaction) {
    rounds_left_ = 0;
    next_shot_ = now;
    return;
  }
  if (now + 1e-9 < next_shot_) {
    if (rounds_left_ > 0) return;  // mid-burst he stands
    bool wants_cover = hurt_ || (bursts_before_cover > 0 && bursts_in_open_ >= bursts_before_cover);
    if (wants_cover && move_speed > 0 && now >= next_cover_search_) {
      if (auto spot = find_cover(target)) {
        take_cover(*spot);
        return;
      }
      next_cover_search_ = now + kCoverSearchRetry;
    }
    strafe(PlayerController::current()->transform().position());
    return;
  }
  if (rounds_left_ <= 0) {
    if (!may_open_fire(this, now, fire_interval)) {
      next_shot_ = now + kTurnRetry;
      return;
    }
    rounds_left_ = std::max(1, burst_rounds);
  }
  shoot(eye, target);
  bool burst_over = --rounds_left_ <= 0;
  if (burst_over) ++bursts_in_open_;
  next_shot_ = now + (burst_over ? fire_interval : burst_gap);
}

void EnemyBrain::chase(const fl::Vec3& player_feet) {
  state_ = State::Chase;
  fl::Vec3 at = transform().position();
  if (ground_distance(player_feet, at) <= radius * 2) return;
  walk_to(player_feet, move_speed);
}

void EnemyBrain::strafe(const fl::Vec3& player_feet) {
  double now = clock().game_time();
  fl::Vec3 at = transform().position();
  fl::Vec3 to_player{player_feet.x - at.x, 0, player_feet.z - at.z};
  if (to_player.length() < 1e-3f) return;
  float speed = move_speed * kStrafeShare;
  if (speed <= 0) return;
  fl::Vec3 right = fl::cross({0, 1, 0}, to_player.normalized()).normalized();
  if (now >= strafe_until_) {
    float seconds = strafe_time * app().random().uniform(2.0f / 3, 4.0f / 3);
    strafe_until_ = now + seconds;
    float length = speed * seconds;
    auto on_mesh = [&](float side) {
      const fl::NavMesh* mesh = navigation();
      if (!mesh) return true;
      fl::Vec3 end = at + right * (side * length);
      auto ground = mesh->nearest(end);
      return ground && ground_distance(*ground, end) <= kOnMesh;
    };
    float side = strafe_side_ == 0 ? 1 : -strafe_side_;  // back and forth, so he keeps his ground
    strafe_side_ = on_mesh(side) ? side : on_mesh(-side) ? -side : 0;
  }
  if (strafe_side_ == 0) return;
  float step = speed * static_cast<float>(clock().frame_time());
  CapsuleSize size{radius, eye_height + 0.2f};
  fl::Vec3 next = walk(object(), at, size, right * (strafe_side_ * step), 1.0f);
  steps_.walked(app(), object(), footsteps, ground_distance(next, at), next);
  transform().set_position(next);
}

std::optional<fl::Vec3> EnemyBrain::find_cover(const fl::Vec3& player_chest) {
  fl::Vec3 at = transform().position();
  fl::Vec3 away{at.x - player_chest.x, 0, at.z - player_chest.z};
  away = away.length() < 1e-3f ? fl::Vec3{0, 0, 1} : away.normalized();
  const fl::NavMesh* mesh = navigation();
  PlayerController* player = PlayerController::current();
  for (float ring : {0.5f, 1.0f})
    for (float degrees : kCoverDirections) {
      float turn = degrees * kDegrees;
      fl::Vec3 dir{away.x * std::cos(turn) - away.z * std::sin(turn), 0,
                   away.x * std::sin(turn) + away.z * std::cos(turn)};
      fl::Vec3 spot = at + dir * (cover_range * ring);
      if (mesh) {
        auto ground = mesh->nearest(spot);
        if (!ground || ground_distance(*ground, spot) > kOnMesh) continue;
        spot = *ground;
      }
      fl::Vec3 eye = spot + fl::Vec3{0, eye_height, 0};
      float range = fl::distance(eye, player_chest);
      auto hit = app().physics().raycast(eye, (player_chest - eye).normalized(), range, fl::default_raycast_layers(),
                                         &object());
      if (hit && hit->collider->object().layer == 0 &&
          !(player && belongs_to(hit->collider->object(), player->object())))
        return spot;
    }
  return std::nullopt;
}

void EnemyBrain::take_cover(const fl::Vec3& spot) {
  state_ = State::Cover;
  cover_spot_ = spot;
  in_cover_ = false;
  cover_until_ = clock().game_time() + kCoverWalkLimit;
  path_.clear();
  replan_at_ = 0;
}

bool EnemyBrain::stay_in_cover(bool seen) {
  double now = clock().game_time();
  if (clock().frame_time() <= 0) return true;  // paused: not there yet, nor done
  if (!in_cover_) {
    if (now >= cover_until_) {
      leave_cover();  // it could not be reached in time
      return false;
    }
    if (ground_distance(transform().position(), cover_spot_) > kCornerReached && walk_to(cover_spot_, move_speed))
      return true;
    in_cover_ = true;
    cover_until_ = now + cover_time;
    return true;
  }
  if (seen || now >= cover_until_) {
    leave_cover();
    return false;
  }
  return true;
}

void EnemyBrain::leave_cover() {
  state_ = State::Chase;
  hurt_ = false;
  bursts_in_open_ = 0;
  path_.clear();
  replan_at_ = 0;
}

bool EnemyBrain::walk_to(const fl::Vec3& goal, float speed) {
  fl::Vec3 at = transform().position();
  float step = speed * static_cast<float>(clock().frame_time());
  if (step <= 0) return false;
  fl::Vec3 towards = waypoint(at, goal) - at;
  towards.y = 0;
  if (towards.length() < 1e-4f) towards = {goal.x - at.x, 0, goal.z - at.z};
  if (towards.length() < 1e-4f) return false;
  CapsuleSize size{radius, eye_height + 0.2f};
  // Follows slopes and steps.
  fl::Vec3 next = walk(object(), at, size, towards.normalized() * std::min(step, towards.length() + 1e-3f), 1.0f);
  float moved = ground_distance(next, at);
  steps_.walked(app(), object(), footsteps, moved, next);
  transform().set_position(next);
  return moved > step * 0.1f;
}

const fl::NavMesh* EnemyBrain::navigation() {
  if (!navigation_asked_) {
    navigation_ = level_navigation();
    navigation_asked_ = true;
  }
  return navigation_;
}

fl::Vec3 EnemyBrain::waypoint(const fl::Vec3& at, const fl::Vec3& goal) {
  const fl::NavMesh* mesh = navigation();
  if (!mesh) return goal;
  double now = clock().game_time();
  if (now >= replan_at_ && (path_.empty() || fl::distance(goal, path_goal_) > kReplanDistance)) {
    path_ = mesh->find_path(at, goal);
    if (!path_.empty()) path_.erase(path_.begin());  // where he stands
    path_goal_ = goal;
    replan_at_ = now + kReplanInterval;
  }
  while (!path_.empty() && std::hypot(path_.front().x - at.x, path_.front().z - at.z) < kCornerReached)
    path_.erase(path_.begin());
  return path_.empty() ? goal : path_.front();
}

bool EnemyBrain::sees_player(const fl::Vec3& eye, const fl::Vec3& target) const {
  PlayerController* player = PlayerController::current();
  // The target is inside the player's body, so nothing past it can be the first hit.
  auto hit = app().physics().raycast(eye, target - eye, fl::distance(eye, target), fl::default_raycast_layers(), &object());
  return player && hit && belongs_to(hit->collider->object(), player->object());
}

void EnemyBrain::shoot(const fl::Vec3& eye, const fl::Vec3& target) {
  ++shots_fired;
  if (fire_sound) fire_sound->play();
  hear_shot(eye);
  fl::Vec3 dir = scatter(app().random(), (target - eye).normalized(), current_spread());
  auto hit = app().physics().raycast(eye, dir, attack_range * 1.5f, fl::default_raycast_layers(), &object());
  if (!hit) return;
  Hit h;
  h.damage = damage * difficulty_.damage;
  h.attack_direction = dir;
  h.attacker_position = eye;
  h.attacker = &object();
  deliver_hit(*hit->collider, h);
}

void EnemyBrain::describe(fl::TypeBuilder<EnemyBrain>& t) {
  t.field("sight_range", &EnemyBrain::sight_range);
  t.field("attack_range", &EnemyBrain::attack_range);
  t.field("hearing_range", &EnemyBrain::hearing_range);
  t.field("move_speed", &EnemyBrain::move_speed);
  t.field("reaction_time", &EnemyBrain::reaction_time);
  t.field("fire_interval", &EnemyBrain::fire_interval);
  t.field("burst_rounds", &EnemyBrain::burst_rounds);
  t.field("burst_gap", &EnemyBrain::burst_gap);
  t.field("damage", &EnemyBrain::damage);
  t.field("spread", &EnemyBrain::spread);
  t.field("spread_per_metre", &EnemyBrain::spread_per_metre);
  t.field("spread_per_speed", &EnemyBrain::spread_per_speed);
  t.field("settled_spread", &EnemyBrain::settled_spread);
  t.field("settle_time", &EnemyBrain::settle_time);
  t.field("strafe_time", &EnemyBrain::strafe_time);
  t.field("cover_range", &EnemyBrain::cover_range);
  t.field("cover_time", &EnemyBrain::cover_time);
  t.field("bursts_before_cover", &EnemyBrain::bursts_before_cover);
  t.field("eye_height", &EnemyBrain::eye_height);
  t.field("radius", &EnemyBrain::radius);
  t.field("fire_sound", &EnemyBrain::fire_sound);
  t.field("footsteps", &EnemyBrain::footsteps);
}
FL_REGISTER_COMPONENT(EnemyBrain)

}  // namespace fw
