#pragma once
// A soldier running a looping route of way-points.
#include <vector>

#include "engine/core/component_type.h"

// The kill accounting stops him by setting speed to 0.
class soldier_running : public fl::Component {
 public:
  std::vector<fl::Ref<fl::SceneObject>> path;
  float speed = 0;
  float reachDistance = 0.5f;
  int currentPoint = 0;
  static void describe(fl::TypeBuilder<soldier_running>& t);

 protected:
  void on_frame() override;
};
