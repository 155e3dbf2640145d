#pragma once
// The mission's enemy damage receiver: drives the enemy's floating health bar and, when the
// enemy dies, counts the kill, rewrites the soldier counter and ends the mission once nothing
// is left to kill or destroy. Every death counts, whoever caused it.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "framework/enemy_health.h"

class EnemyDamage : public fw::EnemyHealth {
 public:
  static constexpr double kResultDelay = 3.0;  // seconds of game time from the last kill

  fl::Ref<fl::Slider> slid;                    // range must match the starting hit points
  fl::Ref<fl::SceneObject> health_bar_slider;  // root of the floating bar, gone with the enemy

  void hit(const fw::Hit& h) override;
  void LoadNextScene();

  static void describe(fl::TypeBuilder<EnemyDamage>& t);

 protected:
  void on_damaged(const fw::Hit& h) override;
  void on_killed(const fw::Hit& h) override;
};
