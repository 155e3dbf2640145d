#include "app/playtest/senses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/playtest/ground.h"
#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/widgets.h"
#include "framework/body_part.h"
#include "framework/combat_hud.h"
#include "framework/enemy_health.h"
#include "framework/minimap.h"
#include "framework/player_controller.h"
#include "framework/visibility.h"
#include "game/mission/play_ui.h"
#include "game/objects/diffuse_bomb.h"
#include "game/objects/explosive_object.h"
#include "game/objects/hostage_save.h"

namespace fl::playtest {

namespace {

constexpr float kObjectiveSight = 60;  // metres within which it makes out a drum or a spot by day
// Quieter than this share of full volume, a sound is lost under the player's own steps and shots
// and the music.
constexpr float kFaintest = 0.02f;
// Sounds this close to the player's feet or eyes are his own.
constexpr float kOwnSound = 2.5f;
constexpr float kSameSoldier = 4;    // metres within which a sound or blip is taken for one soldier
constexpr float kBlipError = 0.7f;   // metres a blip's place is misread by: about a pixel of the map
constexpr float kSameBlip = 6;       // metres within which two looks at the map show the same place
constexpr float kHitGuess = 15;      // metres the arrow's shooter is guessed to be
constexpr float kSoundDistanceError = 0.3f;  // share a sound's distance is misjudged by

// The soldier-red of the minimap: red, with little green or blue in it.
bool soldier_colour(const Color& c) { return c.r > 0.7f && c.g < 0.25f && c.b < 0.2f; }

// The green of an ammunition crate's blip.
bool crate_colour(const Color& c) { return c.g > 0.7f && c.r < 0.5f && c.b < 0.5f; }

// "12 / 60" into its two numbers.
bool read_pair(const std::string& text, int& a, int& b) { return std::sscanf(text.c_str(), "%d / %d", &a, &b) == 2; }

bool read_number(const std::string& text, int& n) { return std::sscanf(text.c_str(), "%d", &n) == 1; }

const Text* text_named(Application& app, const char* name) {
  SceneObject* o = app.scenes().find(name);
  return o && o->active_in_hierarchy() ? o->get_component<Text>() : nullptr;
}

// The parts of a soldier the eyes look for, best to aim at first: the chest (or, with
// `head_first`, the head), then the other, then the hips.
std::vector<Vec3> parts_of(const fw::EnemyHealth& soldier, bool head_first) {
  Vec3 body = soldier.object().transform.position() + Vec3{0, 1, 0}, head = body + Vec3{0, 0.65f, 0};
  for (fw::BodyPart* part : soldier.object().get_components_in_children<fw::BodyPart>())
    if (auto* c = part->object().get_component<Collider>()) (part->is_head() ? head : body) = c->world_center();
  Vec3 chest = (body + head) * 0.5f;
  if (head_first) return {head, chest, body};
  return {chest, head, body};
}

}  // namespace

View view_of(const fw::PlayerController& player) {
  View v;
  v.eye = player.eye_position();
  const SceneObject* eye = player.camera ? player.camera.get() : &player.object();
  v.rotation = eye->transform.rotation();
  if (auto* camera = eye->get_component<Camera>()) v.vertical_fov = camera->field_of_view * camera->zoom;
  return v;
}

float half_width_of_view(const View& view) {
  return std::atan(std::tan(view.vertical_fov * 0.5f * kDegToRad) * view.aspect) / kDegToRad;
}

bool sees(Application& app, const View& view, const Vec3& point, float range, const SceneObject* mark,
          const SceneObject* player) {
  Vec3 to = point - view.eye;
  float d = to.length();
  if (d > range || d < 1e-3f) return false;
  Quat r = view.rotation;
  Vec3 local = Quat{r.w, -r.x, -r.y, -r.z}.rotate(to);
  if (local.z <= 0) return false;
  float half_v = view.vertical_fov * 0.5f * kDegToRad, half_h = half_width_of_view(view) * kDegToRad;
  if (std::abs(std::atan2(local.x, local.z)) > half_h || std::abs(std::atan2(local.y, local.z)) > half_v)
    return false;
  return in_line_of_sight(app, view.eye, point, mark, player);
}

bool in_line_of_sight(Application& app, const Vec3& eye, const Vec3& point, const SceneObject* mark,
                      const SceneObject* player) {
  Vec3 to = point - eye;
  float d = to.length();
  if (d < 1e-3f) return true;
  auto hit = app.physics().raycast(eye, to / d, mark ? d + 0.5f : d, default_raycast_layers(), player);
  if (mark) return hit && hit->collider->object().is_within(*mark);
  return !hit || hit->distance >= d - 0.3f;
}

Senses::Senses(Application& app, const Skill& skill, uint64_t seed) : app_(app), skill_(skill), random_(seed) {
  observer_ = app_.audio().observe([this](const PlayedSound& s) {
    std::string clip(s.clip);
    if (s.group == AudioGroup::interface) {
      if (clip.starts_with("hit_marker")) ++hits_;
      if (clip == "hit_marker_kill") ++kills_;
      return;
    }
    if (s.group != AudioGroup::effects) return;
    auto* player = fw::PlayerController::current();
    if (!player) return;
    float gain = gain_at(s, player->eye_position());
    if (gain >= kFaintest) heard_.push_back({clip, s.position, gain});
  });
}

Senses::~Senses() { app_.audio().forget(observer_); }

void Senses::update(fw::PlayerController& player) {
  View view = view_of(player);
  read_hud(player);
  if (hud_.cinematic) {  // the screen shows another camera: nothing of the player's own view
    heard_.clear();
    return;
  }
  for (Contact& c : contacts_) c.in_view = false;
  look(player, view);
  look_for_objectives(player, view);
  listen(player);
  read_minimap(player);
  forget();
}

void Senses::read_hud(fw::PlayerController& player) {
  hud_.clip = hud_.spare = -1;
  if (const Text* ammo = text_named(app_, "t_bullet")) read_pair(ammo->text, hud_.clip, hud_.spare);
  hud_.enemies_left = -1;
  if (const Text* left = text_named(app_, "t_soldierText")) read_number(left->text, hud_.enemies_left);
  if (SceneObject* bar = app_.scenes().find("health_slider"))
    if (auto* fill = bar->get_component<Image>()) hud_.health = fill->fill_amount() * 100;
  hud_.hit_from.reset();
  if (player.combat_hud && player.combat_hud->indicator_showing()) hud_.hit_from = player.combat_hud->indicator_bearing();
  // The screen shows the camera the renderer picks: another than the player's is a cinematic.
  Camera* shown = active_camera(app_.scenes());
  hud_.cinematic = shown && player.camera && shown != player.camera->get_component<Camera>();
  hud_.no_box_pop_up = hud_.briefing = hud_.ok_shown = false;
  if (playUI* ui = playUI::Instance.get()) {
    if (ui->total_health_box) read_number(ui->total_health_box->text, hud_.health_boxes);
    hud_.no_box_pop_up = ui->health_box_pop_up && ui->health_box_pop_up->active_in_hierarchy();
    hud_.briefing = ui->instructional_panel && ui->instructional_panel->active_in_hierarchy();

    hud_.ok_shown = hud_.briefing && ui->ok_btn && ui->ok_btn->active_in_hierarchy();
  }
}

void Senses::look(fw::PlayerController& player, const View& view) {
  double now = app_.clock().game_time();
  for (fw::EnemyHealth& soldier : app_.scenes().live<fw::EnemyHealth>()) {
    SceneObject& body = soldier.object();
    if (body.is_destroyed() || !body.active_in_hierarchy()) continue;
    std::optional<Vec3> seen;
    float range = fw::kPlayerSight * fw::visibility(body.transform.position());
    bool head_first = distance(view.eye, body.transform.position()) < skill_.head_within;
    for (const Vec3& part : parts_of(soldier, head_first))
      if (sees(app_, view, part, range, &body, &player.object())) {
        seen = part;
        break;
      }
    if (!seen) continue;
    auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.soldier == &body; });
    if (soldier.dead()) {  // he lies there: nothing more to fear from him
      if (it != contacts_.end()) contacts_.erase(it);
      continue;
    }
    Vec3 at = body.transform.position();
    // What was only heard or marked near him was him.
    std::erase_if(contacts_, [&](const Contact& c) { return !c.soldier && ground_distance(c.at, at) < kSameSoldier; });
    it = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.soldier == &body; });
    if (it == contacts_.end()) {
      contacts_.push_back({});
      it = contacts_.end() - 1;
      it->soldier = Ref<SceneObject>(&body, &body);
    }
    it->at = at;
    it->aim = *seen;
    it->when = now;
    it->in_view = true;
    it->from = Contact::From::sight;
  }
}

