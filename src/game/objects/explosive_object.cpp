/*
 * Runs an explosion as two routines, one starting the other. Damage, or the mission's
 * is_bomb_placed flag, starts Detonate, which waits, leaves a wreck, hides the object, plays the
 * sound and calls blast; DetectDestroyed then waits for the sound to end. There objectPoolIndex
 * decides: non-zero resets and recycles the object, 0 updates the mission counters and destroys
 * it. on_first_frame has to run before any of this, as it fills aSource and the hit points a reset
 * restores.
 */
#include "game/objects/explosive_object.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "framework/enemy_brain.h"
#include "framework/object_pool.h"
#include "framework/player_controller.h"
#include "framework/weapon_effects.h"
#include "game/state/mission_counters.h"

using n_level_handeling::MissionCounters;

int ExplosiveObject::counter = 0;

FL_CLASS_RESET(ExplosiveObject) { ExplosiveObject::counter = 0; }

namespace {
constexpr int kPropsLayer = 0;
constexpr int kPlayerLayer = 11;
constexpr int kSoldierLayer = 13;
}  // namespace

void ExplosiveObject::describe(fl::TypeBuilder<ExplosiveObject>& t) {
  t.field("hitPoints", &ExplosiveObject::hitPoints);
  t.field("explosionDamage", &ExplosiveObject::explosionDamage);
  t.field("damageDelay", &ExplosiveObject::damageDelay);
  t.field("blastForce", &ExplosiveObject::blastForce);
  t.field("radius", &ExplosiveObject::radius);
  t.field("blastMask", &ExplosiveObject::blastMask);
  t.field("objectPoolIndex", &ExplosiveObject::objectPoolIndex);
  t.field("destroy_obj", &ExplosiveObject::destroy_obj);
  t.field("destroy_obj2", &ExplosiveObject::destroy_obj2);
  t.field("tanks", &ExplosiveObject::tanks);
  t.op("ApplyDamage", &ExplosiveObject::ApplyDamage);
  t.op("Detonate", &ExplosiveObject::Detonate);
  t.op("DetectDestroyed", &ExplosiveObject::DetectDestroyed);
  t.op("LoadNextScene", &ExplosiveObject::LoadNextScene);
  t.op("ResetExplosiveObject", &ExplosiveObject::ResetExplosiveObject);
}
FL_REGISTER_COMPONENT(ExplosiveObject)

void ExplosiveObject::on_first_frame() {
  is_chk = false;
  // Stays unset without a player or effects; Detonate then skips the visuals and the wreck but
  // still does its blast.
  if (auto* player = fw::PlayerController::current())
    if (auto effects = player->object().get_components_in_children<fw::WeaponEffects>(true); !effects.empty())
      WeaponEffectsComponent = fl::Ref<fw::WeaponEffects>(&effects[0]->object(), effects[0]);
  initialHitPoints = hitPoints;
  aSource = object().ref<fl::AudioSource>();
}

void ExplosiveObject::on_frame() {
  // The flag is read every frame, so is_chk limits it to one start of Detonate.
  if (MissionCounters::is_bomb_placed && !is_chk) {
    is_chk = true;
    start_routine(Detonate());
  }
}

void ExplosiveObject::ApplyDamage(float damage) {
  hitPoints -= damage;
  // More hits can land during damageDelay; detonated keeps them from starting a second routine.
  // With 100 hit points, two hits of 60 leave -20 and one explosion.
  if (hitPoints <= 0 && !detonated) {
    detonated = true;
    start_routine(Detonate());
  }
}

fl::Routine ExplosiveObject::Detonate() {
  co_await fl::wait(damageDelay);
  fl::Vec3 centre = transform().position();
  if (auto* effects = WeaponEffectsComponent.get()) {
    effects->explosion_at(centre, &object());
    // One placed in the scene leaves its wreck (of its own mesh, or of the model parts the blast
    // takes away); a pooled one comes back whole.
    const fl::SceneObject* shape = object().get_component<fl::MeshRenderer>() ? &object() : destroy_obj.get();
    if (shape && objectPoolIndex == 0) effects->leave_wreck(*shape);
  }
  // Has to follow leave_wreck, which may take destroy_obj as the wreck's shape.
  destroy_parts();
  if (auto* mesh = object().get_component<fl::MeshRenderer>()) mesh->set_enabled(false);
  // The pitch follows game speed: 0.75 to 1 at normal speed, 0.375 to 0.5 at half speed.
  float speed = clock().game_speed();
  aSource->set_pitch(app().random().uniform(0.75f * speed, speed));
  aSource->play();
  audioPlayed = true;
  blast();
  start_routine(DetectDestroyed());
}

