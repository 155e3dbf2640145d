/*
 * Turns a wish to look, aim or tap into one frame of mouse and key input. Within a frame,
 * look_towards and aim_at only store a turn and the trigger state; press_keys then writes them to
 * the input and clears them, so it must run after them. The mark, its reaction time and the drawn
 * error last across frames, which keeps the aim steady between shots.
 */
#include "app/playtest/hands.h"

#include <algorithm>
#include <cmath>

#include "app/playtest/ground.h"
#include "engine/app/application.h"
#include "framework/player_controller.h"

namespace fl::playtest {

namespace {

constexpr double kLostAfter = 0.5;   // seconds out of sight after which a mark costs a new reaction
constexpr float kSightsRange = 15;   // metres beyond which a player who aims down the sights does
constexpr float kSightsSteadier = 0.7f;  // share of the aim error left looking down the sights

// Brings an angle into (-180, 180] so a turn takes the short way round: from yaw 170 to -170 the
// difference of -340 becomes 20.
float wrap(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

Vec3 view_forward(const fw::PlayerController& player) {
  return player.camera ? player.camera->transform.forward() : player.object().transform.forward();
}

}  // namespace

float yaw_of(const Vec3& d) { return std::atan2(d.x, d.z) / kDegToRad; }

float elevation_of(const Vec3& d) {
  float flat = std::hypot(d.x, d.z);
  return std::atan2(d.y, flat) / kDegToRad;
}

float degrees_between(const Vec3& a, const Vec3& b) {
  if (a.length() < 1e-6f || b.length() < 1e-6f) return 0;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp.
  return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) / kDegToRad;
}

void Hands::look_towards(const fw::PlayerController& player, const Vec3& direction) {
  if (direction.length() < 1e-5f) return;
  float dt = static_cast<float>(app_.clock().frame_time());
  Vec3 view = view_forward(player);
  float yaw = yaw_of(player.object().transform.forward());
  float d_yaw = wrap(yaw_of(direction) - yaw);
  float wanted_pitch = std::clamp(elevation_of(direction), -player.max_pitch, player.max_pitch);
  float d_pitch = wanted_pitch - elevation_of(view);
  // Yaw and pitch together turn the view by no more than their sum in quadrature.
  float turn = std::hypot(d_yaw, d_pitch), most = skill_.turn_rate * dt;
  // Both parts shrink by one factor, so the view keeps its direction of travel: 30 and 40 degrees
  // with 5 allowed become 3 and 4.
  if (turn > most) {
    d_yaw *= most / turn;
    d_pitch *= most / turn;
  }
  turn_yaw_ = d_yaw;
  turn_pitch_ = d_pitch;
  turned_ = true;
}

Vec3 Hands::with_error(const Vec3& eye, const Vec3& point, float range) {
  if (!error_drawn_) {
    float steadiness = aiming_ ? kSightsSteadier : 1.0f;
    error_x_ = random_.gaussian() * skill_.aim_error * steadiness;
    error_y_ = random_.gaussian() * skill_.aim_error * steadiness;
    error_drawn_ = true;
  }
  Vec3 dir = (point - eye).normalized();
  Vec3 right = cross({0, 1, 0}, dir);
  // A direction straight up or down has no cross product with the vertical, so the x axis stands
  // in.
  right = right.length() < 1e-4f ? Vec3{1, 0, 0} : right.normalized();
  Vec3 up = cross(dir, right);
  return (dir + right * std::tan(error_x_ * kDegToRad) + up * std::tan(error_y_ * kDegToRad)).normalized() * range;
}

bool Hands::aim_at(const fw::PlayerController& player, const void* mark, const Vec3& point, float range) {
  double now = app_.clock().game_time();
  // mark_seen_ starts at -1, so the first mark costs a reaction even at game time 0.
  if (mark != mark_ || now - mark_seen_ > kLostAfter) {
    mark_ = mark;
    reacted_at_ = now + skill_.reaction;
    error_drawn_ = false;
  }
  mark_seen_ = now;
  // Set before with_error runs, since a fresh error is scaled by it.
  aiming_ = skill_.aims_down_sights && range > kSightsRange;
  if (now < reacted_at_) {
    firing_ = false;
    return false;
  }
  Vec3 eye = player.eye_position();
  Vec3 wanted = with_error(eye, point, range);
  look_towards(player, wanted);
  // Where the view points once this frame's turn is made.
  float yaw = (yaw_of(player.object().transform.forward()) + turn_yaw_) * kDegToRad;
  float pitch = (elevation_of(view_forward(player)) + turn_pitch_) * kDegToRad;
  Vec3 next{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
  // Measured against the point with the error in it, not the mark itself, so a shot can be let off
  // and still miss.
  firing_ = degrees_between(next, wanted) <= skill_.fire_cone;
  return true;
}

void Hands::press_keys(const fw::PlayerController& player) {
  Input& input = app_.input();
  yaw_after_ = yaw_of(player.object().transform.forward()) + (turned_ ? turn_yaw_ : 0);
  input.look_x = turned_ ? turn_yaw_ : 0;
  input.look_y = turned_ ? turn_pitch_ : 0;
  turned_ = false;
  turn_yaw_ = turn_pitch_ = 0;
  input.set_key(Key::MouseLeft, firing_);
  input.set_key(Key::MouseRight, aiming_);
  // Last frame's taps are let go before new ones go down, so a key tapped again ends up pressed.
  for (Key k : held_taps_) input.set_key(k, false);
  held_taps_.clear();
  for (Key k : taps_) {
    input.set_key(k, true);
    held_taps_.push_back(k);
  }
  taps_.clear();
  firing_ = aiming_ = false;  // each frame aims anew
}

void Hands::release() {
  Input& input = app_.input();
  for (Key k : held_taps_) input.set_key(k, false);
  held_taps_.clear();
  taps_.clear();
  input.set_key(Key::MouseLeft, false);
  input.set_key(Key::MouseRight, false);
  firing_ = aiming_ = turned_ = false;
}

}  // namespace fl::playtest
