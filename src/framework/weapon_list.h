#pragma once
// WeaponList: the player's weapon slots (14 objects, each with a Weapon). Selecting a slot
// switches its object on and every other slot's object off, so only the weapon in hand runs.
// Before its first frame it switches every slot off, then runs choose_starting_weapon(). A scene
// must give it exactly 14 slots, each with a Weapon.
#include <vector>

#include "engine/core/component_type.h"

namespace fw {

class Weapon;

class WeaponList : public fl::Component {
 public:
  static constexpr int kSlotCount = 14;
  std::vector<fl::Ref<fl::SceneObject>> slots;
  int first_slot = 0;

  void select_weapon(int slot);  // out-of-range slots are refused with an error line
  int current_slot() const { return current_; }
  Weapon* weapon(int slot) const;
  Weapon* current_weapon() const { return weapon(current_); }

  static void describe(fl::TypeBuilder<WeaponList>& t);

 protected:
  void on_first_frame() override;
  // The starting weapon; the framework's choice is `first_slot`.
  virtual void choose_starting_weapon();
  // Called by select_weapon before the slots switch.
  virtual void on_select(int) {}

 private:
  int current_ = -1;
};

}  // namespace fw
