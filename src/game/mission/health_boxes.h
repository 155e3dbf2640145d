#pragma once
// The health-box steps that the mission setup and the HUD share.
#include "engine/core/component.h"

namespace mission {

// The player's hit points when whole; a box then would be wasted.
inline constexpr float kFullHealth = 100;
// How long the full-health message shows, in game seconds.
inline constexpr double kFullHealthMessageSeconds = 1.5;

// Reads the stored boxes into `count`. At full health nothing is spent and `full_health` shows a
// moment; with none left the game stands still and `no_box` shows; both false. Otherwise one box
// is taken and saved (true).
bool spend_health_box(fl::Component& self, int& count, fl::SceneObject& no_box, fl::SceneObject& full_health);
// Closes both health pop-ups and lets the game run again.
void close_health_pop_ups(fl::Component& self, fl::SceneObject& no_box, fl::SceneObject& full_health);

}  // namespace mission
