#pragma once
// The autopilot plays the running mission as a player would: it turns to the nearest living enemy,
// aims (every other kill a head shot) and fires, stepping up to an enemy it cannot see.
#include <string>

namespace fl {

class Application;

// Plays until no enemy has been alive for 90 frames, the player dies, or the scene changes: then
// "". After `seconds` of real time it gives up and says how many enemies are still alive.
// `human` limits it like a person: reaction time, turn rate, aim error.
std::string run_autopilot(Application& app, float seconds, bool human = false);

}  // namespace fl
