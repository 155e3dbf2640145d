#pragma once
// Pushed sideways and made to jump on a physics body by the arrow and letter keys.
#include "engine/core/component_type.h"

namespace fl {
class RigidBody;
}

class charactercontroller_sidescroller : public fl::Component {
 public:
  float itsVelocity = 200;  // sideways push force
  fl::Ref<fl::RigidBody> itsRigidBody;
  bool itsGrounded = true;
  static void describe(fl::TypeBuilder<charactercontroller_sidescroller>& t);

 protected:
  void on_create() override;
  void on_physics_step() override;
  void on_collision_enter(fl::Collider& other) override;
};
