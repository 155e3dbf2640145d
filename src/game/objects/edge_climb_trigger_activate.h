#pragma once
// Switches a box collider on when anything enters its trigger.
#include "engine/core/component_type.h"
#include "engine/physics/collider.h"

class EdgeClimbTriggerActivate : public fl::Component {
 public:
  fl::Ref<fl::BoxCollider> triggerToActivate;
  static void describe(fl::TypeBuilder<EdgeClimbTriggerActivate>& t);

 protected:
  void on_trigger_enter(fl::Collider& other) override;
};
