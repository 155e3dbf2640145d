/*
 * Drives the first-person player: each frame the look input turns the body and pitches the camera,
 * then keys and stick become a step that slides along walls, with jumps and falls worked out here
 * from gravity and from ceiling and ground probes. Damage arrives through hit(), lowers the hit
 * points, feeds the read-out and the hurt signs, and ends in die(), whose flag stops both movement
 * and further damage. vertical_speed_ and grounded_ carry a jump or fall from one frame to the
 * next.
 */
#include "framework/player_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "framework/character_motion.h"
#include "framework/combat_hud.h"
#include "framework/death_report.h"
#include "framework/health_readout.h"
#include "framework/screen_fader.h"
#include "framework/touch_controls.h"

namespace fw {

namespace {

fl::Ref<PlayerController> g_current;
constexpr float kGravity = 9.81f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Either key of a pair counts once, so W and Up together still give 1, and opposite keys cancel to
// 0.
float axis(fl::Key plus, fl::Key plus_alt, fl::Key minus, fl::Key minus_alt) {
  float v = 0;
  if (key_held(plus) || key_held(plus_alt)) v += 1;
  if (key_held(minus) || key_held(minus_alt)) v -= 1;
  return v;
}

}  // namespace

FL_CLASS_RESET(PlayerController) { g_current = nullptr; }

PlayerController* PlayerController::current() { return g_current.get(); }

void PlayerController::on_create() {
  // There is one current player: one created later takes the place of an earlier one.
  g_current = object().ref<PlayerController>();
  forget_death();
}

void PlayerController::on_first_frame() {
  report_health();
  // Settles a player placed slightly off the floor before he first moves; if no ground is found he
  // starts ungrounded and move() lets him fall.
  if (auto g = ground_height(object(), transform().position(), {radius, height}, 0.5f)) {
    fl::Vec3 p = transform().position();
    transform().set_position({p.x, *g, p.z});
    grounded_ = true;
  }
}

void PlayerController::on_frame() {
  if (dead_ || clock().frame_time() <= 0) return;  // no looking about while paused
  auto& input = app().input();
  if (camera)
    if (auto* cam = camera->get_component<fl::Camera>()) cam->zoom = key_held(fl::Key::MouseRight) ? aim_zoom : 1;
  look(input.look_x, input.look_y);
  move(static_cast<float>(clock().frame_time()));
}

void PlayerController::look(float yaw_degrees, float pitch_degrees) {
  if (yaw_degrees != 0) transform().set_rotation(fl::Quat::axis_angle({0, 1, 0}, yaw_degrees) * transform().rotation());
  // Negative pitch looks up, hence the subtraction; look_at() keeps to the same sign. The clamp
  // stops the view from tipping over backwards.
  pitch_ = std::clamp(pitch_ - pitch_degrees, -max_pitch, max_pitch);
  if (camera) camera->transform.local_rotation = fl::Quat::axis_angle({1, 0, 0}, pitch_);
}

void PlayerController::move(float dt) {
  if (dt <= 0) return;
  float forward = axis(fl::Key::W, fl::Key::Up, fl::Key::S, fl::Key::Down) + stick_y();
  float side = axis(fl::Key::D, fl::Key::Right, fl::Key::A, fl::Key::Left) + stick_x();
  fl::Vec3 f = transform().forward(), r = transform().right();
  // Forward and right are flattened and made unit length again, so a tilt of the body could not
  // slow the walk or lift it off the ground.
  fl::Vec3 wish = fl::Vec3{f.x, 0, f.z}.normalized() * forward + fl::Vec3{r.x, 0, r.z}.normalized() * side;
  // Only wishes longer than 1 are shortened: W with D would give 1.41 times the speed, while a
  // half-pushed stick keeps its slower pace.
  if (wish.length() > 1) wish = wish.normalized();
  float speed = key_held(fl::Key::Shift) ? run_speed : walk_speed;
  CapsuleSize size{radius, height};
  fl::Vec3 at = slide_move(object(), transform().position(), size, wish * speed * dt, !grounded_);

  if (grounded_ && key_went_down(fl::Key::Space) && !game_held()) {
    vertical_speed_ = jump_speed;
    grounded_ = false;
  }
  // Gravity acts on the ground too; landing below sets the speed back to 0 each frame, so it does
  // not pile up while he stands.
  vertical_speed_ -= kGravity * dt;
  float next_y = at.y + vertical_speed_ * dt;
  if (vertical_speed_ > 0) {  // a jump stops at the ceiling
    float rise = rise_below_ceiling(object(), at, size, next_y - at.y);
    if (rise < next_y - at.y) {
      next_y = at.y + rise;
      // Without this he would hang under the ceiling until gravity had used up the rest of the
      // jump.
      vertical_speed_ = 0;
    }
  }
  // The probe reaches as far as this frame's fall, so a fast fall cannot pass through the floor,
  // plus 0.3 m while grounded so that he follows stairs and slopes down. Walking off a 0.2 m step
  // he is set on the lower floor at once; off a 0.5 m ledge he starts to fall.
  auto ground = ground_height(object(), at, size, std::max(0.0f, at.y - next_y) + (grounded_ ? 0.3f : 0.0f));
  // A rising player never lands, or the ground just below would cancel a jump in its first frame.
  if (ground && vertical_speed_ <= 0 && next_y <= *ground + 0.01f + (grounded_ ? 0.3f : 0.0f)) {
    at.y = *ground;
    vertical_speed_ = 0;
    grounded_ = true;
  } else {
    at.y = next_y;
    grounded_ = false;
  }
  fl::Vec3 from = transform().position();
  // Steps count the ground really covered, not the wish, so pushing against a wall makes no sound.
  // This has to come before the position is set, as it measures from the old one.
  if (grounded_) steps_.walked(app(), object(), footsteps, std::hypot(at.x - from.x, at.z - from.z), at);
  transform().set_position(at);
}

void PlayerController::hit(const Hit& h) {
  bool was_alive = !dead_;
  apply_damage(h.damage, h.is_explosion ? nullptr : h.attacker, false);
  // Only the hit that kills is recorded; later hits on the dead player leave the report as it is.
  if (was_alive && dead_) record_death(report_death(h, *this));
}

void PlayerController::apply_damage(float amount, fl::SceneObject* attacker, bool) {
  if (dead_) return;
  hit_points -= amount;
  report_health();
  if (combat_hud) combat_hud->took_damage(attacker);
  if (hurt_sound) hurt_sound->play();
  if (hit_points < 1) die();
}

void PlayerController::set_hit_points(float value) {
  hit_points = value;
  report_health();
}

// An override has to call this one: dead_ is private and set nowhere else, so without it the
// player would go on moving and taking damage.
void PlayerController::die() {
  dead_ = true;
  if (death_sound) death_sound->play();
  if (fader) fader->fade({0, 0, 0, 1}, death_fade_time, false);
}

void PlayerController::teleport(const fl::Vec3& position) {
  transform().set_position(position);
  // Otherwise the speed of a fall under way would carry on at the new place.
  vertical_speed_ = 0;
}

void PlayerController::look_at(const fl::Vec3& target) {
  fl::Vec3 d = target - eye_position();
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // A target at the eye itself gives no direction, so the view stays as it was.
  if (flat < 1e-5f && std::abs(d.y) < 1e-5f) return;
  // Yaw is measured from +z towards +x, so a target straight along +x gives 90 degrees.
  transform().set_rotation(fl::Quat::axis_angle({0, 1, 0}, std::atan2(d.x, d.z) * kRadToDeg));
  pitch_ = std::clamp(-std::atan2(d.y, flat) * kRadToDeg, -max_pitch, max_pitch);
  if (camera) camera->transform.local_rotation = fl::Quat::axis_angle({1, 0, 0}, pitch_);
}

fl::Vec3 PlayerController::eye_position() const {
  return camera ? camera->transform.position() : transform().position() + fl::Vec3{0, height * 0.9f, 0};
}

bool PlayerController::in_view(const fl::Vec3& point) const {
  constexpr float kViewCone = 50;  // degrees off the middle of a wide screen's view
  fl::Vec3 eye = eye_position();
  fl::Vec3 ahead = camera ? camera->transform.forward() : transform().forward();
  fl::Vec3 to = point - eye;
  float length = to.length();
  // The cosine shrinks as the angle grows, so a dot product of at least cos 50, about 0.64, means
  // within 50 degrees. A point at the eye counts as seen, which also avoids dividing by zero.
  return length < 1e-4f || fl::dot(ahead, to / length) >= std::cos(kViewCone / kRadToDeg);
}

void PlayerController::report_health() {
  if (health_readout) health_readout->set_health(static_cast<int>(std::lround(hit_points)));
}

void PlayerController::describe(fl::TypeBuilder<PlayerController>& t) {
  t.field("walk_speed", &PlayerController::walk_speed);
  t.field("run_speed", &PlayerController::run_speed);
  t.field("jump_speed", &PlayerController::jump_speed);
  t.field("radius", &PlayerController::radius);
  t.field("height", &PlayerController::height);
  t.field("max_pitch", &PlayerController::max_pitch);
  t.field("hit_points", &PlayerController::hit_points);
  t.field("aim_zoom", &PlayerController::aim_zoom);
  t.field("death_fade_time", &PlayerController::death_fade_time);
  t.field("camera", &PlayerController::camera);
  t.field("fader", &PlayerController::fader);
  t.field("health_readout", &PlayerController::health_readout);
  t.field("combat_hud", &PlayerController::combat_hud);
  t.field("death_sound", &PlayerController::death_sound);
  t.field("hurt_sound", &PlayerController::hurt_sound);
  t.field("footsteps", &PlayerController::footsteps);
  t.op("set_hit_points", &PlayerController::set_hit_points);
  t.check([](const PlayerController& p) -> std::string {
    // An upright capsule is two half spheres with a cylinder between: a radius of 0.4 needs a
    // height of at least 0.8.
    if (p.radius <= 0 || p.height < 2 * p.radius)
      return fmt::format("radius {} and height {}: expected a radius above 0 and a height of at least twice it",
                         p.radius, p.height);
    return "";
  });
}
FL_REGISTER_COMPONENT(PlayerController)

}  // namespace fw
