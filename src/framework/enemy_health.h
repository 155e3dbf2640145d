#pragma once
// EnemyHealth: an enemy's damage receiver. A hit on a living enemy alerts its brain and lowers
// its hit points; the hit that takes them to 0 or below kills it: the death event runs, the brain
// stops, and the body falls over and stays in the scene.
//
// The game changes the handling through the virtual steps, in this order for one hit:
//   hit(h)            whole operation; ignores hits once the hit points are 0 or below, then:
//     take_damage(h)  alert the brain and lower the hit points (a player's hit by the saved
//                     Difficulty's wounding)
//     on_damaged(h)   after every hit that landed, the killing one included
//     on_killed(h)    the death event, when the hit points reached 0 or below
//     die()           death sound, brain off, off the minimap, body falls
#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/damage.h"

namespace fw {

class EnemyHealth : public fl::Component, public Damageable {
 public:
  float hit_points = 100;
  float fall_time = 0.6f;  // seconds the body takes to fall over
  fl::Ref<fl::AudioSource> death_sound;

  void hit(const Hit& h) override;
  bool dead() const { return dead_; }

  static void describe(fl::TypeBuilder<EnemyHealth>& t);

 protected:
  void take_damage(const Hit& h);
  virtual void on_damaged(const Hit&) {}
  virtual void on_killed(const Hit&) {}
  virtual void die();

 private:
  fl::Routine fall_over();
  bool dead_ = false;
};

}  // namespace fw
