#pragma once
// Lights the mission by the map chosen on the map screen ("SelectMap"): map 1 by day, 2 at dusk,
// 3 at night. Any other value (no map chosen yet) keeps the scene's own time of day. Sits on the
// object of the mission's WorldLighting.
#include "engine/core/component_type.h"

class MapTimeOfDay : public fl::Component {
 public:
  static void describe(fl::TypeBuilder<MapTimeOfDay>& t);

 protected:
  void on_create() override;
};
