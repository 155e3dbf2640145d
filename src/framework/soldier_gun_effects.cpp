#include "framework/soldier_gun_effects.h"

#include "engine/app/application.h"
#include "engine/physics/physics_world.h"
#include "framework/enemy_brain.h"
#include "framework/player_controller.h"
#include "framework/weapon_effects.h"

namespace fw {

namespace {
constexpr float kSeenWithin = 120;  // metres: a flash farther off is less than a pixel
}  // namespace

void SoldierGunEffects::on_late_frame() {
  // Components stay on their object for its whole life: once found, the brain is never looked up again.
  if (!brain_) brain_ = object().get_component<EnemyBrain>();
  EnemyBrain* brain = brain_;
  if (!brain || brain->shots_fired == shots_seen_) return;
  int fired = brain->shots_fired - shots_seen_;
  shots_seen_ = brain->shots_fired;
  PlayerController* player = PlayerController::current();
  WeaponEffects* effects = player ? player->object().get_component<WeaponEffects>() : nullptr;
  if (!effects || fired < 0) return;
  fl::Vec3 from = transform().transform_point(muzzle);
  if (fl::distance(from, player->transform().position()) > kSeenWithin) return;
  fl::Vec3 dir = brain->last_shot_direction();
  float reach = brain->attack_range * 1.5f;
  for (int i = 0; i < fired; ++i) {
    // Rounds meant to miss all show, so the player sees where they come from.
    bool tracer = brain->last_shot_warned() || (shots_seen_ - i) % 3 == 0;
    fl::Vec3 end = from + dir * reach;
    // Only a tracer needs to know where the round stops.
    if (tracer)
      if (auto hit = app().physics().raycast(from, dir, reach, fl::default_raycast_layers(), &object()))
        end = hit->point;
    effects->shot(from, end, tracer, false);
  }
}

void SoldierGunEffects::describe(fl::TypeBuilder<SoldierGunEffects>& t) {
  t.field("muzzle", &SoldierGunEffects::muzzle);
}
FL_REGISTER_COMPONENT(SoldierGunEffects)

}  // namespace fw
