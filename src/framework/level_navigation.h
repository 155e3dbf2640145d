#pragma once
// The level's navigation: its static geometry (every enabled, solid collider of the loaded scene
// on the default layer whose object has no rigid body: the ground, buildings, walls, props;
// characters sit on layers of their own and are left out) and the mesh built from it.
#include "engine/nav/nav_mesh.h"

namespace fl {
class SceneManager;
}

namespace fw {

fl::NavTriangles level_geometry(const fl::SceneManager& scenes);

// The mesh of the loaded scene, built when first asked for after a load (soldiers ask when they
// start chasing, movers when they first head for their target, once the level's objects are out).
// Null when it cannot be built: the reason is logged once and they walk straight at their target.
const fl::NavMesh* level_navigation();

}  // namespace fw