void Senses::look_for_objectives(fw::PlayerController& player, const View& view) {
  double now = app_.clock().game_time();
  auto saw = [&](SceneObject& o, Objective::Kind kind, bool done, std::optional<Vec3> floor = std::nullopt) {
    Vec3 at = floor ? *floor : o.transform.position();
    auto it = std::find_if(objectives_.begin(), objectives_.end(), [&](const Objective& j) { return j.object == &o; });
    if (it == objectives_.end())  // a place the map marked is what it sees there
      it = std::find_if(objectives_.begin(), objectives_.end(),
                        [&](const Objective& j) { return !j.seen && ground_distance(j.at, at) < kSameBlip; });
    if (it == objectives_.end()) {
      if (done) return;
      objectives_.push_back({});
      it = objectives_.end() - 1;
    }
    it->object = Ref<SceneObject>(&o, &o);
    it->seen = true;
    it->at = at;
    it->kind = kind;
    it->done = done;
    it->when = now;
  };
  auto visible = [&](SceneObject& o) {
    if (o.get_components_in_children<MeshRenderer>().empty()) return false;  // a zone with no look of its own
    float range = kObjectiveSight * fw::visibility(o.transform.position());
    if (auto* c = o.get_component<Collider>(); c && !c->is_trigger)
      return sees(app_, view, c->world_center(), range, &o, &player.object());
    return sees(app_, view, o.transform.position() + Vec3{0, 0.5f, 0}, range, nullptr, &player.object());
  };
  for (ExplosiveObject& e : app_.scenes().live<ExplosiveObject>())
    if (visible(e.object())) saw(e.object(), Objective::Kind::explosive, e.detonated);
  for (CapsuleCollider& c : app_.scenes().live<CapsuleCollider>())
    if (c.is_trigger && (c.object().tag == "tank_bomb" || c.object().tag == "char_save") && visible(c.object()))
      saw(c.object(), Objective::Kind::stand_on, false);
  // A hostage or a bomb on its pad: the zone is seen by what stands on its floor.
  auto see_zone = [&](SceneObject& o) {
    auto* box = o.get_component<BoxCollider>();
    if (!box || o.get_components_in_children<MeshRenderer>().empty()) return;
    Vec3 floor = box->world_center() - Vec3{0, box->shape_size().half_extents.y, 0};
    if (sees(app_, view, floor + Vec3{0, 1, 0}, kObjectiveSight * fw::visibility(floor), nullptr, &player.object()))
      saw(o, Objective::Kind::stand_on, false, floor);
  };
  for (hostage_save& h : app_.scenes().live<hostage_save>()) see_zone(h.object());
  for (diffuse_bomb& b : app_.scenes().live<diffuse_bomb>()) see_zone(b.object());
  // What it saw and is gone from its place now is done with: a drum that went up (its blast is
  // heard across the level), a bomb's spot once the bomb is planted.
  for (Objective& j : objectives_) {
    if (!j.seen || j.done) continue;
    SceneObject* o = j.object.get();
    if (!o || (!o->active_in_hierarchy() &&
               sees(app_, view, j.at + Vec3{0, 0.5f, 0}, kObjectiveSight, nullptr, &player.object())))
      j.done = true;
  }
}

