#pragma once
// The mission-wide counters, class-wide fields of level_handeling: they live for the whole run, are
// set at mission start, and are the only state that mission components, the objectives and the
// result scene share. They sit here, below all of those, so an objective that counts a kill or
// completes the mission needs nothing of the mission's components.
namespace n_level_handeling {

struct MissionCounters {
  static int i_totSoldier;
  static int i_TotalLevelSoldires;
  static int i_totDrum;
  static bool is_complete;
  static int bomb_destroy;
  static bool is_first_shoot;
  static bool is_time;
  static int i_bullet;
  static int i_score;
  static int i_tot_headShot;
  static bool is_bomb_placed;
};

}  // namespace n_level_handeling
