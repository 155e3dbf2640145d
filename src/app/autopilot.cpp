// The autopilot of the demo and of end-to-end scripts: it aims at every living enemy in turn and
// shoots until none is left, every other one in the head. It plays through the weapon like a
// player would (fire rate, clip, reloads); when a wall stands in the way it steps to a spot that
// sees the enemy.
// Perfect, it looks straight at its mark; with --human it aims like a person: it reacts to an
// enemy a moment after he comes into sight, turns at a limited rate, and its aim wanders.
// With the soldiers down it plays what the level still asks for: bombs to plant, drums to blow up,
// a bomb to defuse, a hostage or a pilot to reach. It moves by stepping straight to where it goes.
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/script_runner.h"
#include "app/sight_spots.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/body_part.h"
#include "framework/enemy_health.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "game/mission/level_handling.h"
#include "game/objects/diffuse_bomb.h"
#include "game/objects/explosive_object.h"
#include "game/objects/hostage_save.h"
#include "game/objects/player_enter.h"
#include "game/objects/soldier_enter.h"

namespace fl {

namespace {

using n_level_handeling::level_handeling;

constexpr float kCloseIn = 12;    // metres from an enemy it steps to when it cannot see him: not point-blank
constexpr float kDrumRange = 10;  // metres from a drum it shoots from, outside the blast
constexpr float kAtSpot = 0.5f;   // metres from a spot that count as standing on it
constexpr double kZoneRetry = 3;  // seconds in a zone that did nothing before stepping out and in again
constexpr float kStrafeLeg = 1;   // seconds of a strafe to one side, give or take 40 %
constexpr int kQuietFrames = 90;  // frames with nothing to do before the fight counts as over

// The limits of a person at the mouse.
struct HumanAim {
  float reaction = 0.25f;  // seconds from an enemy coming into sight to the first turn towards him
  float turn_rate = 270;   // degrees per second
  float aim_error = 0.8f;  // degrees off the mark, drawn anew for every shot
  float on_target = 1.5f;  // fires once the view is this close to where it means to aim
};

// `from` turned towards `to` (both unit vectors) by at most `degrees`.
Vec3 turn_towards(const Vec3& from, const Vec3& to, float degrees) {
  float angle = std::acos(std::clamp(dot(from, to), -1.0f, 1.0f));
  float most = degrees * kDegToRad;
  if (angle <= most || angle < 1e-5f) return to;
  float t = most / angle, s = std::sin(angle);
  return (from * (std::sin((1 - t) * angle) / s) + to * (std::sin(t * angle) / s)).normalized();
}

float degrees_between(const Vec3& a, const Vec3& b) {
  return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) / kDegToRad;
}

float ground_distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vec3 center_of(const SceneObject& o) {
  auto* c = o.get_component<Collider>();
  return c ? c->world_center() : o.transform.position();
}

std::vector<fw::EnemyHealth*> living_enemies(Application& app) {
  std::vector<fw::EnemyHealth*> out;
  for (fw::EnemyHealth& e : app.scenes().live<fw::EnemyHealth>())
    if (!e.dead() && !e.object().is_destroyed()) out.push_back(&e);
  return out;
}

// The enemy to shoot first: the one nearest the zone he must not reach, if the level has one,
// else the one nearest the player.
fw::EnemyHealth* first_target(Application& app, const std::vector<fw::EnemyHealth*>& enemies, const Vec3& me) {
  Vec3 from = me;
  for (soldier_enter& zone : app.scenes().live<soldier_enter>()) from = zone.object().transform.position();
  return *std::min_element(enemies.begin(), enemies.end(), [&](auto* x, auto* y) {
    return distance(x->object().transform.position(), from) < distance(y->object().transform.position(), from);
  });
}

// The head of an enemy when `head` is asked and he has one, else a body part, else the enemy.
Vec3 aim_at(fw::EnemyHealth& enemy, bool head) {
  auto parts = enemy.object().get_components_in_children<fw::BodyPart>();
  auto pick = std::find_if(parts.begin(), parts.end(), [&](fw::BodyPart* p) { return p->is_head() == head; });
  if (pick == parts.end()) pick = parts.begin();
  return center_of(pick == parts.end() ? enemy.object() : (*pick)->object());
}

// A shot's worth of aim error: a point off `aim` by a random angle seen from `eye`.
Vec3 wander(Random& random, const Vec3& eye, const Vec3& aim, float degrees) {
  float range = distance(eye, aim);
  Vec3 off{random.gaussian(), random.gaussian(), random.gaussian()};
  return aim + off * (range * std::tan(degrees * kDegToRad) / 1.7320508f);  // three axes share the deviation
}

// Fires the current weapon as a player would, reloading an empty clip; true when a shot left.
bool pull_trigger(fw::PlayerController& player) {
  auto lists = player.object().get_components_in_children<fw::WeaponList>();
  fw::Weapon* w = lists.empty() ? nullptr : lists.front()->current_weapon();
  if (!w) return false;
  if (w->rounds_in_clip == 0 && !w->reloading()) {
    if (!w->reload() && w->spare_ammo == 0) w->spare_ammo = w->clip_size;  // never run dry in a demo
  }
  return w->fire();
}

// Turns the view to a mark and fires when on it: at once when perfect; with --human like a person.
class Aim {
 public:
  Aim(Random& random, bool human) : random_(random), human_(human) {}

