#pragma once
// Turns its object by fixed degrees every frame (not scaled by the frame time): the turning
// display of a gun model.
#include "engine/core/component_type.h"

class gun_name : public fl::Component {
 public:
  int xAngle = 0;
  int yAngle = 0;
  int zAngle = 0;

  static void describe(fl::TypeBuilder<gun_name>& t);

 protected:
  void on_frame() override;
};
