#pragma once
// Where the walkers stood a frame ago, so each keeps his distance from the others and from the
// player without sweeping his body against theirs: in a throng that costs what the open does.
#include "engine/core/math.h"

namespace fl {
class SceneObject;
}

namespace fw {

// Where `self` stands this frame, for the others: once a frame, walking or not.
void stand_in_crowd(const fl::SceneObject& self, const fl::Vec3& feet);
// The step that takes a walker of `radius` and `height` at `at` out of the others' room (and the
// player's), from where they stood a frame ago.
fl::Vec3 room_from_others(const fl::SceneObject& self, const fl::Vec3& at, float radius, float height);

}  // namespace fw
