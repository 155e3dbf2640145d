#pragma once
// Where a scripted player (the autopilot, the scripts' `hunt`) stands to see his mark. They are
// perfect players and may step there at once; the playtest player walks.
#include <functional>

#include "engine/core/math.h"

namespace fw {
class PlayerController;
}

namespace fl {

class Application;
class SceneObject;

// Whether the first thing on the line from `eye` to `aim` belongs to `mark`.
bool in_sight(Application& app, const Vec3& eye, const SceneObject& mark, const Vec3& aim, const SceneObject* ignore);

// Where the player steps to see `aim` on `mark` from `range` away: a spot on the navigation mesh,
// on his side of the mark if that will do, else the first of the other directions around it, and
// nearer if none sees it, on his own floor or the mark's (a man at an upper window is seen from
// the room he stands in); `clear` may turn spots down. Straight towards him when none will do.
Vec3 spot_seeing(Application& app, fw::PlayerController& player, const SceneObject& mark, const Vec3& aim, float range,
                 const std::function<bool(const Vec3&)>& clear = {});

}  // namespace fl
