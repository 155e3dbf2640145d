#pragma once
// The level's static geometry, as the navigation mesh is built from: every enabled, solid
// collider of the loaded scene on the default layer whose object has no rigid body (the ground,
// buildings, walls, props). Characters sit on layers of their own and are left out.
#include "engine/nav/nav_mesh.h"

namespace fl {
class SceneManager;
}

namespace fw {

fl::NavTriangles level_geometry(const fl::SceneManager& scenes);

}  // namespace fw