  // One frame of aiming at `aim` on `mark`; a new mark, or one just found again, costs a reaction.
  void at(Application& app, fw::PlayerController& player, const SceneObject& mark, const Vec3& aim) {
    Vec3 eye = player.eye_position();
    if (&mark != mark_) {
      mark_ = &mark;
      in_sight_for_ = 0;
      error_ = human_ ? wander(random_, eye, aim, limits_.aim_error) - aim : Vec3{};
    }
    bool fire = true;
    if (human_) {
      float dt = static_cast<float>(app.clock().frame_time());
      in_sight_for_ += dt;
      Vec3 view = player.camera ? player.camera->transform.forward() : player.object().transform.forward();
      Vec3 wanted = aim + error_;
      Vec3 next = in_sight_for_ < limits_.reaction
                      ? view
                      : turn_towards(view, (wanted - eye).normalized(), limits_.turn_rate * dt);
      player.look_at(eye + next * 10);
      fire = in_sight_for_ >= limits_.reaction && degrees_between(next, wanted - eye) <= limits_.on_target;
    } else {
      player.look_at(aim);
    }
    if (fire && pull_trigger(player) && human_) error_ = wander(random_, eye, aim, limits_.aim_error) - aim;
  }
  void lost_sight() { in_sight_for_ = 0; }

 private:
  Random& random_;
  bool human_;
  HumanAim limits_;
  const SceneObject* mark_ = nullptr;
  float in_sight_for_ = 0;
  Vec3 error_{};  // of the next shot, from the aim point
};

// A person fights on the move: with --human the autopilot holds a strafe key while it fights,
// to one side and then the other every second or so (sooner when a wall stops it). Lets go of
// both keys when it stops fighting and when it is done.
class Strafe {
 public:
  Strafe(Application& app, bool on) : app_(app), on_(on) {}
  ~Strafe() { stop(); }
  Strafe(const Strafe&) = delete;
  Strafe& operator=(const Strafe&) = delete;

  void step(fw::PlayerController& player) {
    if (!on_) return;
    double now = app_.clock().game_time();
    Vec3 at = player.object().transform.position();
    bool stuck = held_ && ground_distance(at, last_) < 1e-3f;
    last_ = at;
    if (held_ && now < switch_at_ && !stuck) return;
    right_ = held_ ? !right_ : app_.random().chance(0.5f);
    switch_at_ = now + app_.random().uniform(kStrafeLeg * 0.6f, kStrafeLeg * 1.4f);
    app_.input().set_key(Key::D, right_);
    app_.input().set_key(Key::A, !right_);
    held_ = true;
  }
  void stop() {
    if (!held_) return;
    app_.input().set_key(Key::A, false);
    app_.input().set_key(Key::D, false);
    held_ = false;
  }

 private:
  Application& app_;
  bool on_;
  bool held_ = false, right_ = false;
  double switch_at_ = 0;
  Vec3 last_{};
};

// What the level asks for once its soldiers are down, one frame at a time.
class Objective {
 public:
  // Plays one frame of it; false when there is nothing (left) for the autopilot to do.
  bool play(Application& app, fw::PlayerController& player, Aim& aim) {
    return plant_bombs(app, player) || wait_for_squad(player) || blow_up_explosives(app, player, aim) ||
           stand_in_zones(app, player) || reach_character(app, player);
  }

 private:
  // The stay in a bomb spot is counted per physics step: standing on it plants the bomb.
  bool plant_bombs(Application& app, fw::PlayerController& player) {
    for (CapsuleCollider& spot : app.scenes().live<CapsuleCollider>())
      if (spot.is_trigger && spot.object().tag == "tank_bomb") {
        go_to(player, spot.object().transform.position());
        return true;
      }
    return false;
  }

  // Both bombs planted: the cinematic plays, then a squad comes out to fight.
  static bool wait_for_squad(fw::PlayerController& player) {
    auto* bombs = player.object().get_component<player_enter>();
    return bombs && bombs->counter >= 2 && bombs->m1liSolder && !bombs->m1liSolder->active_self();
  }

  // Drums and fuel tanks the level counts: each shot from a spot that sees it, outside its blast.
  bool blow_up_explosives(Application& app, fw::PlayerController& player, Aim& aim) {
    if (level_handeling::i_totDrum <= 0) return false;
    bool any = false;
    ExplosiveObject* nearest = nullptr;
    Vec3 me = player.object().transform.position();
    for (ExplosiveObject& e : app.scenes().live<ExplosiveObject>()) {
      any = true;
      if (e.detonated) continue;
      if (!nearest || ground_distance(e.object().transform.position(), me) <
                          ground_distance(nearest->object().transform.position(), me))
        nearest = &e;
    }
    if (!nearest) return any;  // the last blasts are still going off
    if (nearest != drum_) {
      drum_ = nearest;
      auto clear_of_blasts = [&](const Vec3& spot) {
        for (ExplosiveObject& e : app.scenes().live<ExplosiveObject>())
          if (distance(e.object().transform.position(), spot) <= e.radius + 1) return false;
        return true;
      };
      Vec3 mark = center_of(nearest->object());
      player.teleport(spot_seeing(app, player, nearest->object(), mark, kDrumRange, clear_of_blasts));
      aim.lost_sight();
    }
    aim.at(app, player, nearest->object(), center_of(nearest->object()));
    return true;
  }

