#pragma once
// A character walking a looping route of way-points, always at 1 metre per second.
#include <vector>

#include "engine/core/component_type.h"

class char_walk : public fl::Component {
 public:
  std::vector<fl::Ref<fl::SceneObject>> path;
  float speed = 0;
  float reachDistance = 0.5f;
  int currentPoint = 0;
  static void describe(fl::TypeBuilder<char_walk>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;
};
