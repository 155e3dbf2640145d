#pragma once
// ViewShake: on the player's camera, turns the picture (never the aim): a kick up on each shot
// that settles in `recovery` seconds, and a shake that dies away (a blast nearby).
#include "engine/core/component_type.h"

namespace fw {

class ViewShake : public fl::Component {
 public:
  float recovery = 0.15f;  // seconds

  void kick(float degrees);
  void shake(float degrees, float seconds);
  // How far the shake swings now; it dies away to 0.
  float shake_degrees() const { return shake_length_ > 0 ? shake_ * shake_left_ / shake_length_ : 0; }

  static void describe(fl::TypeBuilder<ViewShake>& t);

 protected:
  void on_late_frame() override;

 private:
  float kick_ = 0, shake_ = 0, shake_left_ = 0, shake_length_ = 0, time_ = 0;
};

}  // namespace fw
