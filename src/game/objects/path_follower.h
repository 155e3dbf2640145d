#pragma once
// Follows a looping route of way-points at one speed shared by every follower; all stop once
// the mission is won.
#include <vector>

#include "engine/core/component_type.h"

class pathFollower : public fl::Component {
 public:
  std::vector<fl::Ref<fl::SceneObject>> path;
  static float speed;
  float reachDistance = 0.5f;
  int currentPoint = 0;
  static void describe(fl::TypeBuilder<pathFollower>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;
};
