#pragma once
// Everything that blows up: fuel drums a mission asks the player to destroy, tanks set off by
// the planted bombs, explosive props. Damage detonates it after a short delay; the blast damages
// and pushes what it can see within its radius; once its sound has ended it removes itself and
// counts toward the drum objective (or goes back to its pool).

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/damage.h"

namespace fw {
class WeaponEffects;
}

class ExplosiveObject : public fl::Component, public fw::Damageable {
 public:
  fl::Ref<fw::WeaponEffects> WeaponEffectsComponent;
  float hitPoints = 100;
  float initialHitPoints = 100;
  float explosionDamage = 200;
  float damageDelay = 0.2f;
  float explosionDamageAmt = 0;
  float blastForce = 15;
  float radius = 7;
  fl::LayerMask blastMask;
  bool detonated = false;
  bool audioPlayed = false;
  int objectPoolIndex = 0;
  fl::Ref<fl::AudioSource> aSource;
  fl::Ref<fl::SceneObject> destroy_obj, destroy_obj2;
  fl::Ref<fl::SceneObject> tanks;
  // Scene-placed explosives destroyed so far; the third switches its `tanks` on. Every mission
  // starts it again from 0.
  static int counter;
  bool is_chk = false;

  void ApplyDamage(float damage);
  void hit(const fw::Hit& h) override { ApplyDamage(h.damage); }
  fl::Routine Detonate();
  fl::Routine DetectDestroyed();
  void LoadNextScene();
  void ResetExplosiveObject();

  static void describe(fl::TypeBuilder<ExplosiveObject>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;

 private:
  void blast();
  void damage_target(fl::SceneObject& target, float amount);
  void destroy_parts();
};
