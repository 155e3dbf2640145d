/*
 * Each late frame compares the soldier with the frame before and picks one clip: position gives
 * his speed, a drop in hit points a hit, a rise in the shot count a shot. Death is tested first
 * and is final. A hit or fire clip then holds off the aim, run, walk and idle clips until its time
 * runs out.
 */
#include "framework/soldier_clips.h"

#include "engine/core/clock.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"

namespace fw {

namespace {
constexpr float kHitSeconds = 0.3f;
constexpr float kFireSeconds = 0.2f;
}

void SoldierClips::on_first_frame() {
  auto players = object().get_components_in_children<fl::ClipPlayer>();
  clips_ = players.empty() ? nullptr : players.front();
  last_position_ = transform().position();
  // Taken here so that damage before the first late frame shows as a drop; from 0 it would not.
  if (auto* health = object().get_component<EnemyHealth>()) last_hit_points_ = health->hit_points;
}

template <typename T>
T* SoldierClips::sibling(T*& found) const {
  // Components stay on their object for its whole life: once found, one is never looked up again.
  if (!found) found = object().get_component<T>();
  return found;
}

void SoldierClips::on_late_frame() {
  if (!clips_) return;
  EnemyHealth* health = sibling(health_);
  EnemyBrain* brain = sibling(brain_);
  fl::SceneObject& model = clips_->object();
  if (dead_) {
    // Set again each frame, or the model would turn with the tipping soldier above it.
    model.transform.set_rotation(upright_);
    return;
  }
  if (health && health->dead()) {
    dead_ = true;
    upright_ = model.transform.rotation();
    clips_->PlayOnce("die");
    return;
  }
  float dt = static_cast<float>(clock().frame_time());
  fl::Vec3 at = transform().position(), moved = at - last_position_;
  last_position_ = at;
  float speed = dt > 0 ? fl::Vec3{moved.x, 0, moved.z}.length() / dt : 0;
  if (health && health->hit_points < last_hit_points_) {
    clips_->PlayOnce("hit");
    once_left_ = kHitSeconds;
  } else if (brain && brain->shots_fired > last_shots_fired_) {
    clips_->PlayOnce("fire");
    once_left_ = kFireSeconds;
  }
  // Both counts catch up even when a hit hid the shot, so that shot is not played late.
  if (health) last_hit_points_ = health->hit_points;
  if (brain) last_shots_fired_ = brain->shots_fired;
  if (once_left_ > 0) {
    once_left_ -= dt;
    return;
  }
  if (brain && brain->aiming()) {
    clips_->Play("aim");
  } else if (speed > 0.2f) {
    clips_->Play(speed >= run_speed ? "run" : "walk");
  } else {
    clips_->Play("idle");
  }
}

void SoldierClips::describe(fl::TypeBuilder<SoldierClips>& t) { t.field("run_speed", &SoldierClips::run_speed); }
FL_REGISTER_COMPONENT(SoldierClips)

}  // namespace fw
