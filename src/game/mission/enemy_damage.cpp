/*
 * Turns damage to an enemy into mission bookkeeping. The base class is handed the hit, and the two
 * hooks here keep the health bar in step and account for a death in the static counters of
 * level_handeling. The kill that leaves no soldiers and no drums marks the mission complete and
 * brings up the result scene after a delay.
 */
#include "game/mission/enemy_damage.h"

#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "game/mission/level_handling.h"
#include "game/mission/scene_lookup.h"
#include "game/objects/soldier_running.h"

using n_level_handeling::level_handeling;

void EnemyDamage::describe(fl::TypeBuilder<EnemyDamage>& t) {
  t.base<fw::EnemyHealth>();
  t.field("slid", &EnemyDamage::slid);
  t.field("health_bar_slider", &EnemyDamage::health_bar_slider);
  t.op("LoadNextScene", &EnemyDamage::LoadNextScene);
  // The kill accounting relies on both; a soldier without them could never be counted.
  t.check([](const EnemyDamage& e) -> std::string {
    if (!e.slid) return "slid: the enemy's health bar slider must be set";
    if (!e.health_bar_slider) return "health_bar_slider: the enemy's health bar object must be set";
    return "";
  });
}
FL_REGISTER_COMPONENT(EnemyDamage)

void EnemyDamage::hit(const fw::Hit& h) {
  fl::log().write("Damage");
  fw::EnemyHealth::hit(h);
}

void EnemyDamage::on_damaged(const fw::Hit&) { slid->set_value(hit_points); }

void EnemyDamage::on_killed(const fw::Hit&) {
  slid->set_value(0);
  health_bar_slider->destroy();
  if (auto* runner = object().get_component<soldier_running>()) runner->speed = 0;
  level_handeling::is_first_shoot = true;
  level_handeling::i_totSoldier -= 1;
  // A scene without the counter still counts the kill and can still be won.
  if (auto* counter = mission::find_widget<fl::Text>("t_soldierText"))
    counter->text = std::to_string(level_handeling::i_totSoldier);
  else
    fl::log().error("the scene has no active object \"t_soldierText\" to show the soldiers left");
  // Both counts must be used up: killing the last soldier with one drum standing does not end the
  // mission here.
  if (level_handeling::i_totSoldier <= 0 && level_handeling::i_totDrum == 0) {
    // The result scene reads this flag to choose between its win and fail panels, so it is set
    // before that scene loads.
    level_handeling::is_complete = true;
    call_later("LoadNextScene", kResultDelay);
  }
}

void EnemyDamage::LoadNextScene() { scenes().load("level_end"); }
