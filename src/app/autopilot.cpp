// The autopilot of the demo and of end-to-end scripts: it aims at every living enemy in turn and
// shoots until none is left, every other one in the head. It plays through the weapon like a
// player would (fire rate, clip, reloads); when a wall stands in the way it steps up to the enemy.
// Perfect, it looks straight at its mark; with --human it aims like a person: it reacts to an
// enemy a moment after he comes into sight, turns at a limited rate, and its aim wanders.
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/script_runner.h"
#include "engine/app/application.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/body_part.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"

namespace fl {

namespace {

constexpr float kCloseIn = 6;          // metres from an enemy the autopilot steps to when it cannot see him
constexpr int kQuietFrames = 90;       // frames with no living enemy before the fight counts as over
constexpr float kDegrees = 3.14159265f / 180;

// The limits of a person at the mouse.
struct HumanAim {
  float reaction = 0.25f;   // seconds from an enemy coming into sight to the first turn towards him
  float turn_rate = 270;    // degrees per second
  float aim_error = 0.8f;   // degrees off the mark, drawn anew for every shot
  float on_target = 1.5f;   // fires once the view is this close to where it means to aim
};

// `from` turned towards `to` (both unit vectors) by at most `degrees`.
Vec3 turn_towards(const Vec3& from, const Vec3& to, float degrees) {
  float angle = std::acos(std::clamp(dot(from, to), -1.0f, 1.0f));
  float most = degrees * kDegrees;
  if (angle <= most || angle < 1e-5f) return to;
  float t = most / angle, s = std::sin(angle);
  return (from * (std::sin((1 - t) * angle) / s) + to * (std::sin(t * angle) / s)).normalized();
}

float degrees_between(const Vec3& a, const Vec3& b) {
  return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) / kDegrees;
}

std::vector<fw::EnemyHealth*> living_enemies(Application& app) {
  std::vector<fw::EnemyHealth*> out;
  for (fw::EnemyHealth& e : app.scenes().live<fw::EnemyHealth>())
    if (!e.dead() && !e.object().is_destroyed()) out.push_back(&e);
  return out;
}

// The head of an enemy when `head` is asked and he has one, else a body part, else the enemy.
Vec3 aim_at(fw::EnemyHealth& enemy, bool head) {
  auto parts = enemy.object().get_components_in_children<fw::BodyPart>();
  auto pick = std::find_if(parts.begin(), parts.end(), [&](fw::BodyPart* p) { return p->is_head() == head; });
  if (pick == parts.end()) pick = parts.begin();
  SceneObject& o = pick == parts.end() ? enemy.object() : (*pick)->object();
  auto* c = o.get_component<Collider>();
  return c ? c->world_center() : o.transform.position();
}

bool in_sight(Application& app, fw::PlayerController& player, fw::EnemyHealth& enemy, const Vec3& aim) {
  Vec3 eye = player.eye_position();
  auto hit = app.physics().raycast(eye, (aim - eye).normalized(), distance(eye, aim) + 1, default_raycast_layers(),
                                   &player.object());
  if (!hit) return false;
  for (SceneObject* o = &hit->collider->object(); o; o = o->parent())
    if (o == &enemy.object()) return true;
  return false;
}

// A shot's worth of aim error: a point off `aim` by a random angle seen from `eye`.
Vec3 wander(Random& random, const Vec3& eye, const Vec3& aim, float degrees) {
  float range = distance(eye, aim);
  Vec3 off{random.gaussian(), random.gaussian(), random.gaussian()};
  return aim + off * (range * std::tan(degrees * kDegrees) / 1.7320508f);  // three axes share the deviation
}

std::string check_autopilot(const std::vector<std::string>& a) {
  bool human = !a.empty() && a[0] == "--human";
  if (a.size() == (human ? 1u : 0u)) return "";
  if (a.size() == 2 && !human) return "expected --human before the seconds, got \"" + a[0] + "\"";
  float s;
  return parse_float(a.back(), s) && s > 0 ? "" : "expected a number of seconds, got \"" + a.back() + "\"";
}

std::string autopilot_command(Application& app, const std::vector<std::string>& a) {
  bool human = !a.empty() && a[0] == "--human";
  float seconds = 180;
  if (a.size() > (human ? 1u : 0u)) parse_float(a.back(), seconds);
  return run_autopilot(app, seconds, human);
}

}  // namespace

