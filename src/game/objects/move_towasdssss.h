#pragma once
// Moves straight toward `target`, never past it; stays on it and follows it.
#include "engine/core/component_type.h"

class move_towasdssss : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> target;
  float speed = 2;
  static void describe(fl::TypeBuilder<move_towasdssss>& t);

 protected:
  void on_frame() override;
};