void ExplosiveObject::blast() {
  auto& physics = app().physics();
  fl::Vec3 centre = transform().position();
  fw::EnemyBrain::hear_explosion(centre);
  auto inside = physics.overlap_sphere(centre, radius, blastMask, false);
  // Handles survive a target that a handler destroys.
  std::vector<fl::Ref<fl::Collider>> targets;
  for (auto* c : inside) targets.emplace_back(&c->object(), c);
  for (size_t i = 0; i < targets.size(); ++i) {
    fl::Collider* collider = targets[i].get();
    if (collider && &collider->object() != &object()) {
      fl::SceneObject& target = collider->object();
      fl::Vec3 to = target.transform.position();
      // Line of sight: the ray must meet the target's first collider before anything else, so a
      // wall between them shields it. It reaches twice the radius because a collider can touch the
      // sphere while its object's origin lies outside.
      auto hit = physics.raycast(centre, (to - centre).normalized(), 2 * radius, fl::default_raycast_layers(), &object());
      if (hit) {
        fl::Collider* first_collider = target.get_component<fl::Collider>();
        float d = fl::distance(centre, to);
        // Falls off linearly: with damage 200 and radius 7, a target 3.5 away takes 100, and one
        // at 7 or beyond takes 0. Below 1 there is neither damage nor push.
        explosionDamageAmt = explosionDamage * std::clamp(1 - d / radius, 0.0f, 1.0f);
        if (explosionDamageAmt >= 1 && hit->collider == first_collider) {
          damage_target(target, explosionDamageAmt);
          // Pushes bodies on any layer in blastMask, even those damage_target turns away.
          // Multiplying by mass keeps heavy bodies from being pushed less than light ones.
          if (auto* body = target.get_component<fl::RigidBody>())
            body->add_explosion_force(blastForce * body->mass, centre, radius, 3.0f);
        }
      }
    }
    if (i + 1 == targets.size() && objectPoolIndex == 0 && object().get_component<fl::MeshRenderer>())
      if (auto* mesh_collider = object().get_component<fl::MeshCollider>()) mesh_collider->set_enabled(false);
  }
}

// Props, the player and the soldiers take blasts, on their layers only; every receiver on the
// object hit takes it (a soldier's part passes it on to his health).
void ExplosiveObject::damage_target(fl::SceneObject& target, float amount) {
  if (target.layer != kPropsLayer && target.layer != kPlayerLayer && target.layer != kSoldierLayer) return;
  fw::Hit hit;
  hit.damage = amount;
  hit.attacker_position = transform().position();
  hit.attacker = &object();
  hit.is_explosion = true;
  // Another explosive is a receiver too: its hit calls ApplyDamage, so a chain goes on after that
  // one's own damageDelay.
  for (fw::Damageable* receiver : fw::damageables_on(target)) receiver->hit(hit);
}

fl::Routine ExplosiveObject::DetectDestroyed() {
  while (!audioPlayed || aSource->is_playing()) co_await fl::wait(0.2);
  if (objectPoolIndex != 0) {
    ResetExplosiveObject();
    if (auto* pool = fw::ObjectPool::current()) pool->recycle(objectPoolIndex, object());
    co_return;
  }
  // Bullet marks are children of this object and would be destroyed with it, so they go back to
  // their pool first.
  for (auto* mark : object().get_components_in_children<fw::BulletMark>(true))
    if (auto* pool = mark->pool.get()) pool->take_back(*mark);
  // Clean-ups can come after the bomb sequence has zeroed the drum count; it never goes below 0,
  // so the mission stays winnable.
  if (MissionCounters::i_totDrum > 0) MissionCounters::i_totDrum -= 1;
  destroy_parts();
  // Both counts must be 0: the last drum does not end the mission while soldiers remain.
  if (MissionCounters::i_totSoldier == 0 && MissionCounters::i_totDrum == 0) {
    MissionCounters::is_complete = true;
    LoadNextScene();
  }
  counter += 1;
  // Only the explosive that brings the shared count to exactly 3 switches on its own tanks.
  if (counter == 3 && tanks) tanks->set_active(true);
  object().destroy(0.5);
}

void ExplosiveObject::destroy_parts() {
  // destroy_obj2 goes only together with destroy_obj; with the first unset, neither is touched.
  if (!destroy_obj) return;
  destroy_obj->destroy();
  if (destroy_obj2) destroy_obj2->destroy();
}

void ExplosiveObject::LoadNextScene() { scenes().load("level_end"); }

// Without clearing detonated, a recycled explosive would ignore all later damage; without clearing
// audioPlayed, the flag would still stand from its previous explosion.
void ExplosiveObject::ResetExplosiveObject() {
  detonated = false;
  audioPlayed = false;
  hitPoints = initialHitPoints;
  if (auto* mesh = object().get_component<fl::MeshRenderer>()) mesh->set_enabled(true);
}
