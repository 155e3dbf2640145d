#include "editor/transform_handles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace fl::editor {

namespace {

constexpr int kRingPoints = 48;
constexpr float kGrabPixels = 8;
const Vec3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

Quat parent_rotation(const SceneObject& o) { return o.parent() ? o.parent()->transform.rotation() : Quat{}; }

// The world direction a line handle points along.
Vec3 line_direction(const SceneObject& o, HandleMode mode, int axis) {
  return (mode == HandleMode::scale ? o.transform.rotation() : parent_rotation(o)).rotate(kAxes[axis]);
}

float& along_axis(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// How much one local unit along `axis` is in the world: the parents' scales, multiplied.
float parents_scale(const SceneObject& o, int axis) {
  float scale = 1;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) {
    Vec3 s = p->transform.local_scale;
    scale *= along_axis(s, axis);
  }
  return scale;
}

Quat turn(int axis, float degrees) { return Quat::from_euler_degrees(kAxes[axis] * degrees); }

// A point of ring `axis` at `degrees` along it. The file's angles apply z, then x, then y: the y
// ring turns in the parent's frame, the x ring after the y turn, the z ring after both.
Vec3 ring_point(const SceneObject& o, float length, int axis, const Vec3& euler, float degrees) {
  Quat frame = parent_rotation(o);
  if (axis != 1) frame = frame * turn(1, euler.y);
  if (axis == 2) frame = frame * turn(0, euler.x);
  const Vec3 start = axis == 0 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  return o.transform.position() + frame.rotate(turn(axis, degrees).rotate(start)) * length;
}

// How far along the segment a-b the point nearest the pixel lies (0..1), and how far off it is.
struct Nearest {
  float along, distance;
};
Nearest nearest_on_segment(const Vec3& a, const Vec3& b, float x, float y) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
  return {t, std::hypot(a.x + t * dx - x, a.y + t * dy - y)};
}

}  // namespace

float handle_length(const ViewCamera& camera, const SceneObject& object) {
  return std::max(0.1f, distance(camera.position, object.transform.position()) * 0.15f);
}

std::vector<Vec3> handle_outline(const ViewCamera& camera, const SceneObject& object, HandleMode mode, int axis,
                                 const Vec3& euler_degrees) {
  std::vector<Vec3> points;
  auto add = [&](const Vec3& world) {
    auto p = to_screen(camera, world);
    if (p) points.push_back(*p);
    return p.has_value();
  };
  const float length = handle_length(camera, object);
  if (mode == HandleMode::rotate) {
    for (int i = 0; i <= kRingPoints; ++i)
      if (!add(ring_point(object, length, axis, euler_degrees, 360.0f * static_cast<float>(i) / kRingPoints)))
        return {};
    return points;
  }
  const Vec3 centre = object.transform.position();
  if (!add(centre) || !add(centre + line_direction(object, mode, axis) * length)) return {};
  return points;
}

int handle_at(const ViewCamera& camera, const SceneObject& object, HandleMode mode, const Vec3& euler_degrees, float x,
              float y) {
  int best = -1;
  float best_distance = kGrabPixels;
  for (int axis = 0; axis < 3; ++axis) {
    auto outline = handle_outline(camera, object, mode, axis, euler_degrees);
    // A line handle is grabbed by its outer half, so a click on the object itself still picks.
    if (outline.size() == 2) outline.front() = (outline.front() + outline.back()) * 0.5f;
    for (size_t i = 1; i < outline.size(); ++i) {
      const float d = nearest_on_segment(outline[i - 1], outline[i], x, y).distance;
      if (d < best_distance) best_distance = d, best = axis;
    }
  }
  return best;
}

HandleDrag::HandleDrag(const ViewCamera& camera, SceneObject& object, HandleMode mode, int axis,
                       const Vec3& euler_degrees, float x, float y)
    : object_(object), mode_(mode), axis_(axis), length_(handle_length(camera, object)), pointer_x_(x), pointer_y_(y) {
  start_ = mode == HandleMode::move    ? Vec3(object.transform.local_position)
           : mode == HandleMode::scale ? Vec3(object.transform.local_scale)
                                       : euler_degrees;
  value_ = start_;
  const auto centre = to_screen(camera, object.transform.position());
  screen_centre_ = centre.value_or(Vec3{x, y, 0});
  if (mode == HandleMode::rotate) {
    // The ring stays where it is while it turns the object: only its own angle changes.
    for (int degrees = 0; degrees <= 360; ++degrees) {
      auto p = to_screen(camera, ring_point(object, length_, axis, euler_degrees, static_cast<float>(degrees)));
      if (!p) {  // partly behind the camera: the ring cannot be followed
        ring_.clear();
        break;
      }
      ring_.push_back(*p);
    }
    last_degrees_ = ring_degrees(x, y);
    return;
  }
  auto tip = to_screen(camera, object.transform.position() + line_direction(object, mode, axis) * length_);
  if (tip) screen_axis_ = *tip - screen_centre_;
}

// The ring's angle at the point of it nearest the pixel.
float HandleDrag::ring_degrees(float x, float y) const {
  float best = 0, best_distance = INFINITY;
  for (size_t i = 1; i < ring_.size(); ++i) {
    const Nearest n = nearest_on_segment(ring_[i - 1], ring_[i], x, y);
    if (n.distance < best_distance) best_distance = n.distance, best = static_cast<float>(i - 1) + n.along;
  }
  return best;
}

void HandleDrag::drag_to(float x, float y, const Snapping& snapping) {
  if (mode_ == HandleMode::rotate) {
    if (ring_.empty()) return;
    const float degrees = ring_degrees(x, y);
    turned_ += std::remainder(degrees - last_degrees_, 360.0f);
    last_degrees_ = degrees;
    value_ = start_;
    along_axis(value_, axis_) = snap(along_axis(start_, axis_) + turned_, snapping.angle);
    object_.transform.local_rotation = Quat::from_euler_degrees(value_);
    return;
  }
  // How far along the handle the pointer has gone, in metres.
  const float len2 = screen_axis_.x * screen_axis_.x + screen_axis_.y * screen_axis_.y;
  const float along =
      len2 > 1 ? ((x - pointer_x_) * screen_axis_.x + (y - pointer_y_) * screen_axis_.y) / len2 * length_ : 0;
  value_ = start_;
  if (mode_ == HandleMode::move) {
    const float parent_scale = parents_scale(object_, axis_);
    along_axis(value_, axis_) =
        snap(along_axis(start_, axis_) + (parent_scale != 0 ? along / parent_scale : 0), snapping.grid);
    object_.transform.local_position = value_;
  } else {
    const float smallest = snapping.scale > 0 ? snapping.scale : 0.01f;
    along_axis(value_, axis_) =
        std::max(smallest, snap(along_axis(start_, axis_) * (1 + along / length_), snapping.scale));
    object_.transform.local_scale = value_;
  }
}

}  // namespace fl::editor
