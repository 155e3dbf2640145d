#pragma once
// A gun's figures in the item shop, each with its unit and a bar on one scale for every gun, so
// two guns compare at a glance. The figures are the gun's own in a mission.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

class gun_stats : public fl::Component {
 public:
  // What fills a bar: the same for every gun.
  static constexpr float kFullDamage = 200, kFullRoundsPerMinute = 900, kFullMagazine = 100, kFullRange = 800;

  float damage = 0;     // per shot
  float fire_rate = 0;  // shots a second, as the gun has it
  int magazine = 0;     // rounds
  float range = 0;      // metres
  fl::Ref<fl::Text> damage_text, rate_text, magazine_text, range_text;
  fl::Ref<fl::Image> damage_bar, rate_bar, magazine_bar, range_bar;

  static void describe(fl::TypeBuilder<gun_stats>& t);

 protected:
  void on_create() override;
};
