#include "framework/view_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_renderer.h"

namespace fw {

void ViewShake::kick(float degrees) { kick_ = std::min(kick_ + degrees, 4 * degrees); }

void ViewShake::shake(float degrees, float seconds) {
  if (degrees < shake_degrees()) return;  // a weaker shake does not cut a stronger one short
  shake_ = degrees;
  shake_left_ = shake_length_ = seconds;
}

void ViewShake::on_late_frame() {
  auto* camera = object().get_component<fl::Camera>();
  if (!camera) return;
  float dt = static_cast<float>(clock().frame_time());
  time_ += dt;
  // Down to a hundredth of the kick over `recovery`.
  kick_ *= std::exp(-dt * 4.6f / std::max(recovery, 1e-3f));
  shake_left_ = std::max(0.0f, shake_left_ - dt);
  float amount = shake_degrees();
  fl::Vec3 turn{-kick_ + amount * std::sin(time_ * 53), amount * std::sin(time_ * 37 + 1.3f), 0};
  camera->view_offset = fl::Quat::from_euler_degrees(turn);
}

void ViewShake::describe(fl::TypeBuilder<ViewShake>& t) { t.field("recovery", &ViewShake::recovery); }
FL_REGISTER_COMPONENT(ViewShake)

}  // namespace fw