  // A bomb to defuse is stood over until the bar fills; a hostage's zone counts the walk in, so a
  // walk in that did nothing (he was already there) is made again.
  bool stand_in_zones(Application& app, fw::PlayerController& player) {
    for (diffuse_bomb& bomb : app.scenes().live<diffuse_bomb>()) {
      go_to(player, bomb.object().transform.position());
      return true;
    }
    for (hostage_save& hostage : app.scenes().live<hostage_save>()) {
      Vec3 zone = hostage.object().transform.position();
      double now = app.clock().game_time();
      if (ground_distance(player.object().transform.position(), zone) > kAtSpot) {
        player.teleport(zone);
        arrived_ = now;
      } else if (now - arrived_ > kZoneRetry) {
        player.teleport(zone + Vec3{static_cast<const Vec3&>(hostage.object().transform.local_scale).x + 2, 0, 0});
      }
      return true;
    }
    return false;
  }

  // A character to reach walks on: the autopilot keeps up with him.
  static bool reach_character(Application& app, fw::PlayerController& player) {
    for (CapsuleCollider& c : app.scenes().live<CapsuleCollider>())
      if (c.is_trigger && c.object().tag == "char_save") {
        go_to(player, c.object().transform.position());
        return true;
      }
    return false;
  }

  static void go_to(fw::PlayerController& player, const Vec3& spot) {
    if (ground_distance(player.object().transform.position(), spot) > kAtSpot) player.teleport(spot);
  }

  const ExplosiveObject* drum_ = nullptr;
  double arrived_ = 0;
};

std::string check_autopilot(const std::vector<std::string>& a) {
  std::size_t flags = 0;
  bool seen_human = false, seen_fight = false;
  for (; flags < a.size() && a[flags].starts_with("--"); ++flags) {
    bool& seen = a[flags] == "--human" ? seen_human : seen_fight;
    if ((a[flags] != "--human" && a[flags] != "--fight") || seen)
      return "expected --human or --fight once each, got \"" + a[flags] + "\"";
    seen = true;
  }
  if (flags == a.size()) return "";
  if (flags + 1 < a.size()) return "expected --human and --fight before the seconds, got \"" + a[flags] + "\"";
  float s;
  return parse_float(a.back(), s) && s > 0 ? "" : "expected a number of seconds, got \"" + a.back() + "\"";
}

std::string autopilot_command(Application& app, const std::vector<std::string>& a) {
  AutopilotOptions options;
  for (const std::string& arg : a) {
    if (arg == "--human")
      options.human = true;
    else if (arg == "--fight")
      options.fight_only = true;
    else
      parse_float(arg, options.seconds);
  }
  return run_autopilot(app, options);
}

}  // namespace

std::string run_autopilot(Application& app, const AutopilotOptions& options) {
  const std::string scene = app.scenes().active_scene_name();
  double give_up = app.clock().real_time() + options.seconds;
  int kills = 0, quiet = 0;
  Aim aim(app.random(), options.human);
  Strafe strafe(app, options.human);
  Objective objective;
  while (app.clock().real_time() < give_up) {
    if (app.quit_requested()) return "";  // the window closed, or the timedemo's time is up
    if (app.scenes().active_scene_name() != scene || app.scenes().load_pending()) return "";
    auto* player = fw::PlayerController::current();
    if (!player || player->dead()) return "";  // the mission ends by itself
    auto enemies = living_enemies(app);
    if (enemies.empty()) {
      strafe.stop();
      if (options.fight_only || !objective.play(app, *player, aim)) {
        if (++quiet >= kQuietFrames) return "";
      } else {
        quiet = 0;
      }
      app.run_frame();
      continue;
    }
    quiet = 0;
    Vec3 me = player->object().transform.position();
    fw::EnemyHealth* target = first_target(app, enemies, me);
    Vec3 mark = aim_at(*target, kills % 2 == 0);
    if (!in_sight(app, player->eye_position(), target->object(), mark, &player->object())) {
      player->teleport(spot_seeing(app, *player, target->object(), mark, kCloseIn));
      aim.lost_sight();
      strafe.stop();
    } else {
      strafe.step(*player);
    }
    bool was_alive = !target->dead();  // before the shot: the shot that kills lands at once
    aim.at(app, *player, target->object(), mark);
    app.run_frame();
    if (was_alive && target->dead()) ++kills;
  }
  return std::to_string(living_enemies(app).size()) + " enemies still alive after " + std::to_string(options.seconds) +
         " s";
}

FL_SCRIPT_COMMAND(autopilot,
                  {"autopilot", 0, 3, "autopilot [--human] [--fight] [SECONDS]", check_autopilot, autopilot_command})

}  // namespace fl
