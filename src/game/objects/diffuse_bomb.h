#pragma once
// A bomb to defuse: the player stands in its zone, once every soldier is down, until the stay
// events add up.
#include "engine/core/component_type.h"

class diffuse_bomb : public fl::Component {
 public:
  static constexpr float kStaysToDefuse = 500;
  float counter = 0;

  void LoadNextScene();
  static void describe(fl::TypeBuilder<diffuse_bomb>& t);

 protected:
  void on_trigger_stay(fl::Collider& other) override;
  void on_trigger_leave(fl::Collider& other) override;
};
