#pragma once
// The movement step that every way-point follower shares, once per frame.
#include <vector>

#include "engine/core/component.h"

// Moves `self` toward path[current] by at most `max_step`, turns it to face that way-point, and
// advances `current` when the object began the frame closer than `reach` (measured before the
// move). Returns true when `current` has passed the last way-point.
bool waypoint_step(fl::SceneObject& self, const std::vector<fl::Ref<fl::SceneObject>>& path, int& current, float max_step,
                   float reach);
