#pragma once
// The health-box steps that the mission setup and the HUD share.
#include "engine/core/component.h"

namespace mission {

// Reads the stored boxes into `count`. With none left the game stands still and `pop_up` shows
// (false); otherwise one box is taken and saved (true).
bool spend_health_box(fl::Component& self, int& count, fl::SceneObject& pop_up);
// Closes both health pop-ups and lets the game run again.
void close_health_pop_ups(fl::Component& self, fl::SceneObject& no_box, fl::SceneObject& full_health);

}  // namespace mission
