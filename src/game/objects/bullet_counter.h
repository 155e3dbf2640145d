#pragma once
// Loads one gun's ammunition from the mission counters before its first frame.
#include "engine/core/component_type.h"
#include "framework/weapon.h"

class Bullet_counter : public fl::Component {
 public:
  fl::Ref<fw::Weapon> gun;
  static void describe(fl::TypeBuilder<Bullet_counter>& t);

 protected:
  void on_first_frame() override;
};
