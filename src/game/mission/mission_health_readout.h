#pragma once
// The player's health read-out in a mission: besides the number it fills the health bar, the
// image named "health_slider". A hidden negative value shows "0" and leaves the bar as it was.
#include "framework/health_readout.h"

class MissionHealthReadout : public fw::HealthReadout {
 public:
  static void describe(fl::TypeBuilder<MissionHealthReadout>& t) { t.base<fw::HealthReadout>(); }

 protected:
  void show(int value) override;
};
