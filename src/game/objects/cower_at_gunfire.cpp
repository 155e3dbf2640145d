/*
 * Makes a model play "cower" while shots fall near it, and puts its earlier clip back when a
 * countdown runs out. Each late frame asks for shots since the previous check; a shot refills the
 * countdown, and a quiet frame drains it.
 */
#include "game/objects/cower_at_gunfire.h"

#include "engine/core/clock.h"
#include "framework/gunfire.h"
#include "game/objects/char_walk.h"

void CowerAtGunfire::describe(fl::TypeBuilder<CowerAtGunfire>& t) {
  t.field("range", &CowerAtGunfire::range);
  t.field("calmSeconds", &CowerAtGunfire::calmSeconds);
}
FL_REGISTER_COMPONENT(CowerAtGunfire)

void CowerAtGunfire::on_first_frame() {
  auto players = object().get_components_in_children<fl::ClipPlayer>();
  clips_ = players.empty() ? nullptr : players.front();
  checked_ = clock().game_time();
}

// A walker never stops on its route, so only those standing about cower.
bool CowerAtGunfire::walking() const {
  auto* walk = object().get_component<char_walk>();
  return walk && walk->active_and_enabled();
}

void CowerAtGunfire::on_late_frame() {
  if (!clips_ || walking()) return;
  double now = clock().game_time();
  bool shots = fw::shot_near(transform().position(), range, checked_);
  checked_ = now;
  if (shots) {
    // The clip is saved on the first shot alone; saving it while cowering would store "cower" as
    // the clip to return to.
    if (!cowering()) {
      calm_clip_ = clips_->clip;
      clips_->Play("cower");
    }
    calm_left_ = calmSeconds;
    return;
  }
  if (!cowering()) return;
  calm_left_ -= static_cast<float>(clock().frame_time());
  // Passed just once per scare, on the frame the countdown reaches zero.
  if (cowering()) return;
  clips_->Play(calm_clip_);
}
