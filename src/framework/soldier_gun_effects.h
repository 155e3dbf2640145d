#pragma once
// SoldierGunEffects: beside a soldier's EnemyBrain, shows each of its shots as the player's
// shared WeaponEffects draw them: a muzzle flash at the rifle and, every third round of a burst
// and every round of a burst meant to miss, a tracer along the round's path.
#include "engine/core/component_type.h"

namespace fw {

class EnemyBrain;

class SoldierGunEffects : public fl::Component {
 public:
  fl::Vec3 muzzle{0.15f, 1.4f, 0.85f};  // the rifle's muzzle, in the soldier's own axes

  static void describe(fl::TypeBuilder<SoldierGunEffects>& t);

 protected:
  void on_late_frame() override;

 private:
  EnemyBrain* brain_ = nullptr;
  int shots_seen_ = 0;
};

}  // namespace fw
