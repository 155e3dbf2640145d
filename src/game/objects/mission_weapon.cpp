/*
 * Writes the gun's ammunition to the HUD late in each frame, then runs the base weapon's own
 * late-frame work. The text found is kept between frames, and without one the writing is skipped.
 */
#include "game/objects/mission_weapon.h"

#include "engine/ui/widgets.h"

void mission_weapon::describe(fl::TypeBuilder<mission_weapon>& t) { t.base<fw::Weapon>(); }
FL_REGISTER_COMPONENT(mission_weapon)

fl::Text* mission_weapon::ammo_text() {
  fl::Text* text = ammo_text_.get();
  if (text && text->object().active_in_hierarchy() && text->object().name == "t_bullet") return text;
  // Cleared before the search, so a failed search leaves no old reference behind.
  ammo_text_ = {};
  fl::SceneObject* o = find("t_bullet");
  text = o ? o->get_component<fl::Text>() : nullptr;
  if (text) ammo_text_ = fl::Ref<fl::Text>(o, text);
  return text;
}

void mission_weapon::on_late_frame() {
  if (fl::Text* text = ammo_text()) text->text = fmt::format("{} / {}", rounds_in_clip, spare_ammo);
  fw::Weapon::on_late_frame();
}
