#pragma once
// A gun that writes "spare/in clip" into the HUD text "t_bullet" every frame, paused or not.
#include "engine/core/component_type.h"
#include "framework/weapon.h"

class mission_weapon : public fw::Weapon {
 public:
  static void describe(fl::TypeBuilder<mission_weapon>& t);

 protected:
  void on_late_frame() override;
};
