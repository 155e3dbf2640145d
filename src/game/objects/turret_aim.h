#pragma once
// A tank's turret (the `turret` node of its model, played by the ClipPlayer on this object): it
// turns toward the player once he is within `range`, at most `turnSpeed` degrees a second, and
// otherwise sweeps slowly `sweep` degrees either side of the hull's front. A tank that does not
// `trackPlayer` (the ride's own) only sweeps.
#include "engine/core/component_type.h"
#include "engine/render/mesh_renderer.h"

class TurretAim : public fl::Component {
 public:
  bool trackPlayer = true;
  float range = 60;
  float turnSpeed = 30;
  float sweep = 30;

  float turn() const { return turn_; }  // degrees from the hull's front, + to the right
  static void describe(fl::TypeBuilder<TurretAim>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;

 private:
  float wanted() const;
  fl::ClipPlayer* clips_ = nullptr;
  float turn_ = 0;
};
