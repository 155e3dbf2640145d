#pragma once
// Weapon: one gun in a weapon slot. Fires along its camera's view (the nearest ancestor with a
// Camera): the ray's first collider takes the damage through its BodyPart, EnemyHealth (on it or
// an ancestor), PlayerController or Damageable, and a RigidBody there gets a push. Input: the left
// mouse button (or the on-screen fire button) fires, R reloads.
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/physics_world.h"

namespace fw {

class Weapon : public fl::Component {
 public:
  // Shots per second from which a gun counts as automatic (it shows tracers).
  static constexpr float kAutomaticRate = 7;

  std::string name;  // as the HUD shows it
  bool owned = false;
  int spare_ammo = 60;
  int rounds_in_clip = 10;
  int clip_size = 10;
  float damage = 25;
  float range = 100;
  float fire_rate = 5;    // shots per second
  float reload_time = 1;  // seconds of game time
  float hit_force = 2;    // impulse on a body that is hit
  fl::LayerMask hit_mask = fl::default_raycast_layers();
  fl::Ref<fl::AudioSource> fire_sound;
  fl::Ref<fl::AudioSource> reload_sound;
  // The player's spent cases land by his feet: "<casing>_<surface>"; "" for a gun that keeps them.
  std::string casing = "casing";

  // One shot if there is a round in the clip, it is not reloading, the game is not paused and the
  // fire rate allows it. Returns whether it fired.
  bool fire();
  // Starts a reload when there is a spare bullet and the clip is not full; returns whether.
  bool reload();
  bool reloading() const { return reloading_; }
  // Spare rounds back up to what the gun came with (an ammunition crate); how many it took.
  int refill_spare();

  static void describe(fl::TypeBuilder<Weapon>& t);

 protected:
  void on_create() override;
  void on_frame() override;
  void on_disable() override;
  // The framework's late step: reloads by itself when the clip is empty. The game's late step
  // (an ammunition text, say) runs first and then calls this one.
  void on_late_frame() override;

 private:
  fl::Routine reload_routine();
  fl::Routine drop_casing();
  fl::SceneObject* aim_object() const;
  fl::SceneObject* shooter() const;
  // Where its rounds leave the gun, in the world.
  fl::Vec3 muzzle(const fl::SceneObject& eye);
  double next_shot_ = 0;
  double next_click_ = 0;  // of the empty gun
  int shots_ = 0;
  std::optional<fl::Vec3> muzzle_in_model_;  // looked up on the first shot
  bool muzzle_looked_up_ = false;
  bool reloading_ = false;
  int full_spare_ = 0;  // the spare rounds it came with
};

}  // namespace fw
