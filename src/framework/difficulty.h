#pragma once
// Difficulty: how hard the soldiers fight, a saved setting of the player ("fireline.difficulty",
// 0 easy, 1 normal, 2 hard). Each level scales the soldiers' reaction time, the spread of their
// shots, the damage a hit does, how far they see, how long they wait before they go round a
// player or come looking for one who hides, whether a soldier's first burst at a player who has
// not seen him misses on purpose, and how hard the player's own hits wound them.
#include "engine/store/pref_key.h"

namespace fl {
class PreferenceStore;
}

namespace fw {

inline const fl::PrefKey<int> DifficultyKey{"fireline.difficulty", 1};  // 0..2

struct Difficulty {
  enum Level { Easy = 0, Normal = 1, Hard = 2 };
  Level level = Normal;
  float reaction = 1;  // times the soldier's reaction time
  float spread = 1;    // times his spread
  float damage = 1;    // times his damage
  float sight = 1;     // times his sight range
  float patience = 1;  // times the waits before a flank and before a search party
  bool warning_burst = true;
  float wounding = 1;  // times the damage the player's hits do to a soldier

  static Difficulty of(Level level);
  // The saved level; an absent key is normal; a value out of range or of another kind is logged
  // and normal is used.
  static Difficulty load(const fl::PreferenceStore& store);
};

}  // namespace fw
