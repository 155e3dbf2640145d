#pragma once
// The autopilot plays the running mission as a player would: it turns to the nearest living enemy,
// aims (every other kill a head shot) and fires, stepping up to an enemy it cannot see; once no
// enemy is alive it plays the level's objective.
#include <string>

namespace fl {

class Application;

struct AutopilotOptions {
  float seconds = 180;      // of real time, before it gives up
  bool human = false;       // limited like a person: reaction time, turn rate, aim error
  bool fight_only = false;  // only the soldiers: the objective is left to the script
};

// Plays until the scene changes, the player dies, or nothing is left to do (no enemy alive for
// 90 frames and no objective it can play): then "". Once `seconds` are up it gives up and says
// how many enemies are still alive.
std::string run_autopilot(Application& app, const AutopilotOptions& options);

}  // namespace fl
