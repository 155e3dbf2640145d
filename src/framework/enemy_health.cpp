/*
 * Applies hits to an enemy and plays out its death. hit() reads the hit points again after
 * on_damaged, so an override that raises them above 0 there prevents the kill. The fall is a
 * routine that die() starts and that turns the body a step each frame.
 */
#include "framework/enemy_health.h"

#include "engine/core/clock.h"
#include "framework/difficulty.h"
#include "framework/enemy_brain.h"
#include "framework/minimap.h"

namespace fw {

void EnemyHealth::hit(const Hit& h) {
  if (hit_points <= 0) return;
  take_damage(h);
  on_damaged(h);
  if (hit_points > 0) return;
  on_killed(h);
  die();
}

void EnemyHealth::take_damage(const Hit& h) {
  if (auto* brain = object().get_component<EnemyBrain>()) brain->alert(h.attacker_position);
  hit_points -= h.is_player ? h.damage * Difficulty::load(prefs()).wounding : h.damage;
}

void EnemyHealth::die() {
  // Keeps a second call from replaying the sound and starting another fall.
  if (dead_) return;
  dead_ = true;
  if (auto* brain = object().get_component<EnemyBrain>()) brain->stop();
  for (MapMarker* marker : object().get_components_in_children<MapMarker>()) marker->set_enabled(false);  // off the map
  if (death_sound) death_sound->play();
  start_routine(fall_over());
}

// No ragdoll: the body tips over backwards about its feet and stays there.
fl::Routine EnemyHealth::fall_over() {
  fl::Quat standing = transform().rotation();
  fl::Vec3 back_axis = transform().right();
  float turned = 0;
  while (turned < 90) {
    co_await fl::next_frame();
    // At 0.6 s and 1/60 s a frame, a step is 2.5 degrees; a fall_time of 0 turns all 90 at once.
    float step = fall_time > 0 ? static_cast<float>(90 * clock().frame_time() / fall_time) : 90;
    turned = std::min(90.0f, turned + step);
    // Turned from the saved standing pose each frame, so rounding errors don't add up.
    transform().set_rotation(fl::Quat::axis_angle(back_axis, -turned) * standing);
  }
}

void EnemyHealth::describe(fl::TypeBuilder<EnemyHealth>& t) {
  t.field("hit_points", &EnemyHealth::hit_points);
  t.field("fall_time", &EnemyHealth::fall_time);
  t.field("death_sound", &EnemyHealth::death_sound);
}
FL_REGISTER_COMPONENT(EnemyHealth)

}  // namespace fw
