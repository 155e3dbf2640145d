/*
 * Copies the mission's bullet count into the gun's spare ammunition and sets its clip size to 10.
 */
#include "game/objects/bullet_counter.h"

#include "game/state/mission_counters.h"

void Bullet_counter::describe(fl::TypeBuilder<Bullet_counter>& t) { t.field("gun", &Bullet_counter::gun); }
FL_REGISTER_COMPONENT(Bullet_counter)

void Bullet_counter::on_first_frame() {
  gun->spare_ammo = n_level_handeling::MissionCounters::i_bullet;
  gun->clip_size = 10;
}
