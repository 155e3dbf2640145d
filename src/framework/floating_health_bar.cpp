/*
 * Sizes, turns and fills an enemy's health bar once a frame from the slider's value and the active
 * camera. Visibility is settled first, and a hidden bar skips the rest, so the code below that
 * point can count on a camera and on a value strictly between the slider's ends.
 */
#include "framework/floating_health_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/data/scene_manager.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/widgets.h"

namespace fw {

void FloatingHealthBar::describe(fl::TypeBuilder<FloatingHealthBar>& t) {
  t.field("fill", &FloatingHealthBar::fill);
  t.field("width_pixels", &FloatingHealthBar::width_pixels);
  t.check([](const FloatingHealthBar& b) -> std::string {
    return b.object().get_component<fl::Slider>() ? "" : "needs a Slider on its object";
  });
}
FL_REGISTER_COMPONENT(FloatingHealthBar)

void FloatingHealthBar::show(bool on) {
  if (on == shown_) return;
  shown_ = on;
  for (auto* mesh : object().get_components_in_children<fl::MeshRenderer>()) mesh->set_enabled(on);
}

void FloatingHealthBar::on_late_frame() {
  const auto* slider = object().get_component<fl::Slider>();
  const fl::Camera* camera = fl::active_camera(scenes());
  bool hit = slider->value() < slider->max_value && slider->value() > slider->min_value;
  show(hit && camera);
  if (!shown_) return;
  const fl::Transform& eye = camera->object().transform;
  float distance = fl::distance(eye.position(), transform().position());
  // Half the view angle in radians: degrees / 2 * pi / 180.
  float view = camera->field_of_view * camera->zoom * 3.14159265f / 360;
  // At distance 10 with a 60 degree view and zoom 1, the picture spans 11.5 units in height, so 36
  // of 720 lines make the bar 0.58 wide.
  float width = distance * 2 * std::tan(view) * width_pixels / 720;
  transform().set_rotation(eye.rotation());
  transform().local_scale = {width, width, width};
  if (fl::SceneObject* f = fill.get()) {
    float share = (slider->value() - slider->min_value) / (slider->max_value - slider->min_value);
    f->transform.local_scale = {share, f->transform.local_scale.y, f->transform.local_scale.z};
    // Shifts the centre to hold the left edge at -0.5: a share of 0.25 puts it at -0.375, covering
    // -0.5 to -0.25.
    f->transform.local_position = {(share - 1) / 2, 0, 0};
  }
}

}  // namespace fw
