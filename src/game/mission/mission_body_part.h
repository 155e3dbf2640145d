#pragma once
// An enemy's hit collider in a mission: a counted head shot raises the mission's head-shot
// count, which the result screen pays for.
#include "framework/body_part.h"

class MissionBodyPart : public fw::BodyPart {
 public:
  static void describe(fl::TypeBuilder<MissionBodyPart>& t) { t.base<fw::BodyPart>(); }

 protected:
  void on_head_shot(const fw::Hit& h) override;
};
