// Script commands that play the shooter: place and aim the player, shoot (also at a soldier
// wherever he has gone), reload, hold keys, and check where things are and how much health they
// have.
#include <fmt/format.h>

#include <cmath>

#include "app/script_runner.h"
#include "app/sight_spots.h"
#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"

namespace fl {

namespace {

using Args = std::vector<std::string>;

constexpr double kMaxWaitForWeapon = 5.0;  // seconds a shot or a reload may wait for the weapon

// What the last look-at named: the view keeps following it while `fire` shoots, as a player tracks
// a soldier who steps aside. A move-to lets go of it.
std::string g_looked_at;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string no_check(const Args&) { return ""; }

fw::PlayerController* player_or(std::string& error) {
  auto* p = fw::PlayerController::current();
  if (!p) error = "there is no player in the scene";
  return p;
}

// Held through a reference: the frames a command runs may take the weapon away (the player dies).
Ref<fw::Weapon> weapon_in_hand(std::string& error) {
  fw::PlayerController* player = player_or(error);
  if (!player) return nullptr;
  auto lists = player->object().get_components_in_children<fw::WeaponList>();
  fw::Weapon* w = lists.empty() ? nullptr : lists.front()->current_weapon();
  if (!w) error = "the player holds no weapon";
  return w ? Ref<fw::Weapon>(&w->object(), w) : nullptr;
}

constexpr const char* kWeaponGone = "the weapon went away meanwhile (did the player die?)";

// Where to aim at an object: the middle of its first collider, else its position.
Vec3 aim_point(SceneObject& o) {
  if (auto* c = o.get_component<Collider>()) return c->world_center();
  return o.transform.position();
}

std::string check_vec3_or_path(const Args& a) {
  float v[3];
  if (a[0].find(',') != std::string::npos && !parse_vec3(a[0], v))
    return "expected X,Y,Z or an object path, got " + quoted(a[0]);
  return "";
}

std::string move_to(Application& app, const Args& a) {
  std::string error;
  fw::PlayerController* player = player_or(error);
  if (!player) return error;
  g_looked_at.clear();
  float v[3];
  if (parse_vec3(a[0], v)) {
    player->teleport({v[0], v[1], v[2]});
    return "";
  }
  SceneObject* o = app.scenes().find_path(a[0], true);
  if (!o) return "no object " + quoted(a[0]);
  player->teleport(o->transform.position());
  return "";
}

std::string look_at(Application& app, const Args& a) {
  std::string error;
  fw::PlayerController* player = player_or(error);
  if (!player) return error;
  g_looked_at.clear();
  float v[3];
  if (parse_vec3(a[0], v)) {  // a point: the view of a place, for pictures
    player->look_at({v[0], v[1], v[2]});
    return "";
  }
  SceneObject* o = app.scenes().find_path(a[0], true);
  if (!o) return "no object " + quoted(a[0]);
  player->look_at(aim_point(*o));
  g_looked_at = a[0];
  return "";
}

// Turns the view about the upright axis by DEGREES (to the right when above 0), as the mouse does.
std::string turn(Application&, const Args& a) {
  std::string error;
  fw::PlayerController* player = player_or(error);
  if (!player) return error;
  g_looked_at.clear();
  float degrees = 0;
  parse_float(a[0], degrees);
  Vec3 forward = player->camera ? player->camera->transform.forward() : player->transform().forward();
  player->look_at(player->eye_position() + Quat::axis_angle({0, 1, 0}, degrees).rotate(forward) * 10);
  return "";
}

std::string check_degrees(const Args& a) {
  float degrees;
  return parse_float(a[0], degrees) ? "" : "expected degrees, got " + quoted(a[0]);
}

void keep_looking(Application& app) {
  auto* player = fw::PlayerController::current();
  SceneObject* o = g_looked_at.empty() ? nullptr : app.scenes().find_path(g_looked_at, true);
  if (player && o) player->look_at(aim_point(*o));
}

std::string check_count(const Args& a) {
  int n;
  if (a.empty() || (parse_int(a[0], n) && n > 0)) return "";
  return "expected a number of shots, got " + quoted(a[0]);
}

// Each shot waits (in frames of game time) until the weapon may fire, then one frame follows it.
std::string fire(Application& app, const Args& a) {
  int shots = 1;
  if (!a.empty()) parse_int(a[0], shots);
  for (int i = 0; i < shots; ++i) {
    std::string error;
    Ref<fw::Weapon> w = weapon_in_hand(error);
    if (!w) return error;
    double give_up = app.clock().real_time() + kMaxWaitForWeapon;
    keep_looking(app);
    while (!w->fire()) {
      if (app.clock().real_time() >= give_up)
        return "shot " + std::to_string(i + 1) + " of " + std::to_string(shots) + ": the weapon did not fire (clip " +
               std::to_string(w->rounds_in_clip) + ", spare " + std::to_string(w->spare_ammo) + ")";
      app.run_frame();
      if (!w) return "shot " + std::to_string(i + 1) + " of " + std::to_string(shots) + ": " + kWeaponGone;
      keep_looking(app);
    }
    app.run_frame();
  }
  return "";
}

// The enemy a part belongs to, if any.
fw::EnemyHealth* enemy_of(SceneObject& part) {
  for (SceneObject* o = &part; o; o = o->parent())
    if (auto* e = o->get_component<fw::EnemyHealth>()) return e;
  return nullptr;
}

// Shoots at PATH wherever it has gone, as a perfect player: in the frame of each shot, if it is
// out of sight or farther than a head shot counts, the player first steps to a spot that sees it
// from nearer (as the autopilot does), and fires once it is in sight. Up to N shots, or until its
// enemy is dead.
std::string hunt(Application& app, const Args& a) {
  constexpr float kHuntRange = 10;  // metres from the mark the player steps to
  int shots = 1;
  if (a.size() > 1) parse_int(a[1], shots);
  g_looked_at.clear();
  for (int i = 0; i < shots; ++i) {
    std::string error;
    Ref<fw::Weapon> w = weapon_in_hand(error);
    if (!w) return error;
    double give_up = app.clock().real_time() + kMaxWaitForWeapon;
    for (;;) {
      fw::PlayerController* player = player_or(error);
      if (!player) return error;
      SceneObject* mark = app.scenes().find_path(a[0], true);
      if (!mark) return "no object " + quoted(a[0]);
      if (auto* enemy = enemy_of(*mark); enemy && enemy->dead()) return "";
      Vec3 aim = aim_point(*mark);
      auto seen = [&] { return in_sight(app, player->eye_position(), *mark, aim, &player->object()); };
      if (distance(player->eye_position(), aim) > kHuntRange + 1 || !seen())
        player->teleport(spot_seeing(app, *player, *mark, aim, kHuntRange));
      player->look_at(aim);
      // Where no spot sees him (he is behind cover) the player waits for him to show.
      if (seen() && w->fire()) break;
      if (app.clock().real_time() >= give_up)
        return fmt::format("shot {} of {}: no shot at him (clip {}, spare {})", i + 1, shots, w->rounds_in_clip,
                           w->spare_ammo);
      app.run_frame();
      if (!w) return fmt::format("shot {} of {}: {}", i + 1, shots, kWeaponGone);
    }
    app.run_frame();
  }
  return "";
}

std::string check_path_and_count(const Args& a) { return check_count(Args(a.begin() + 1, a.end())); }

std::string reload(Application& app, const Args&) {
  std::string error;
  Ref<fw::Weapon> w = weapon_in_hand(error);
  if (!w) return error;
  if (!w->reloading() && !w->reload())  // one started by itself counts
    return "the weapon cannot reload (clip " + std::to_string(w->rounds_in_clip) + " of " +
           std::to_string(w->clip_size) + ", spare " + std::to_string(w->spare_ammo) + ")";
  double give_up = app.clock().real_time() + kMaxWaitForWeapon;
  while (w && w->reloading() && app.clock().real_time() < give_up) app.run_frame();
  if (!w) return kWeaponGone;
  return w->reloading() ? "the reload did not finish" : "";
}

std::string check_hold(const Args& a) {
  if (!key_from_name(a[0])) return "no key named " + quoted(a[0]);
  return check_seconds(a[1]);
}

std::string hold(Application& app, const Args& a) {
  Key key = *key_from_name(a[0]);
  float seconds = 0;
  parse_float(a[1], seconds);
  app.input().set_key(key, true);
  app.run_for(seconds);
  app.input().set_key(key, false);
  return "";
}

std::string check_near(const Args& a) {
  float v[3], t;
  if (!parse_vec3(a[1], v)) return "expected X,Y,Z, got " + quoted(a[1]);
  return parse_float(a[2], t) && t >= 0 ? "" : "expected a tolerance, got " + quoted(a[2]);
}

std::string expect_near(Application& app, const Args& a) {
  SceneObject* o = app.scenes().find_path(a[0], true);
  if (!o) return "no object " + quoted(a[0]);
  float v[3], tolerance = 0;
  parse_vec3(a[1], v);
  parse_float(a[2], tolerance);
  Vec3 at = o->transform.position();
  float off = distance(at, {v[0], v[1], v[2]});
  if (off <= tolerance) return "";
  return fmt::format("\"{}\" is at {:g},{:g},{:g}, {:g} away", a[0], at.x, at.y, at.z, off);
}

// VALUE is a number (equal within 0.01), or "<N", ">N" for below or above.
struct HpExpectation {
  char relation = '=';
  float value = 0;
};

bool parse_hp(const std::string& text, HpExpectation& out) {
  out.relation = !text.empty() && (text[0] == '<' || text[0] == '>') ? text[0] : '=';
  return parse_float(out.relation == '=' ? text : text.substr(1), out.value);
}

std::string check_hp(const Args& a) {
  HpExpectation e;
  return parse_hp(a[1], e) ? "" : "expected a number, <number or >number, got " + quoted(a[1]);
}

// The hit points of the player or enemy at `path`, or why there are none.
std::string hit_points_of(Application& app, const std::string& path, float& hp) {
  SceneObject* o = app.scenes().find_path(path, true);
  if (!o) return "no object " + quoted(path);
  if (auto* p = o->get_component<fw::PlayerController>())
    hp = p->hit_points;
  else if (auto* e = o->get_component<fw::EnemyHealth>())
    hp = e->hit_points;
  else
    return quoted(path) + " has neither PlayerController nor EnemyHealth";
  return "";
}

std::string show_hp(Application& app, const Args& a) {
  float hp;
  std::string why = hit_points_of(app, a[0], hp);
  if (why.empty()) log().write(fmt::format("-- {}: {:g} hit points", a[0], hp));
  return why;
}

std::string expect_hp(Application& app, const Args& a) {
  float hp;
  if (std::string why = hit_points_of(app, a[0], hp); !why.empty()) return why;
  HpExpectation e;
  parse_hp(a[1], e);
  bool held = e.relation == '<' ? hp < e.value : e.relation == '>' ? hp > e.value : std::abs(hp - e.value) <= 0.01f;
  return held ? "" : fmt::format("\"{}\" has {:g} hit points", a[0], hp);
}

}  // namespace

FL_CLASS_RESET(ScriptAim) { g_looked_at.clear(); }

FL_SCRIPT_COMMAND(move_to, {"move-to", 1, 1, "move-to PATH|X,Y,Z", check_vec3_or_path, move_to})
FL_SCRIPT_COMMAND(look_at, {"look-at", 1, 1, "look-at PATH|X,Y,Z", check_vec3_or_path, look_at})
FL_SCRIPT_COMMAND(turn, {"turn", 1, 1, "turn DEGREES", check_degrees, turn})
FL_SCRIPT_COMMAND(fire, {"fire", 0, 1, "fire [N]", check_count, fire})
FL_SCRIPT_COMMAND(hunt, {"hunt", 1, 2, "hunt PATH [N]", check_path_and_count, hunt})
FL_SCRIPT_COMMAND(reload, {"reload", 0, 0, "reload", no_check, reload})
FL_SCRIPT_COMMAND(hold, {"hold", 2, 2, "hold KEY SECONDS", check_hold, hold})
FL_SCRIPT_COMMAND(expect_near, {"expect-near", 3, 3, "expect-near PATH X,Y,Z TOLERANCE", check_near, expect_near})
FL_SCRIPT_COMMAND(show_hp, {"show-hp", 1, 1, "show-hp PATH", no_check, show_hp})
FL_SCRIPT_COMMAND(expect_hp, {"expect-hp", 2, 2, "expect-hp PATH VALUE|<VALUE|>VALUE", check_hp, expect_hp})

}  // namespace fl
