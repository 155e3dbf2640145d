#pragma once
// Orbit: moves its object slowly round a point on a circle, looking at the point (a menu's camera
// over its backdrop). It keeps turning while the game stands still: it counts unscaled time.
#include "engine/core/component_type.h"

namespace fw {

class Orbit : public fl::Component {
 public:
  fl::Vec3 centre;    // what it circles and looks at
  float radius = 30;  // metres from the centre, across the ground
  float height = 12;  // metres above the centre
  float degrees_per_second = 2;
  float start_degrees = 0;  // where on the circle it begins (0: on the centre's +z side)

  static void describe(fl::TypeBuilder<Orbit>& t);

 protected:
  void on_create() override;
  void on_frame() override;

 private:
  void place();
  float degrees_ = 0;
};

}  // namespace fw
