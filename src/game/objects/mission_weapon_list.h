#pragma once
// The player's guns in a mission are the ones bought in the item shop: the weapon list picks the
// starting gun and cycles through the owned ones.
#include "engine/core/component_type.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"

class mission_weapon_list : public fw::WeaponList {
 public:
  fl::Ref<fl::SceneObject> img_plus;
  fl::Ref<fl::SceneObject> bullet_bsar;
  int count = 0;  // slot most recently chosen by gun_change

  // Selects the first owned slot after `count` in shop order, or slot 0 when there is none.
  void gun_change();
  static void describe(fl::TypeBuilder<mission_weapon_list>& t);

 protected:
  void choose_starting_weapon() override;
  void on_select(int slot) override;
};
