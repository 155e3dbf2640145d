#pragma once
// The zone that loses the mission when a soldier walks in.
#include "engine/core/component_type.h"

class soldier_enter : public fl::Component {
 public:
  static void describe(fl::TypeBuilder<soldier_enter>& t);

 protected:
  void on_trigger_enter(fl::Collider& other) override;
};
