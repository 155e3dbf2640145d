/*
 * Keeps one weapon object switched on by slot number, with select_weapon() as the one place that
 * changes current_. The first frame clears the slots and then asks the virtual
 * choose_starting_weapon(), so a subclass can start with another slot. Until a selection succeeds
 * current_ is -1, and weapon() answers null for that as for any slot out of range.
 */
#include "framework/weapon_list.h"

#include "engine/core/log.h"
#include "framework/weapon.h"

namespace fw {

void WeaponList::on_first_frame() {
  for (auto& slot : slots)
    if (slot) slot->set_active(false);
  choose_starting_weapon();
}

void WeaponList::choose_starting_weapon() { select_weapon(first_slot); }

void WeaponList::select_weapon(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) {
    fl::log().error(fmt::format("weapon list \"{}\" has no slot {} (it has {})", object().path(), slot, slots.size()));
    return;
  }
  // Runs while current_ still holds the old slot, so an override can compare the two.
  on_select(slot);
  // The others go off before the chosen one goes on, so two slots are not active together.
  for (int i = 0; i < static_cast<int>(slots.size()); ++i)
    if (i != slot && slots[i]) slots[i]->set_active(false);
  if (slots[slot]) slots[slot]->set_active(true);
  current_ = slot;
}

Weapon* WeaponList::weapon(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots.size()) || !slots[slot]) return nullptr;
  return slots[slot]->get_component<Weapon>();
}

void WeaponList::describe(fl::TypeBuilder<WeaponList>& t) {
  t.field("slots", &WeaponList::slots);
  t.field("first_slot", &WeaponList::first_slot);
  t.op("select_weapon", &WeaponList::select_weapon);
  t.check([](const WeaponList& list) -> std::string {
    if (list.slots.size() != kSlotCount)
      return fmt::format("slots: expected {} weapon slots, got {}", kSlotCount, list.slots.size());
    for (size_t i = 0; i < list.slots.size(); ++i)
      if (!list.slots[i] || !list.slots[i]->get_component<Weapon>())
        return fmt::format("slots: entry {} has no Weapon", i);
    if (list.first_slot < 0 || list.first_slot >= kSlotCount)
      return fmt::format("first_slot: expected 0 to {}, got {}", kSlotCount - 1, list.first_slot);
    return "";
  });
}
FL_REGISTER_COMPONENT(WeaponList)

}  // namespace fw
