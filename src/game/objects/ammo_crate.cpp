/*
 * Refills the current weapon of the first weapon list found under a living player, and spends a
 * charge only if rounds went in.
 */
#include "game/objects/ammo_crate.h"

#include "engine/physics/collider.h"
#include "framework/lookup.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"

void AmmoCrate::describe(fl::TypeBuilder<AmmoCrate>& t) {
  t.field("charges", &AmmoCrate::charges);
  t.field("sound", &AmmoCrate::sound);
  t.field("marker", &AmmoCrate::marker);
}
FL_REGISTER_COMPONENT(AmmoCrate)

void AmmoCrate::on_trigger_enter(fl::Collider& other) {
  if (charges <= 0) return;
  auto* player = fw::live_in_ancestors<fw::PlayerController>(other.object());
  if (!player || player->dead()) return;
  auto lists = player->object().get_components_in_children<fw::WeaponList>();
  fw::Weapon* gun = lists.empty() ? nullptr : lists.front()->current_weapon();
  // The refill happens inside this test; a result of 0 leaves before the sound and the charge.
  if (!gun || gun->refill_spare() == 0) return;
  if (sound) sound->play();
  if (--charges == 0 && marker) marker->set_active(false);
}
