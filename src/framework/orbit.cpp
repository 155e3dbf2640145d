/*
 * Keeps one angle, advances it by real frame time and works out place and facing afresh from it,
 * so rounding errors never build up in the position.
 */
#include "framework/orbit.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"

namespace fw {

void Orbit::describe(fl::TypeBuilder<Orbit>& t) {
  t.field("centre", &Orbit::centre);
  t.field("radius", &Orbit::radius);
  t.field("height", &Orbit::height);
  t.field("degrees_per_second", &Orbit::degrees_per_second);
  t.field("start_degrees", &Orbit::start_degrees);
}
FL_REGISTER_COMPONENT(Orbit)

void Orbit::on_create() {
  degrees_ = start_degrees;
  place();
}

void Orbit::on_frame() {
  // Wrapping keeps the angle small, so a tiny step is not lost to float rounding after a long run.
  degrees_ = std::fmod(degrees_ + degrees_per_second * static_cast<float>(clock().real_frame_time()), 360.0f);
  place();
}

void Orbit::place() {
  float a = degrees_ * 3.14159265f / 180;
  fl::Vec3 at = centre + fl::Vec3{radius * std::sin(a), height, radius * std::cos(a)};
  transform().set_position(at);
  transform().set_rotation(fl::Quat::look_rotation((centre - at).normalized()));
}

}  // namespace fw