Vec3 Senses::misjudged(const Vec3& me, const Vec3& source, float degrees, float share) {
  Vec3 to{source.x - me.x, 0, source.z - me.z};
  float d = to.length();
  if (d < 1e-3f) return source;
  float turn = random_.gaussian() * degrees * kDegToRad;
  Vec3 dir = to / d;
  Vec3 turned{dir.x * std::cos(turn) - dir.z * std::sin(turn), 0, dir.x * std::sin(turn) + dir.z * std::cos(turn)};
  float guess = d * std::exp(random_.gaussian() * share);
  return {me.x + turned.x * guess, source.y, me.z + turned.z * guess};
}

Contact& Senses::contact_near(const Vec3& at, float radius, Contact::From from) {
  auto it = std::min_element(contacts_.begin(), contacts_.end(), [&](const Contact& a, const Contact& b) {
    return ground_distance(a.at, at) < ground_distance(b.at, at);
  });
  if (it != contacts_.end() && ground_distance(it->at, at) < radius) {
    if (!it->in_view) it->at = at;
    if (it->from != Contact::From::sight || !it->soldier) it->from = from;
    return *it;
  }
  contacts_.push_back({});
  contacts_.back().at = at;
  contacts_.back().from = from;
  return contacts_.back();
}

void Senses::listen(fw::PlayerController& player) {
  double now = app_.clock().game_time();
  Vec3 me = player.object().transform.position(), eye = player.eye_position();
  for (const Sound& s : heard_) {
    if (distance(s.at, me) < kOwnSound || distance(s.at, eye) < kOwnSound) continue;
    // Shots, steps and the soldiers' calls to each other tell where someone is.
    if (!s.clip.starts_with("shot_") && !s.clip.starts_with("footstep_") && !s.clip.starts_with("voice_")) continue;
    Vec3 guess = misjudged(me, s.at, skill_.hearing_error, kSoundDistanceError);
    float d = ground_distance(me, guess);
    contact_near(guess, std::max(kSameSoldier, d * 0.35f), Contact::From::sound).when = now;
  }
  heard_.clear();
  // Hit: the HUD's arrow points at the shooter; how far he is it does not say.
  float health = hud_.health;
  bool hurt = last_health_ >= 0 && health < last_health_ - 0.5f;
  last_health_ = health;
  if (hurt && hud_.hit_from) {
    Vec3 f = player.object().transform.forward();
    float yaw = std::atan2(f.x, f.z) + *hud_.hit_from * kDegToRad;
    Vec3 guess = me + Vec3{std::sin(yaw), 0, std::cos(yaw)} * kHitGuess;
    // Whoever is in view in that direction is the one; else someone unseen over there.
    for (const Contact& c : contacts_) {
      Vec3 to{c.at.x - me.x, 0, c.at.z - me.z};
      if (c.in_view && to.length() > 0.5f && dot(to.normalized(), (guess - me).normalized()) > std::cos(20 * kDegToRad))
        return;
    }
    contact_near(guess, kHitGuess * 0.6f, Contact::From::hit).when = now;
  }
}

