/*
 * Picks a wanted angle each frame, the player's bearing or a timed sweep, and moves the model's
 * turret node toward it by a limited step.
 */
#include "game/objects/turret_aim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "framework/player_controller.h"

namespace {
constexpr float kSweepSeconds = 12;  // one look from side to side and back
// `a` in -180..180.
float wrapped(float a) { return a - 360 * std::round(a / 360); }
}  // namespace

void TurretAim::describe(fl::TypeBuilder<TurretAim>& t) {
  t.field("trackPlayer", &TurretAim::trackPlayer);
  t.field("range", &TurretAim::range);
  t.field("turnSpeed", &TurretAim::turnSpeed);
  t.field("sweep", &TurretAim::sweep);
}
FL_REGISTER_COMPONENT(TurretAim)

void TurretAim::on_first_frame() { clips_ = object().get_component<fl::ClipPlayer>(); }

float TurretAim::wanted() const {
  fw::PlayerController* player = trackPlayer ? fw::PlayerController::current() : nullptr;
  fl::Vec3 at = transform().position();
  if (player && fl::distance(player->transform().position(), at) <= range) {
    fl::Quat q = transform().rotation();
    // The conjugate of the hull's unit rotation undoes it, giving the offset in hull space; there
    // x = 1, z = 1 becomes 45 degrees, to the right.
    fl::Vec3 local = fl::Quat{q.w, -q.x, -q.y, -q.z}.rotate(player->transform().position() - at);
    return std::atan2(local.x, local.z) * fl::kRadToDeg;
  }
  return sweep * std::sin(static_cast<float>(clock().game_time()) * 2 * fl::kPi / kSweepSeconds);
}

void TurretAim::on_frame() {
  if (!clips_) return;
  float step = turnSpeed * static_cast<float>(clock().frame_time());
  // Wrapping the difference takes the shorter way round: from 170 to -170 it is -340, wrapped to
  // 20, so the turret crosses 180.
  float left = wrapped(wanted() - turn_);
  turn_ = wrapped(turn_ + std::clamp(left, -step, step));
  clips_->turn_node("turret", turn_);
}
