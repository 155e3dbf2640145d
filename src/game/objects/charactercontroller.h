#pragma once
// Turns and walks on the ground inside a square, driven by the arrow and letter keys.
#include "engine/core/component_type.h"

class charactercontroller : public fl::Component {
 public:
  float itsVelocity = 30;  // metres per second; four times that in degrees per second of turning
  static void describe(fl::TypeBuilder<charactercontroller>& t);

 protected:
  void on_frame() override;
};
