/*
 * Turns a pixel into a world ray, finds the nearest object that ray meets, and maps world points
 * back to pixels. ray_through and to_screen share one camera model, looking along +z with y up
 * while pixel y grows downwards, so a change to one needs the matching change in the other. pick
 * walks the object trees through pick_in, which carries the best hit so far by reference, and
 * hit_distance tests one box in the object's own space. Nothing is kept between calls.
 */
#include "editor/view_pick.h"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace fl::editor {

namespace {

// Dividing by 360 turns degrees to radians and halves the angle at once: 60 gives tan 30°, about
// 0.577, half the view's height at distance 1.
float half_tan(const ViewCamera& c) { return std::tan(c.field_of_view * 3.14159265f / 360.0f); }

// The conjugate, which is the inverse only while the quaternion has unit length.
Quat inverse(const Quat& q) { return {q.w, -q.x, -q.y, -q.z}; }

Vec3 world_scale(const SceneObject& o) {
  Vec3 s = o.transform.local_scale;
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    s = {s.x * p->transform.local_scale.x, s.y * p->transform.local_scale.y, s.z * p->transform.local_scale.z};
  return s;
}

// Distance along the ray to a box of the object (centre and size in its own space), or infinity
// when it misses.
float hit_distance(const SceneObject& o, const Vec3& center, const Vec3& size, const Ray& ray) {
  const Vec3 s = world_scale(o);
  // A flattened axis would divide by zero below, so such an object counts as missed.
  if (s.x == 0 || s.y == 0 || s.z == 0) return std::numeric_limits<float>::infinity();
  const Quat to_local = inverse(o.transform.rotation());
  Vec3 origin = to_local.rotate(ray.origin - o.transform.position());
  Vec3 dir = to_local.rotate(ray.direction);
  origin = {origin.x / s.x - center.x, origin.y / s.y - center.y, origin.z / s.z - center.z};
  // The direction is not normalised again. With scale 2 and a unit box, a ray from x = -5 along +x
  // becomes origin -2.5, direction 0.5, and enters at (-0.5 + 2.5) / 0.5 = 4, the true distance to
  // the face at -1.
  dir = {dir.x / s.x, dir.y / s.y, dir.z / s.z};
  // Slabs of the box; the scale leaves the ray's parameter as world distance.
  const float half[3] = {size.x / 2, size.y / 2, size.z / 2};
  float near = -std::numeric_limits<float>::infinity(), far = std::numeric_limits<float>::infinity();
  const float os[3] = {origin.x, origin.y, origin.z}, ds[3] = {dir.x, dir.y, dir.z};
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this pair of faces: the ray either starts between them, and the axis sets no
    // limit, or it can never enter.
    if (std::fabs(ds[axis]) < 1e-9f) {
      if (std::fabs(os[axis]) > half[axis]) return std::numeric_limits<float>::infinity();
      continue;
    }
    float t0 = (-half[axis] - os[axis]) / ds[axis], t1 = (half[axis] - os[axis]) / ds[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
  }
  // Either the three axes' intervals do not overlap, or the box lies wholly behind the origin.
  if (near > far || far < 0) return std::numeric_limits<float>::infinity();
  // A ray that starts inside the box has a negative entry, which counts as distance 0.
  return std::max(near, 0.0f);
}

void pick_in(const SceneObject& o, const Ray& ray, SceneObject*& best, float& best_distance) {
  // Returning before the children are visited leaves out the whole subtree of an inactive object.
  if (!o.active_self()) return;
  // What is drawn fills the unit cube; a box collider (a building holding its model) its box, a
  // capsule (a soldier's body) the box around it; a spot the small box the editor marks it with.
  float d = std::numeric_limits<float>::infinity();
  if (o.get_component<MeshRenderer>()) d = hit_distance(o, {}, {1, 1, 1}, ray);
  if (auto* box = o.get_component<BoxCollider>()) d = std::min(d, hit_distance(o, box->center, box->size, ray));
  if (auto* body = o.get_component<CapsuleCollider>())
    d = std::min(d, hit_distance(o, body->center, {2 * body->radius, body->height, 2 * body->radius}, ray));
  if (is_spot(o)) d = std::min(d, hit_distance(o, {}, Vec3{1, 1, 1} * kSpotSize, ray));
  // The strict comparison lets the first object met win a tie, a parent before its children, and
  // keeps an infinite distance from ever winning.
  if (d < best_distance) {
    best_distance = d;
    best = const_cast<SceneObject*>(&o);
  }
  for (auto& child : o.children()) pick_in(*child, ray, best, best_distance);
}

}  // namespace

bool is_spot(const SceneObject& o) { return o.components().empty() && o.children().empty(); }

Ray ray_through(const ViewCamera& c, float pixel_x, float pixel_y) {
  const float t = half_tan(c), aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  const float nx = 2 * pixel_x / static_cast<float>(c.width) - 1, ny = 1 - 2 * pixel_y / static_cast<float>(c.height);
  const Vec3 dir = c.rotation.rotate({nx * t * aspect, ny * t, 1});
  return {c.position, dir.normalized()};
}

std::optional<Vec3> to_screen(const ViewCamera& c, const Vec3& world) {
  const Vec3 local = inverse(c.rotation).rotate(world - c.position);
  // Also guards the divisions by local.z below.
  if (local.z <= 0) return std::nullopt;
  const float t = half_tan(c), aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  const float nx = local.x / (local.z * t * aspect), ny = local.y / (local.z * t);
  return Vec3{(nx + 1) * 0.5f * static_cast<float>(c.width), (1 - ny) * 0.5f * static_cast<float>(c.height), local.z};
}

SceneObject* pick(const std::vector<std::shared_ptr<SceneObject>>& roots, const Ray& ray) {
  SceneObject* best = nullptr;
  float best_distance = std::numeric_limits<float>::infinity();
  for (auto& r : roots) pick_in(*r, ray, best, best_distance);
  return best;
}

// With step 15, 7 goes to 0 and 8 to 15.
float snap(float value, float step) { return step > 0 ? std::round(value / step) * step : value; }

}  // namespace fl::editor
