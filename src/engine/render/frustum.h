#pragma once
// What a view can see, for leaving out of a pass what cannot show in it.
#include <array>

#include "engine/render/matrix.h"

namespace fl {

// The six planes of a view's frustum (a·x + b·y + c·z + d ≥ 0 inside).
using Frustum = std::array<std::array<float, 4>, 6>;
Frustum frustum_of(const Mat4& view_projection);

bool sphere_visible(const Frustum& view, const Vec3& centre, float radius);

// Whether the shadow of a caster in the ball, cast away from `to_sun`, can fall in the view.
bool shadow_may_show(const Frustum& view, const Vec3& to_sun, const Vec3& centre, float radius);

}  // namespace fl
