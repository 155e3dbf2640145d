#pragma once
// BodyPart: a hit receiver on one collider of an enemy (head, body). It passes hits on to its
// enemy: the player's hits multiplied by `damage_multiplier`, anyone else's unchanged. A part
// with a head-shot sound counts a head shot once, for a player's hit that leaves the enemy dead,
// fired from closer than `head_shot_range`, and not by an explosion.
#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/damage.h"

namespace fw {

class EnemyHealth;

class BodyPart : public fl::Component, public Damageable {
 public:
  fl::Ref<EnemyHealth> enemy;
  float damage_multiplier = 1;
  fl::Ref<fl::AudioSource> head_shot_sound;  // set on heads only
  bool head_shot_counted = false;
  float head_shot_range = 15;

  void hit(const Hit& h) override;
  bool is_head() const { return static_cast<bool>(head_shot_sound); }

  static void describe(fl::TypeBuilder<BodyPart>& t);

 protected:
  // Whether this hit, already passed on, counts as a head shot.
  virtual bool counts_head_shot(const Hit& h) const;
  // After the sound played and the part was marked as counted.
  virtual void on_head_shot(const Hit&) {}
};

}  // namespace fw
