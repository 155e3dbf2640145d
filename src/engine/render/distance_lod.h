#pragma once
// The distance LOD: a model may carry, for a mesh node, a lighter copy named like it with "_far"
// after it (the people's outfit files do). An object that looks farther away than kFarMetres is
// drawn with the copies in place of their partners; nearer, the copies are left out. "Looks":
// through the camera's lens, so a scope's narrow view brings the full meshes back.
#include "engine/core/math.h"

namespace fl {

class Camera;
struct Model;
struct ModelNode;

inline constexpr float kFarMetres = 18;  // a soldier is about 60 pixels tall at 720 lines there

// Notes each "_far" node as the copy of its partner (Model loading calls it).
void link_far_copies(Model& model);

// How far away `point` looks from an eye whose view is `view_degrees` high: its distance, scaled
// to what it would be through a 60° view.
float seen_distance(const Vec3& eye, float view_degrees, const Vec3& point);
// Whether the camera sees `point` from beyond kFarMetres.
bool looks_far(const Camera& camera, const Vec3& point);
// Whether the node is drawn for an object seen near or far.
bool drawn_at(const ModelNode& node, bool far);

}  // namespace fl
