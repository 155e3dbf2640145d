#pragma once
// Objects driven by the arrow and letter keys: one turns and walks on the ground inside a square,
// one is pushed sideways and jumps on a physics body.
#include "engine/core/component_type.h"

namespace fl {
class RigidBody;
}

class charactercontroller : public fl::Component {
 public:
  float itsVelocity = 30;  // metres per second; four times that in degrees per second of turning
  static void describe(fl::TypeBuilder<charactercontroller>& t);

 protected:
  void on_frame() override;
};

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
