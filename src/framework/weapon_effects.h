#pragma once
// WeaponEffects: the player's shared effects. explosion_at() moves the explosion effect object
// there and bursts it: switched on for `effect_time` seconds of game time.
#include "engine/core/component_type.h"

namespace fw {

class WeaponEffects : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> explosion_effect;
  float effect_time = 1.5f;

  void explosion_at(const fl::Vec3& position);
  int bursts() const { return bursts_; }
  void end_burst();

  static void describe(fl::TypeBuilder<WeaponEffects>& t);

 private:
  int bursts_ = 0;
};

}  // namespace fw
