#pragma once
// The player's guns in a mission are the ones bought in the item shop: the weapon list picks the
// starting gun and cycles through the owned ones; the gun in hand shows its ammunition on the HUD.
#include "engine/core/component_type.h"
#include "engine/physics/collider.h"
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

// A gun that writes "spare/in clip" into the HUD text "t_bullet" every frame, paused or not.
class mission_weapon : public fw::Weapon {
 public:
  static void describe(fl::TypeBuilder<mission_weapon>& t);

 protected:
  void on_late_frame() override;
};

// Loads one gun's ammunition from the mission counters before its first frame.
class Bullet_counter : public fl::Component {
 public:
  fl::Ref<fw::Weapon> gun;
  static void describe(fl::TypeBuilder<Bullet_counter>& t);

 protected:
  void on_first_frame() override;
};

// Switches a box collider on when anything enters its trigger.
class EdgeClimbTriggerActivate : public fl::Component {
 public:
  fl::Ref<fl::BoxCollider> triggerToActivate;
  static void describe(fl::TypeBuilder<EdgeClimbTriggerActivate>& t);

 protected:
  void on_trigger_enter(fl::Collider& other) override;
};
