#include "framework/enemy_brain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/enemy_health.h"
#include "framework/gunfire.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"
#include "framework/visibility.h"

namespace fw {

namespace {

constexpr double kLookInterval = 0.1;    // seconds between two looks for the player
constexpr float kSpeedSmoothing = 0.2f;  // seconds over which the player's speed is averaged
constexpr float kUnderFireDistance = 2.5f;  // metres from a player's shot that a soldier feels it
constexpr float kHearingError = 0.1f;    // of the distance, how far off he places what he hears
constexpr float kExplosionLoudness = 2;  // times a shot's hearing range
constexpr double kAlertPause = 0.8;      // seconds he turns and listens before he goes to see
constexpr float kArrived = 1.5f;         // metres from where he was going
constexpr float kSameLead = 4;           // metres between two leads that send him to one place
constexpr float kFacing = 0.99996f;      // cosine of half a degree
constexpr float kOwnSide = 2;            // metres off a place he goes to see, his own way, so men do not bunch
constexpr float kSearchRadius = 8;
constexpr double kSearchPause = 1.5;     // seconds he looks around at each place he searches
constexpr float kSearchedPatrol = 5;     // metres he patrols around where his search ended
constexpr double kPatrolPause = 3;
constexpr double kGlanceInterval = 4;    // seconds between two looks about, give or take a half
constexpr float kGlance = 60;            // degrees either way of his post's heading
constexpr double kStuckAfter = 3;        // seconds of not getting anywhere before he gives up walking
// A player who hides is sought out: after this long without any soldier seeing him, the nearest
// of those not fighting are sent to look where he is, give or take kSearchPartyError metres (less
// for each party after the first).
constexpr double kSearchPartyAfter = 35;
constexpr int kSearchPartySize = 2;
constexpr int kLargestSearchParty = 4;
constexpr float kSearchPartyError = 8;

float ground_distance(const fl::Vec3& a, const fl::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

fl::Vec3 chest_of(const PlayerController& player) {
  return player.transform().position() + fl::Vec3{0, player.height * 0.6f, 0};
}

// How far a point lies from the segment from `a` to `b`.
float distance_to_segment(const fl::Vec3& p, const fl::Vec3& a, const fl::Vec3& b) {
  fl::Vec3 ab = b - a;
  float len2 = fl::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(fl::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
  return fl::distance(a + ab * t, p);
}

long g_search_party_frame = -1;

}  // namespace

FL_CLASS_RESET(EnemyBrainSearchParty) { g_search_party_frame = -1; }

bool EnemyBrain::aiming() const {
  return (state_ == State::Engage && seen_) ||
         (state_ == State::Cover && cover_phase_ == CoverPhase::Peeking && seen_);
}

bool EnemyBrain::fighting() const {
  return state_ == State::Engage || state_ == State::Cover || state_ == State::Flank || state_ == State::Retreat;
}

void EnemyBrain::alert(const fl::Vec3& from) {
  if (state_ == State::Dead) return;
  double now = clock().game_time();
  under_fire_ = now;
  contact_ = {from, now};
  lead_ = contact_;
  face(from);
  // Shot at, he wastes no time listening.
  if (!fighting() && move_speed > 0) {
    acted_on_ = lead_;
    go_to(State::Investigate, now);
  }
}

void EnemyBrain::stop() {
  if (state_ == State::Dead) return;
  state_ = State::Dead;
  double now = clock().game_time();
  if (squad_) {
    squad_->end_move(this);
    squad_->end_flank(this, now);
  }
  // Those who see him fall know something is wrong.
  fl::Vec3 body = transform().position() + fl::Vec3{0, 1, 0};
  std::vector<EnemyBrain*> witnesses;  // gathered first: the live list may change under a hook
  for (EnemyBrain& brain : app().scenes().live<EnemyBrain>())
    if (brain.state_ != State::Dead && fl::distance(brain.transform().position(), body) <= brain.sight_range)
      witnesses.push_back(&brain);
  for (EnemyBrain* brain : witnesses) brain->saw_fall(body, now);
}

void EnemyBrain::hear_shot(const fl::Vec3& from, const fl::Vec3& to, bool by_player) {
  record_shot(from);
  double now = fl::Application::current().clock().game_time();
  if (by_player) FightWatch::player_fired(now);
  std::vector<EnemyBrain*> heard_it;
  for (EnemyBrain& brain : fl::Application::current().scenes().live<EnemyBrain>())
    if (brain.state_ != State::Dead && fl::distance(brain.transform().position(), from) <= brain.hearing_range)
      heard_it.push_back(&brain);
  for (EnemyBrain* brain : heard_it) {
    brain->heard(from, now);
    fl::Vec3 chest = brain->transform().position() + fl::Vec3{0, 1.2f, 0};
    if (by_player && distance_to_segment(chest, from, to) <= kUnderFireDistance) {
      brain->under_fire_ = now;
      brain->contact_ = {from, now};
    }
  }
}

void EnemyBrain::hear_explosion(const fl::Vec3& at) {
  double now = fl::Application::current().clock().game_time();
  std::vector<EnemyBrain*> heard_it;
  for (EnemyBrain& brain : fl::Application::current().scenes().live<EnemyBrain>())
    if (brain.state_ != State::Dead &&
        fl::distance(brain.transform().position(), at) <= brain.hearing_range * kExplosionLoudness)
      heard_it.push_back(&brain);
  for (EnemyBrain* brain : heard_it) brain->heard(at, now);
}

void EnemyBrain::heard(const fl::Vec3& at, double now) {
  if (fighting()) return;
  // He places a sound roughly: the farther, the rougher.
  float off = fl::distance(at, transform().position()) * kHearingError;
  fl::Random& random = app().random();
  lead_ = {at + fl::Vec3{random.uniform(-off, off), 0, random.uniform(-off, off)}, now};
}

void EnemyBrain::saw_fall(const fl::Vec3& at, double now) {
  fl::Vec3 eye = transform().position() + fl::Vec3{0, eye_height, 0};
  if (blocked(eye, at)) return;
  if (squad_) voice_.call(Call::ManDown, eye, *squad_, now);
  if (!fighting()) lead_ = {at, now};
}

void EnemyBrain::learn_from_squad(double now) {
  Sighting told = squad_->known(now);
  if (!told.known() || told.time <= contact_.time) return;
  contact_ = told;
  if (!fighting()) lead_ = told;
}

void EnemyBrain::send_search_party(double now) const {
  long frame = fl::Application::current().clock().frame_count();
  if (frame == g_search_party_frame) return;
  g_search_party_frame = frame;
  PlayerController* player = PlayerController::current();
  int party = player ? FightWatch::search_due(now, kSearchPartyAfter * difficulty_.patience) : 0;
  if (party == 0) return;
  fl::Vec3 at = player->transform().position();
  std::vector<EnemyBrain*> free;
  for (EnemyBrain& brain : fl::Application::current().scenes().live<EnemyBrain>())
    if (brain.state_ != State::Dead && !brain.fighting() && brain.move_speed > 0) free.push_back(&brain);
  std::sort(free.begin(), free.end(), [&](EnemyBrain* a, EnemyBrain* b) {
    return fl::distance(a->transform().position(), at) < fl::distance(b->transform().position(), at);
  });
  fl::Random& random = fl::Application::current().random();
  // Each party after the first is larger and comes closer: the hunt narrows.
  size_t size = std::min<size_t>(kSearchPartySize + party - 1, kLargestSearchParty);
  float error = kSearchPartyError / static_cast<float>(party);
  for (size_t i = 0; i < free.size() && i < size; ++i)
    free[i]->lead_ = {at + fl::Vec3{random.uniform(-error, error), 0, random.uniform(-error, error)}, now};
}

float EnemyBrain::current_spread() const {
  PlayerController* player = PlayerController::current();
  float range = player ? fl::distance(transform().position(), player->transform().position()) : 0;
  // With the defaults, a player 10 m away moving at 4 m/s gives 3.5 + 2 + 4.8 = 10.3 degrees.
  float degrees = spread + spread_per_metre * range + spread_per_speed * player_speed_;
  float settled = std::min(1.0f, settle_time > 0 ? aim_held_ / settle_time : 1.0f);
  // Falls linearly with the time he has held aim: after half of settle_time the factor is 1 - 0.65
  // * 0.5 = 0.675, and from settle_time on it stays at settled_spread. A settle_time of 0 counts
  // as settled at once.
  return degrees * (1 - (1 - settled_spread) * settled) * difficulty_.spread;
}

void EnemyBrain::on_first_frame() {
  difficulty_ = Difficulty::load(prefs());
  squad_ = &Squad::of(object());
  legs_.size = {radius, eye_height + 0.2f};
  legs_.footsteps = footsteps;
  // Comrades keep their distance by the crowd's spacing, not by sweeping against each other.
  legs_.blockers = fl::LayerMask{fl::default_raycast_layers().bits & ~(1u << object().layer)};
  post_ = transform().position();
  post_facing_ = transform().rotation();
  patrol_reach_ = patrol_radius;
  rounds_ = std::max(1, magazine);
  double now = clock().game_time();
  next_look_ = now + kLookInterval * app().random().uniform(0, 1);  // not all in the same frame
  float side = app().random().uniform(0, 360) * fl::kDegToRad, reach = app().random().uniform(0, kOwnSide);
  side_ = {std::sin(side) * reach, 0, std::cos(side) * reach};
  next_glance_ = now + kGlanceInterval * app().random().uniform(0.5f, 1.5f);
  state_since_ = now;
  FightWatch::soldier_started(object(), now);
  // A wave that comes in while a fight is on heads for it.
  Sighting fight = FightWatch::last_contact();
  if (fight.known()) lead_ = fight;
}

void EnemyBrain::on_frame() {
  PlayerController* player = PlayerController::current();
  if (state_ == State::Dead || !player || player->dead()) return;
  float dt = static_cast<float>(clock().frame_time());
  if (dt <= 0) return;  // paused
  double now = clock().game_time();
  legs_.stand(object());
  if (auto* health = object().get_component<EnemyHealth>()) {
    if (start_hit_points_ < 0) start_hit_points_ = health->hit_points;
    if (last_hit_points_ >= 0 && health->hit_points < last_hit_points_) under_fire_ = now;
    last_hit_points_ = health->hit_points;
  }
  sense(*player, now, dt);
  learn_from_squad(now);
  send_search_party(now);
  if (seen_ && !fighting()) start_fight(now);
  if (!fighting() && lead_.time > acted_on_.time) {
    // News of the place he is already going to see changes nothing but where exactly he goes.
    bool on_his_way = (state_ == State::Investigate || state_ == State::Alerted) &&
                      fl::distance(lead_.position, acted_on_.position) < kSameLead;
    acted_on_ = lead_;
    if (!on_his_way) go_to(state_ == State::Investigate ? State::Investigate : State::Alerted, now);
  }
  switch (state_) {
    case State::Idle:
      return idle(now);
    case State::Patrol:
      return patrol(now);
    case State::Alerted:
      return alerted(now);
    case State::Investigate:
      return investigate(now);
    case State::Search:
      return search(now);
    case State::Engage:
      return engage(*player, now);
    case State::Cover:
      return cover(*player, now);
    case State::Flank:
      return flank(*player, now);
    case State::Retreat:
      return retreat(*player, now);
    case State::Dead:
      return;
  }
}

void EnemyBrain::sense(const PlayerController& player, double now, float dt) {
  fl::Vec3 feet = player.transform().position();
  if (tracking_) {
    float speed = ground_distance(feet, last_player_) / dt;
    player_speed_ += (speed - player_speed_) * std::min(1.0f, dt / kSpeedSmoothing);
  }
  last_player_ = feet;
  tracking_ = true;
  bool looked = now + 1e-9 >= next_look_;
  if (looked) {
    next_look_ = now + kLookInterval;
    fl::Vec3 eye = transform().position() + fl::Vec3{0, eye_height, 0};
    seen_ = looks_at_player(player, eye, chest_of(player));
  }
  aim_held_ = seen_ ? aim_held_ + dt : 0;
  if (!seen_ || !looked) return;
  // What he knows of where the player is comes from his looks, not from between them.
  contact_ = {feet, now};
  squad_->report(feet, now);
  FightWatch::saw_player(feet, now);
}

bool EnemyBrain::looks_at_player(const PlayerController& player, const fl::Vec3& eye, const fl::Vec3& chest) {
  float range = fl::distance(eye, chest);
  fl::Vec3 to{chest.x - eye.x, 0, chest.z - eye.z};
  bool facing = fighting() || fl::dot(to.normalized(), transform().forward()) >= std::cos(view_angle * 0.5f * fl::kDegToRad);
  // Near enough, looking the right way, and lit enough: the cheap questions first.
  float sight = sight_range * difficulty_.sight;
  bool in_range = facing && range <= sight && range <= sight * visibility(player.transform().position());
  bool seen_by_him = range <= kPlayerSight && player.in_view(eye) && range <= kPlayerSight * visibility(transform().position());
  if (!in_range && !seen_by_him) return false;
  // The target is inside the player's body, so nothing past it can be the first hit. Comrades do
  // not hide the player from him (he looks past them).
  auto hit = app().physics().raycast(eye, chest - eye, range, legs_.blockers, &object());
  if (!hit || !hit->collider->object().is_within(player.object())) return false;
  if (seen_by_him) seen_by_player_ = true;
  return in_range;
}

void EnemyBrain::go_to(State state, double now) {
  state_ = state;
  state_since_ = now;
  stop_.reset();
  pause_until_ = now;
  legs_.clear();
}

void EnemyBrain::face(const fl::Vec3& point) {
  fl::Vec3 at = transform().position();
  fl::Vec3 to{point.x - at.x, 0, point.z - at.z};
  if (to.length() < 1e-3f) return;
  // A turn too small to see is not made: it would move his body in the physics world for nothing.
  if (fl::dot(to.normalized(), transform().forward()) > kFacing) return;
  transform().look_at({point.x, at.y, point.z});
}

void EnemyBrain::look_about(double now, float around_degrees) {
  if (now < next_glance_) return;
  next_glance_ = now + kGlanceInterval * app().random().uniform(0.5f, 1.5f);
  float turn = app().random().uniform(-around_degrees, around_degrees);
  transform().set_rotation(post_facing_ * fl::Quat::axis_angle({0, 1, 0}, turn));
}

void EnemyBrain::idle(double now) {
  if (patrol_reach_ > 0 && move_speed > 0) return go_to(State::Patrol, now);
  look_about(now, kGlance);
}

void EnemyBrain::patrol(double now) { wander(now, patrol_reach_, kPatrolPause); }

void EnemyBrain::wander(double now, float reach, double pause) {
  if (now < pause_until_) return look_about(now, 180);
  const fl::NavMesh* mesh = level_navigation();
  if (!stop_ && mesh) stop_ = random_ground_near(post_, reach, app().random(), *mesh);
  if (!stop_) {
    pause_until_ = now + pause;
    return;
  }
  face(*stop_);
  if (ground_distance(transform().position(), *stop_) > kArrived * 0.5f && legs_.keep_going(object(), *stop_, walk_speed))
    return;
  // There: he looks about before the next place.
  post_facing_ = transform().rotation();
  next_glance_ = now;
  stop_.reset();
  pause_until_ = now + pause * app().random().uniform(0.7f, 1.3f);
}

void EnemyBrain::alerted(double now) {
  face(lead_.position);
  if (now - state_since_ < kAlertPause) return;
  go_to(move_speed > 0 ? State::Investigate : State::Idle, now);
}

void EnemyBrain::investigate(double now) {
  fl::Vec3 goal = lead_.position + side_;
  face(goal);
  if (ground_distance(transform().position(), goal) > kArrived && legs_.keep_going(object(), goal, move_speed, kStuckAfter))
    return;
  go_to(State::Search, now);
  post_ = goal;
  voice_.call(Call::Searching, transform().position() + fl::Vec3{0, eye_height, 0}, *squad_, now);
}

void EnemyBrain::search(double now) {
  if (now - state_since_ > search_time) {
    post_ = transform().position();
    post_facing_ = transform().rotation();
    patrol_reach_ = std::max(patrol_reach_, kSearchedPatrol);
    seen_by_player_ = false;  // long enough ago to be forgotten
    return go_to(State::Patrol, now);
  }
  wander(now, kSearchRadius, kSearchPause);
}

void EnemyBrain::start_fight(double now) {
  bool news = !squad_->known(now).known() || now - squad_->known(now).time > Squad::kShareDelay + 5;
  go_to(State::Engage, now);
  bursts_this_fight_ = 0;
  bursts_in_open_ = 0;
  if (news) voice_.call(Call::Contact, transform().position() + fl::Vec3{0, eye_height, 0}, *squad_, now);
}

void EnemyBrain::describe(fl::TypeBuilder<EnemyBrain>& t) {
  t.field("sight_range", &EnemyBrain::sight_range);
  t.field("view_angle", &EnemyBrain::view_angle);
  t.field("attack_range", &EnemyBrain::attack_range);
  t.field("hearing_range", &EnemyBrain::hearing_range);
  t.field("walk_speed", &EnemyBrain::walk_speed);
  t.field("move_speed", &EnemyBrain::move_speed);
  t.field("run_speed", &EnemyBrain::run_speed);
  t.field("patrol_radius", &EnemyBrain::patrol_radius);
  t.field("reaction_time", &EnemyBrain::reaction_time);
  t.field("fire_interval", &EnemyBrain::fire_interval);
  t.field("burst_rounds", &EnemyBrain::burst_rounds);
  t.field("burst_gap", &EnemyBrain::burst_gap);
  t.field("magazine", &EnemyBrain::magazine);
  t.field("reload_time", &EnemyBrain::reload_time);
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
  t.field("retreat_health", &EnemyBrain::retreat_health);
  t.field("search_time", &EnemyBrain::search_time);
  t.field("flank_after", &EnemyBrain::flank_after);
  t.field("eye_height", &EnemyBrain::eye_height);
  t.field("radius", &EnemyBrain::radius);
  t.field("fire_sound", &EnemyBrain::fire_sound);
  t.field("footsteps", &EnemyBrain::footsteps);
}
FL_REGISTER_COMPONENT(EnemyBrain)

}  // namespace fw
