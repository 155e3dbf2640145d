#pragma once
// The intro tank ride: a tank drives its route while its camera shows it, then hands over to the
// fight. The first tank past its last way-point ends the ride for every tank (is_stop is shared).
#include <vector>

#include "engine/core/component_type.h"

class TankMovement : public fl::Component {
 public:
  std::vector<fl::Ref<fl::SceneObject>> path;
  fl::Ref<fl::SceneObject> tankCam;
  fl::Ref<fl::SceneObject> soldiers;
  fl::Ref<fl::SceneObject> canvas;
  float speed = 0;
  float reachDistance = 0.5f;
  int currentPoint = 0;
  // The tank ride has ended (shared by every tank).
  static bool is_stop;

  static void describe(fl::TypeBuilder<TankMovement>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;
};
