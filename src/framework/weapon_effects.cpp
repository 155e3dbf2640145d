#include "framework/weapon_effects.h"

namespace fw {

void WeaponEffects::explosion_at(const fl::Vec3& position) {
  ++bursts_;
  fl::SceneObject* effect = explosion_effect.get();
  if (!effect) return;
  effect->transform.set_position(position);
  effect->set_active(false);  // restarts a burst still showing
  effect->set_active(true);
  call_later("end_burst", effect_time);
}

void WeaponEffects::end_burst() {
  if (explosion_effect) explosion_effect->set_active(false);
}

void WeaponEffects::describe(fl::TypeBuilder<WeaponEffects>& t) {
  t.field("explosion_effect", &WeaponEffects::explosion_effect);
  t.field("effect_time", &WeaponEffects::effect_time);
  t.op("end_burst", &WeaponEffects::end_burst);
}
FL_REGISTER_COMPONENT(WeaponEffects)

}  // namespace fw