std::string run_autopilot(Application& app, float seconds, bool human) {
  const HumanAim limits;
  const std::string scene = app.scenes().active_scene_name();
  double give_up = app.clock().real_time() + seconds;
  int kills = 0, quiet = 0;
  fw::EnemyHealth* last_target = nullptr;
  float in_sight_for = 0;
  Vec3 error{};  // of the next shot, from the aim point
  while (app.clock().real_time() < give_up) {
    if (app.quit_requested()) return "";  // the window closed, or the timedemo's time is up
    if (app.scenes().active_scene_name() != scene || app.scenes().load_pending()) return "";
    auto* player = fw::PlayerController::current();
    if (!player || player->dead()) return "";  // the mission ends by itself
    auto enemies = living_enemies(app);
    if (enemies.empty()) {
      if (++quiet >= kQuietFrames) return "";
      app.run_frame();
      continue;
    }
    quiet = 0;
    Vec3 me = player->object().transform.position();
    auto* target = *std::min_element(enemies.begin(), enemies.end(), [&](auto* x, auto* y) {
      return distance(x->object().transform.position(), me) < distance(y->object().transform.position(), me);
    });
    Vec3 aim = aim_at(*target, kills % 2 == 0);
    if (!in_sight(app, *player, *target, aim)) {
      Vec3 there = target->object().transform.position();
      Vec3 away = Vec3{me.x - there.x, 0, me.z - there.z}.normalized();
      if (away.length() < 0.5f) away = {0, 0, -1};
      player->teleport(there + away * kCloseIn);
      in_sight_for = 0;
    }
    if (target != last_target) {
      in_sight_for = 0;
      if (human) error = wander(app.random(), player->eye_position(), aim, limits.aim_error) - aim;
    }
    last_target = target;
    bool fire = true;
    if (human) {
      in_sight_for += static_cast<float>(app.clock().frame_time());
      Vec3 eye = player->eye_position();
      Vec3 view = player->camera ? player->camera->transform.forward() : player->object().transform.forward();
      Vec3 mark = aim + error;
      Vec3 next = in_sight_for < limits.reaction
                      ? view
                      : turn_towards(view, (mark - eye).normalized(),
                                     limits.turn_rate * static_cast<float>(app.clock().frame_time()));
      player->look_at(eye + next * 10);
      fire = in_sight_for >= limits.reaction && degrees_between(next, mark - eye) <= limits.on_target;
    } else {
      player->look_at(aim);
    }
    auto lists = player->object().get_components_in_children<fw::WeaponList>();
    if (fw::Weapon* w = lists.empty() ? nullptr : lists.front()->current_weapon(); w && fire) {
      if (w->rounds_in_clip == 0 && !w->reloading()) {
        if (!w->reload() && w->spare_ammo == 0) w->spare_ammo = w->clip_size;  // never run dry in a demo
      }
      if (w->fire() && human) error = wander(app.random(), player->eye_position(), aim, limits.aim_error) - aim;
    }
    bool was_alive = !target->dead();
    app.run_frame();
    if (was_alive && target->dead()) ++kills;
  }
  return std::to_string(living_enemies(app).size()) + " enemies still alive after " + std::to_string(seconds) + " s";
}

FL_SCRIPT_COMMAND(autopilot, {"autopilot", 0, 2, "autopilot [--human] [SECONDS]", check_autopilot, autopilot_command})

}  // namespace fl
