/*
 * Works out the gun's pose anew each frame as the rest pose plus sway, bob, recoil and reload dip.
 * Shots, reloads and weapon changes aren't announced to it: it finds them by comparing the current
 * weapon with what it remembered from the frame before. The rest pose is read once on the first
 * frame, so the offsets never pile up.
 */
#include "framework/gun_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/render/mesh_renderer.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"

namespace fw {

namespace {
constexpr float kWalkingSpeed = 4;  // metres a second where the bob is `bob`

fl::ClipPlayer* clips_of(const Weapon& w) { return w.object().get_component<fl::ClipPlayer>(); }
}  // namespace

void GunMotion::on_first_frame() {
  rest_position_ = transform().local_position;
  rest_rotation_ = transform().local_rotation;
  last_eye_ = transform().position();
}

void GunMotion::on_late_frame() {
  auto* list = object().get_component<WeaponList>();
  const Weapon* gun = list ? list->current_weapon() : nullptr;
  float dt = static_cast<float>(clock().frame_time());
  time_ += dt;
  if (gun != last_weapon_) {
    last_weapon_ = gun;
    // Starts from the new gun's own count, so changing to one with fewer rounds doesn't look like
    // a shot.
    last_rounds_ = gun ? gun->rounds_in_clip : 0;
    was_reloading_ = false;
    if (gun)
      if (auto* clips = clips_of(*gun)) clips->PlayOnce("raise");
  }
  if (gun && gun->rounds_in_clip < last_rounds_) recoil_ = 1;
  if (gun) last_rounds_ = gun->rounds_in_clip;
  // Decay by elapsed time, equal at any frame rate: about half the kick is left after 0.05 s.
  recoil_ *= std::exp(-dt * 14);

  bool reloading = gun && gun->reloading();
  if (reloading && !was_reloading_) {
    reload_time_ = 0;
    if (auto* clips = clips_of(*gun)) {
      // Fits a clip one second long: a 2 s reload plays it at speed 0.5.
      clips->speed = gun->reload_time > 0 ? 1 / gun->reload_time : 1;
      clips->PlayOnce("reload");
    }
  }
  // `gun` can't be null here, since a change of weapon, also to none, has cleared was_reloading_
  // above.
  if (!reloading && was_reloading_)
    if (auto* clips = clips_of(*gun)) clips->speed = 1;
  was_reloading_ = reloading;
  if (reloading) reload_time_ += dt;

  // Walking speed from how far the eye moved across the ground.
  fl::Vec3 eye = object().parent() ? object().parent()->transform.position() : transform().position();
  fl::Vec3 moved = eye - last_eye_;
  last_eye_ = eye;
  // Height is ignored, and the cap of 10 keeps a sudden jump in position from throwing the bob
  // about.
  float speed = dt > 0 ? std::min(fl::Vec3{moved.x, 0, moved.z}.length() / dt, 10.0f) : 0;
  float stride = std::clamp(speed / kWalkingSpeed, 0.0f, 1.5f);
  phase_ += dt * (2 + speed * 1.6f);

  fl::Vec3 offset{sway * std::sin(time_ * 1.3f) + bob * stride * std::sin(phase_),
                  sway * std::cos(time_ * 0.9f) - bob * stride * std::abs(std::cos(phase_)), -kick * recoil_};
  float pitch = -kick * 80 * recoil_, roll = 0;
  if (reloading && gun->reload_time > 0) {
    // Rises from 0 to 1 at half the reload and back to 0: 1 s into a 2 s reload the gun is 0.06
    // lower and rolled 25 degrees.
    float dip = std::sin(fl::kPi * std::clamp(reload_time_ / gun->reload_time, 0.0f, 1.0f));
    offset.y -= 0.06f * dip;
    pitch += 12 * dip;
    roll = 25 * dip;
  }
  transform().local_position = rest_position_ + offset;
  transform().local_rotation = rest_rotation_ * fl::Quat::from_euler_degrees({pitch, 0, roll});
}

void GunMotion::describe(fl::TypeBuilder<GunMotion>& t) {
  t.field("sway", &GunMotion::sway);
  t.field("bob", &GunMotion::bob);
  t.field("kick", &GunMotion::kick);
}
FL_REGISTER_COMPONENT(GunMotion)

}  // namespace fw
