#pragma once
// GunMotion: moves the gun in hand (on the weapon list's object, the parent of the slots) as the
// player uses it: a slow idle sway, a bob while walking, a kick back and up on every shot, and a
// dip and tilt while reloading. A slot's ClipPlayer, when its model has one, plays the gun's own
// "reload" clip stretched to the reload time, and "raise" when the gun is taken in hand.
#include "engine/core/component_type.h"
#include "engine/core/math.h"

namespace fw {

class Weapon;

class GunMotion : public fl::Component {
 public:
  float sway = 0.004f;  // metres of the idle sway
  float bob = 0.014f;   // metres of the walking bob at walking speed
  float kick = 0.05f;   // metres back on a shot (it tips up by kick × 80 degrees)

  static void describe(fl::TypeBuilder<GunMotion>& t);

 protected:
  void on_first_frame() override;
  void on_late_frame() override;

 private:
  fl::Vec3 rest_position_;
  fl::Quat rest_rotation_;
  fl::Vec3 last_eye_;
  const Weapon* last_weapon_ = nullptr;
  int last_rounds_ = 0;
  float time_ = 0, phase_ = 0, recoil_ = 0, reload_time_ = 0;
  bool was_reloading_ = false;
};

}  // namespace fw
