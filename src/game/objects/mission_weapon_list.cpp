#include "game/objects/mission_weapon_list.h"

#include "engine/store/preference_store.h"
#include "game/state/keys.h"
#include "game/state/shop_items.h"

void mission_weapon_list::describe(fl::TypeBuilder<mission_weapon_list>& t) {
  t.base<fw::WeaponList>();
  t.field("img_plus", &mission_weapon_list::img_plus);
  t.field("bullet_bsar", &mission_weapon_list::bullet_bsar);
  t.op("gun_change", &mission_weapon_list::gun_change);
}
FL_REGISTER_COMPONENT(mission_weapon_list)

void mission_weapon_list::choose_starting_weapon() {
  count = 0;
  // The shop's gun in use, when the mission carries it (slot k is the shop's item k + 1); the gun
  // change goes on from there.
  if (int in_use = shop_items::in_use(prefs()); in_use != 0 && weapon(in_use)) {
    count = in_use;
    select_weapon(in_use);
    return;
  }
  fw::Weapon* first = weapon(first_slot);
  if (first && first->owned) {
    select_weapon(first_slot);
    return;
  }
  select_weapon(0);
  img_plus->set_active(true);
  bullet_bsar->set_active(true);
}

void mission_weapon_list::on_select(int slot) {
  // Slot 0 stays reachable through gun_change, which never looks at the mark.
  if (slot != 0)
    if (fw::Weapon* w = weapon(0)) w->owned = false;
}

void mission_weapon_list::gun_change() {
  // Slot k belongs to the shop's item k + 1; slot 0's item is always owned, so no key is read for it.
  while (count != kSlotCount - 1) {
    count += 1;
    if (prefs().get(keys::BuyItem(count + 1)) == 1) {
      select_weapon(count);
      return;
    }
  }
  count = 0;
  select_weapon(0);
}
