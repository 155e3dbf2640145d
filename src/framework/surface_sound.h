#pragma once
// What a surface sounds like when it is walked on or struck, told from what it looks like. The
// sound sets are named after it: "footstep_wood", "impact_metal", "casing_concrete".
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace fl {
class PhysicsWorld;
class SceneObject;
}  // namespace fl

namespace fw {

enum class SoundSurface { dirt, concrete, wood, metal, body };

const char* surface_name(SoundSurface surface);
// People are a body; anything else by the material or model of its look (its own, or its
// nearest parent's that has one). Nothing when the look does not say.
std::optional<SoundSurface> sound_surface_of(const fl::SceneObject& object);
// The surface under `feet`; `self` (the one standing there) is left out.
std::optional<SoundSurface> ground_under(fl::PhysicsWorld& physics, const fl::SceneObject& self, const fl::Vec3& feet);

}  // namespace fw
