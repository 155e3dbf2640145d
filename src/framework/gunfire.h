#pragma once
// Where shots were fired in the last second of game time, by the player or a soldier, for what
// reacts to gunfire without being a soldier (villagers who cower). Soldiers hear shots through
// EnemyBrain::hear_shot, which records them here.
#include "engine/core/math.h"

namespace fw {

void record_shot(const fl::Vec3& position);
// Whether a shot was fired within `range` of `position` at game time `since` or later.
bool shot_near(const fl::Vec3& position, float range, double since);

}  // namespace fw
