// The autopilot of the demo and of end-to-end scripts: it aims at every living enemy in turn and
// shoots until none is left, every other one in the head. It plays through the weapon like a
// player would (fire rate, clip, reloads); when a wall stands in the way it steps up to the enemy.
#include "app/autopilot.h"

#include <algorithm>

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

std::string check_seconds(const std::vector<std::string>& a) {
  float s;
  return a.empty() || (parse_float(a[0], s) && s > 0) ? "" : "expected a number of seconds, got \"" + a[0] + "\"";
}

std::string autopilot_command(Application& app, const std::vector<std::string>& a) {
  float seconds = 180;
  if (!a.empty()) parse_float(a[0], seconds);
  return run_autopilot(app, seconds);
}

}  // namespace

std::string run_autopilot(Application& app, float seconds) {
  const std::string scene = app.scenes().active_scene_name();
  double give_up = app.clock().real_time() + seconds;
  int kills = 0, quiet = 0;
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
    }
    player->look_at(aim);
    auto lists = player->object().get_components_in_children<fw::WeaponList>();
    if (fw::Weapon* w = lists.empty() ? nullptr : lists.front()->current_weapon()) {
      if (w->rounds_in_clip == 0 && !w->reloading()) {
        if (!w->reload() && w->spare_ammo == 0) w->spare_ammo = w->clip_size;  // never run dry in a demo
      }
      w->fire();
    }
    bool was_alive = !target->dead();
    app.run_frame();
    if (was_alive && target->dead()) ++kills;
  }
  return std::to_string(living_enemies(app).size()) + " enemies still alive after " + std::to_string(seconds) + " s";
}

FL_SCRIPT_COMMAND(autopilot, {"autopilot", 0, 1, "autopilot [SECONDS]", check_seconds, autopilot_command})

}  // namespace fl
