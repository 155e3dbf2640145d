#pragma once
// Difficulty: how hard the soldiers fight, a saved setting of the player ("fireline.difficulty",
// 0 easy, 1 normal, 2 hard). Each level scales the soldiers' reaction time, the spread of their
// shots and the damage a hit does.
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

  static Difficulty of(Level level);
  // The saved level; an absent key is normal; a value out of range or of another kind is logged
  // and normal is used.
  static Difficulty load(const fl::PreferenceStore& store);
};

}  // namespace fw
