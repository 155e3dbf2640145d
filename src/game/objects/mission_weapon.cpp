#include "game/objects/mission_weapon.h"

#include "engine/ui/widgets.h"

void mission_weapon::describe(fl::TypeBuilder<mission_weapon>& t) { t.base<fw::Weapon>(); }
FL_REGISTER_COMPONENT(mission_weapon)

void mission_weapon::on_late_frame() {
  if (fl::SceneObject* o = find("t_bullet"))
    if (auto* text = o->get_component<fl::Text>()) text->text = fmt::format("{} / {}", rounds_in_clip, spare_ammo);
  fw::Weapon::on_late_frame();
}
