#pragma once
// A hostage to reach once every soldier is down.
#include "engine/core/component_type.h"

class hostage_save : public fl::Component {
 public:
  void LoadNextScene();
  static void describe(fl::TypeBuilder<hostage_save>& t);

 protected:
  void on_trigger_enter(fl::Collider& other) override;
};
