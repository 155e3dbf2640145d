#pragma once
// The level's navigation: its static geometry (every enabled, solid collider of the loaded scene
// on the default layer whose object has no rigid body: the ground, buildings, walls, props, drums
// and tanks, round shapes by their bounds; characters sit on layers of their own and are left
// out) and the mesh built from it.
#include "engine/nav/nav_mesh.h"

namespace fl {
class SceneManager;
}

namespace fw {

fl::NavTriangles level_geometry(const fl::SceneManager& scenes);

// The mesh of the loaded scene, built when first asked for after a load and again when its static
// geometry has changed since (a fuel tank appears, a drum is gone); ask each time, never keep it
// past the frame. Null when it cannot be built: the reason is logged and walkers go straight.
const fl::NavMesh* level_navigation();

}  // namespace fw