void Senses::read_minimap(fw::PlayerController& player) {
  double now = app_.clock().game_time();
  if (now < next_map_look_) return;
  playUI* ui = playUI::Instance.get();
  auto* map = ui && ui->mini_map && ui->mini_map->active_in_hierarchy() ? ui->mini_map->get_component<fw::MapSystem>() : nullptr;
  if (!map || !map->enabled()) return;  // nothing drawn yet: the briefing is up
  next_map_look_ = now + skill_.minimap_every * random_.uniform(0.7f, 1.3f);
  Vec3 me = player.object().transform.position();
  Quat r = player.object().transform.rotation();
  std::vector<Vec3> places, crates;
  for (const fw::MapSystem::Blip& blip : map->blips()) {
    Vec3 at = me + r.rotate(blip.offset) + Vec3{random_.gaussian(), 0, random_.gaussian()} * kBlipError;
    at.y = me.y;
    bool marks_place = std::any_of(blip_places_.begin(), blip_places_.end(),
                                   [&](const Vec3& p) { return ground_distance(p, at) < kSameSoldier; });
    if (soldier_colour(blip.color) && !marks_place) {
      contact_near(at, kSameSoldier, Contact::From::map).when = now;
      continue;
    }
    if (crate_colour(blip.color)) {
      crates.push_back(at);
      continue;
    }
    places.push_back(at);
    auto it = std::find_if(objectives_.begin(), objectives_.end(),
                           [&](const Objective& j) { return ground_distance(j.at, at) < kSameBlip; });
    if (it == objectives_.end()) {
      objectives_.push_back({});
      it = objectives_.end() - 1;
      it->at = at;
    }
    if (!it->seen) {  // each look reads the place a little better; the map shows no height
      it->at.x = it->at.x * 0.7f + at.x * 0.3f;
      it->at.z = it->at.z * 0.7f + at.z * 0.3f;
      it->done = false;
    }
    it->when = now;
  }
  // A crate the map no longer shows is empty; one it shows for the first time is new.
  float range = map->range;
  std::erase_if(ammo_crates_, [&](const Vec3& c) {
    return ground_distance(c, me) < range * 0.8f &&
           std::none_of(crates.begin(), crates.end(), [&](const Vec3& p) { return ground_distance(p, c) < kSameBlip; });
  });
  for (const Vec3& c : crates) {
    auto it = std::find_if(ammo_crates_.begin(), ammo_crates_.end(), [&](const Vec3& p) { return ground_distance(p, c) < kSameBlip; });
    if (it == ammo_crates_.end())
      ammo_crates_.push_back(c);
    else
      *it = *it * 0.7f + c * 0.3f;
  }
  // A place the map marked that it no longer shows is done with (a zone cleared).
  for (Objective& j : objectives_)
    if (!j.seen && ground_distance(j.at, me) < range * 0.8f &&
        std::none_of(places.begin(), places.end(), [&](const Vec3& p) { return ground_distance(p, j.at) < kSameBlip; }))
      j.done = true;
}

void Senses::found_empty(const Vec3& place, float radius) {
  auto near = [](const std::vector<Vec3>& places, const Vec3& at) {
    return std::any_of(places.begin(), places.end(), [&](const Vec3& p) { return ground_distance(p, at) < kSameSoldier; });
  };
  for (const Contact& c : contacts_) {
    if (c.in_view || c.from != Contact::From::map || ground_distance(c.at, place) >= radius) continue;
    if (near(blip_places_, c.at)) continue;
    if (near(empty_blips_, c.at))
      blip_places_.push_back(c.at);
    else
      empty_blips_.push_back(c.at);
  }
  std::erase_if(contacts_, [&](const Contact& c) { return !c.in_view && ground_distance(c.at, place) < radius; });
}

void Senses::forget() {
  double now = app_.clock().game_time();
  std::erase_if(contacts_, [&](const Contact& c) {
    return now - c.when > skill_.memory || (c.soldier.get() == nullptr && c.from == Contact::From::sight);
  });
}

}  // namespace fl::playtest
