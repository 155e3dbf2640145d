#pragma once
// Picking in the editor's view: the ray under a pixel of a camera, and the nearest object it meets
// (a mesh as the unit cube it fills, a box collider as its box, a capsule as the box around it, in
// the object's own axes).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace fl {
class SceneObject;
}

namespace fl::editor {

struct ViewCamera {
  Vec3 position;
  Quat rotation;
  float field_of_view = 60;  // degrees, vertical
  int width = 1280, height = 720;
};

struct Ray {
  Vec3 origin, direction;  // direction of unit length
};

Ray ray_through(const ViewCamera& camera, float pixel_x, float pixel_y);
// Where a world point shows on screen, in pixels; none when it is behind the camera.
std::optional<Vec3> to_screen(const ViewCamera& camera, const Vec3& world);
// A spot: an object with no components and nothing below it (a way point, a level's start), which
// the editor marks with a small box of kSpotSize metres.
bool is_spot(const SceneObject& object);
inline constexpr float kSpotSize = 0.6f;
// The nearest active object with a MeshRenderer, a BoxCollider or a CapsuleCollider, or a spot,
// that the ray meets; null when none.
SceneObject* pick(const std::vector<std::shared_ptr<SceneObject>>& roots, const Ray& ray);
// `value` to the nearest multiple of `step` (no snapping when step <= 0).
float snap(float value, float step);

}  // namespace fl::editor
