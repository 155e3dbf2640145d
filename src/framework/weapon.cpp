/*
 * Runs one gun: its trigger, its clip and its reload. on_frame() turns input into fire() and
 * reload(), and on_late_frame() starts a reload once the clip is empty. fire() casts a single ray
 * from the aiming object, and that result then feeds the enemies' hearing, the flash and tracer,
 * the impact sound, the damage and the player's hit tick. reload() only raises reloading_ and
 * starts a routine; the rounds move when the routine's wait ends, and until then fire() refuses.
 */
#include "framework/weapon.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "framework/body_part.h"
#include "framework/combat_hud.h"
#include "framework/damage.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "framework/surface_sound.h"
#include "framework/touch_controls.h"
#include "framework/view_shake.h"
#include "framework/weapon_effects.h"

namespace fw {

namespace {

// Where a round lands, the surface answers (a look that does not say is heard as concrete).
void sound_impact(fl::AudioSystem& audio, const fl::RaycastHit& hit) {
  static const fl::SoundOptions kImpact{.min_distance = 2, .max_distance = 60, .pitch_variation = 0.08f,
                                       .volume_variation = 0.25f};
  SoundSurface surface = sound_surface_of(hit.collider->object()).value_or(SoundSurface::concrete);
  audio.play_once(fmt::format("impact_{}", surface_name(surface)), fl::AudioGroup::effects, hit.point, kImpact);
}

// Where a gun in hand without a muzzle of its own fires from: ahead, right and below the eye.
fl::Vec3 muzzle_in_view(const fl::SceneObject& eye) {
  const fl::Transform& t = eye.transform;
  // The offsets follow the eye's own axes, so the point stays at the same place in the view
  // wherever the eye turns.
  return t.position() + t.forward() * 0.8f + t.right() * 0.255f - t.up() * 0.12f;
}

// The "muzzle" node of the object's gun model, in the model's space, as the gun is held once its
// "raise" clip has played (the pose it fires from).
std::optional<fl::Vec3> model_muzzle(const fl::SceneObject& gun) {
  auto* look = gun.get_component<fl::MeshRenderer>();
  if (!look || look->model.empty()) return std::nullopt;
  try {
    auto model = fl::ModelLibrary::shipped().get(look->model);
    int node = model->node("muzzle");
    if (node < 0) return std::nullopt;
    fl::Pose held = model->rest_pose();
    // Sampled at the clip's full duration without looping, which gives its last pose; a model
    // without a "raise" clip is measured in its rest pose.
    if (const fl::AnimationClip* raise = model->clip("raise")) model->sample(*raise, raise->duration, false, held);
    // Transforming the origin by the node's matrix yields the node's position in model space;
    // muzzle() takes it to the world on each shot.
    return model->node_matrices(held)[node].transform_point({0, 0, 0});
  } catch (const fl::ModelError&) {
    return std::nullopt;  // the renderer reports it
  }
}

}  // namespace

// The gates run before anything is spent: a refused call uses no round and does not move
// next_shot_. Once past them the shot counts as fired, so the result is true even when the ray
// meets nothing.
bool Weapon::fire() {
  if (!active_and_enabled() || reloading_ || clock().game_speed() <= 0) return false;
  double now = clock().game_time();
  if (rounds_in_clip <= 0) {
    // Dry: the hammer clicks a few times a second while the trigger is held, not every frame.
    if (spare_ammo <= 0 && now + 1e-9 >= next_click_) {
      app().audio().play_once("empty_click", fl::AudioGroup::effects, transform().position());
      next_click_ = now + 0.25;
    }
    return false;
  }
  if (now + 1e-9 < next_shot_) return false;
  // At 5 shots a second the next one is allowed 0.2 s later. A rate of 0 or less sets no wait and
  // also avoids dividing by zero.
  next_shot_ = now + (fire_rate > 0 ? 1.0 / fire_rate : 0);
  --rounds_in_clip;
  if (fire_sound) fire_sound->play();

  fl::SceneObject* aim = aim_object();
  fl::SceneObject* owner = shooter();
  fl::Vec3 origin = aim->transform.position(), dir = aim->transform.forward();
  auto target = app().physics().raycast(origin, dir, range, hit_mask, owner);
  // Reported for misses too; the shot's path then ends at full range.
  EnemyBrain::hear_shot(origin, target ? target->point : origin + dir * range, owner->get_component<PlayerController>() != nullptr);
  auto* player = owner->get_component<PlayerController>();
  auto* effects = owner->get_component<WeaponEffects>();
  if (player && !casing.empty()) start_routine(drop_casing());
  // Counted before the tracer test, so a gun at 10 shots a second shows its first tracer on shot
  // 3, then on 6 and 9. The default rate of 5 is under kAutomaticRate and shows none.
  ++shots_;
  if (effects) {
    // Automatic guns show every third round's path.
    bool tracer = fire_rate >= kAutomaticRate && shots_ % 3 == 0;
    effects->shot(muzzle(*aim), target ? target->point : origin + dir * range, tracer, player != nullptr);
    // The kick grows with damage within limits: 25 gives 1.25, 5 is raised to 0.6 and 100 is held
    // at 3.
    if (effects->view_shake) effects->view_shake->kick(std::clamp(damage / 20, 0.6f, 3.0f));
    if (target) effects->impact(*target);
  }
  if (!target) return true;
  Hit h;
  h.damage = damage;
  h.attack_direction = dir;
  h.attacker_position = origin;
  h.attacker = owner;
  h.is_player = owner->get_component<PlayerController>() != nullptr;
  h.body_force = dir * hit_force;
  sound_impact(app().audio(), *target);
  BodyPart* part = target->collider->object().get_component<BodyPart>();
  EnemyHealth* enemy = part ? part->enemy.get() : nullptr;
  // Must be read before deliver_hit(), which may kill: a kill is the change from alive to dead, so
  // a round into a body already dead does not sound like one. It is also false when there is no
  // enemy, which keeps the test below from following a null pointer.
  bool was_alive = enemy && !enemy->dead();
  deliver_hit(*target->collider, h);
  if (part && h.is_player) {
    // The player's hit on an enemy ticks: brighter on the head, lower for the kill.
    HitKind kind = hit_kind(part->is_head(), was_alive && enemy->dead());
    app().audio().play_once(hit_sound(kind), fl::AudioGroup::interface, {});
    if (player && player->combat_hud) player->combat_hud->show_hit(kind);
  }
  return true;
}

void Weapon::on_create() { full_spare_ = spare_ammo; }

// Tops up to the count stored by on_create(). With 60 at the start and 45 left it takes 15; a gun
// holding more than it came with loses nothing and returns 0.
int Weapon::refill_spare() {
  int taken = std::max(0, full_spare_ - spare_ammo);
  spare_ammo += taken;
  return taken;
}

bool Weapon::reload() {
  if (!active_and_enabled() || reloading_ || spare_ammo <= 0 || rounds_in_clip >= clip_size) return false;
  reloading_ = true;
  if (reload_sound) reload_sound->play();
  start_routine(reload_routine());
  return true;
}

fl::Routine Weapon::reload_routine() {
  co_await fl::wait(reload_time);
  // Worked out after the wait, so spare rounds gained during the reload count. With 3 of 10 in the
  // clip and 60 spare, 7 move and 53 stay; with only 4 spare, all 4 move and the clip ends at 7.
  int moved = std::min(clip_size - rounds_in_clip, spare_ammo);
  rounds_in_clip += moved;
  spare_ammo -= moved;
  reloading_ = false;
}

void Weapon::on_frame() {
  if (game_held()) return;
  if (key_held(fl::Key::MouseLeft) || key_went_down(fl::Key::MouseLeft)) fire();  // a click within one frame counts
  if (key_went_down(fl::Key::R)) reload();
}

// The flag blocks both fire() and reload(), and apart from this only the end of reload_routine()
// clears it.
void Weapon::on_disable() { reloading_ = false; }  // a switched-off weapon drops its reload

fl::Routine Weapon::drop_casing() {
  co_await fl::wait(0.45);
  static const fl::SoundOptions kCasing{.volume = 0.8f, .min_distance = 1, .max_distance = 20, .pitch_variation = 0.1f,
                                       .volume_variation = 0.4f};
  // Looked up after the delay, so the case lands beside where the player is by then, not where he
  // fired.
  fl::SceneObject* owner = shooter();
  fl::Vec3 feet = owner->transform.position() + owner->transform.right() * 0.5f;  // thrown out to the right
  SoundSurface ground = ground_under(app().physics(), *owner, feet).value_or(SoundSurface::concrete);
  app().audio().play_once(fmt::format("{}_{}", casing, surface_name(ground)), fl::AudioGroup::effects, feet, kCasing);
}

void Weapon::on_late_frame() {
  // Tests the state, not the shot, so a dry gun that gains spare rounds later also reloads without
  // a key press.
  if (rounds_in_clip <= 0 && spare_ammo > 0 && !reloading_) reload();
}

fl::Vec3 Weapon::muzzle(const fl::SceneObject& eye) {
  // A separate flag remembers the lookup, because an empty result is a valid answer: a model
  // without a muzzle node is not searched again on every shot.
  if (!muzzle_looked_up_) {
    muzzle_in_model_ = model_muzzle(object());
    muzzle_looked_up_ = true;
  }
  if (!muzzle_in_model_) return muzzle_in_view(eye);
  return fl::world_matrix(object()).transform_point(*muzzle_in_model_);
}

// Walks up from the gun itself to the nearest object with a camera; without one, the gun's own
// position and forward direction aim the shot.
fl::SceneObject* Weapon::aim_object() const {
  for (fl::SceneObject* o = &object(); o; o = o->parent())
    if (o->get_component<fl::Camera>()) return o;
  return &object();
}

// The nearest object upwards with a PlayerController, or else the topmost ancestor. fire() gives
// the hit to this object as attacker and takes WeaponEffects from it, so that component has to sit
// on the same object.
fl::SceneObject* Weapon::shooter() const {
  fl::SceneObject* root = &object();
  for (fl::SceneObject* o = &object(); o; o = o->parent()) {
    if (o->get_component<PlayerController>()) return o;
    root = o;
  }
  return root;
}

void Weapon::describe(fl::TypeBuilder<Weapon>& t) {
  t.field("name", &Weapon::name);
  t.field("owned", &Weapon::owned);
  t.field("spare_ammo", &Weapon::spare_ammo);
  t.field("rounds_in_clip", &Weapon::rounds_in_clip);
  t.field("clip_size", &Weapon::clip_size);
  t.field("damage", &Weapon::damage);
  t.field("range", &Weapon::range);
  t.field("fire_rate", &Weapon::fire_rate);
  t.field("reload_time", &Weapon::reload_time);
  t.field("hit_force", &Weapon::hit_force);
  t.field("hit_mask", &Weapon::hit_mask);
  t.field("fire_sound", &Weapon::fire_sound);
  t.field("reload_sound", &Weapon::reload_sound);
  t.field("casing", &Weapon::casing);
}
FL_REGISTER_COMPONENT(Weapon)

}  // namespace fw
