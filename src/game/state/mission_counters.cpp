/*
 * Gives the shared mission counters their storage and starting values, zero or false, and a reset
 * block that puts the same values back.
 */
#include "game/state/mission_counters.h"

#include "engine/core/class_reset.h"

namespace n_level_handeling {

int MissionCounters::i_totSoldier = 0;
int MissionCounters::i_TotalLevelSoldires = 0;
int MissionCounters::i_totDrum = 0;
bool MissionCounters::is_complete = false;
int MissionCounters::bomb_destroy = 0;
bool MissionCounters::is_first_shoot = false;
bool MissionCounters::is_time = false;
int MissionCounters::i_bullet = 0;
int MissionCounters::i_score = 0;
int MissionCounters::i_tot_headShot = 0;
bool MissionCounters::is_bomb_placed = false;

// Statics keep their values until something assigns them, so a counter added above needs its line
// here too, or a reset would leave its old value in place.
FL_CLASS_RESET(MissionCounters) {
  MissionCounters::i_totSoldier = 0;
  MissionCounters::i_TotalLevelSoldires = 0;
  MissionCounters::i_totDrum = 0;
  MissionCounters::is_complete = false;
  MissionCounters::bomb_destroy = 0;
  MissionCounters::is_first_shoot = false;
  MissionCounters::is_time = false;
  MissionCounters::i_bullet = 0;
  MissionCounters::i_score = 0;
  MissionCounters::i_tot_headShot = 0;
  MissionCounters::is_bomb_placed = false;
}

}  // namespace n_level_handeling
