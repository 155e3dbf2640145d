/*
 * Extends the base read-out by turning health into a bar fill: 75 gives 0.75, 100 gives 1.
 */
#include "game/mission/mission_health_readout.h"

#include "game/mission/scene_lookup.h"

FL_REGISTER_COMPONENT(MissionHealthReadout)

void MissionHealthReadout::show(int value) {
  fw::HealthReadout::show(value);
  if (value >= 0 || show_negative)
    mission::required_widget<fl::Image>("health_slider").set_fill_amount(static_cast<float>(value) / 100.0f);
}
