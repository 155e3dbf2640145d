#pragma once
// A gun that writes "clip / spare" into the HUD text "t_bullet" every frame, paused or not.
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "framework/weapon.h"

namespace fl {
class Text;
}

class mission_weapon : public fw::Weapon {
 public:
  static void describe(fl::TypeBuilder<mission_weapon>& t);

 protected:
  void on_late_frame() override;

 private:
  fl::Text* ammo_text();
  fl::Ref<fl::Text> ammo_text_;  // the last "t_bullet" found: looked up again only once it is hidden or gone
};
