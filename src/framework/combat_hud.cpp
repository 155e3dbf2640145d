/*
 * Runs the combat overlay from countdown timers. show_hit() and took_damage() set a timer and the
 * look or place of an image; on_frame() then lowers the timers and turns what is left into
 * opacity, disabling images that have faded out. The red edges also depend on the current player's
 * hit points, and the arrowhead is placed anew from the attacker's stored position while its timer
 * runs.
 */
#include "framework/combat_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/widgets.h"
#include "framework/marker_set.h"
#include "framework/player_controller.h"

namespace fw {

namespace {

constexpr float kMarkerSeconds = 0.3f, kKillMarkerSeconds = 0.5f, kHurtSeconds = 0.6f, kIndicatorSeconds = 1.5f;

struct HitMarkerLook {
  fl::Color color;
  float size;  // pixels across
  const char* picture;
};
// Told apart by colour and size; in the colour-blind-safe set also by shape.
HitMarkerLook look_of(HitKind kind, MarkerSet set) {
  const bool safe = set == MarkerSet::ColourSafe;
  switch (kind) {
    case HitKind::head:
      return safe ? HitMarkerLook{safe_colours::yellow, 44, "pictures/hit_marker_head"}
                  : HitMarkerLook{{1, 0.72f, 0.15f, 1}, 40, "pictures/hit_marker"};
    case HitKind::kill:
      return safe ? HitMarkerLook{safe_colours::vermillion, 48, "pictures/hit_marker_kill"}
                  : HitMarkerLook{{1, 0.18f, 0.12f, 1}, 48, "pictures/hit_marker"};
    case HitKind::body:
      break;
  }
  // A body hit looks the same in both sets.
  return {safe_colours::white, 32, "pictures/hit_marker"};
}

void set_alpha(fl::Image* image, float alpha) {
  if (!image) return;
  image->color.a = alpha;
  bool showing = alpha > 0.003f;
  if (image->enabled() != showing) image->set_enabled(showing);  // not every frame: it walks the object
}

void centre_on(fl::SceneObject& object, float x, float y, float half) {
  if (auto* rect = object.get_component<fl::UiRect>()) {
    rect->offset_min = {x - half, y - half, 0};
    rect->offset_max = {x + half, y + half, 0};
  }
}

}  // namespace

HitKind hit_kind(bool head, bool killed) { return killed ? HitKind::kill : head ? HitKind::head : HitKind::body; }

const char* hit_sound(HitKind kind) {
  switch (kind) {
    case HitKind::head:
      return "hit_marker_head";
    case HitKind::kill:
      return "hit_marker_kill";
    case HitKind::body:
      break;
  }
  return "hit_marker";
}

float bearing(const fl::Vec3& at, const fl::Vec3& forward, const fl::Vec3& from) {
  fl::Vec3 to = from - at;
  float ahead = std::atan2(forward.x, forward.z), there = std::atan2(to.x, to.z);
  // Each angle lies within ±180, so their difference may need a full turn added or taken off:
  // facing 170 with the shot from -170 gives -340, which becomes 20. Height plays no part, as only
  // x and z are read.
  float d = (there - ahead) * 180 / fl::kPi;
  while (d > 180) d -= 360;
  while (d <= -180) d += 360;
  return d;
}

void CombatHud::show_hit(HitKind kind) {
  // Kept because on_frame() needs the kind to know the full time its fade is measured against.
  last_hit_ = kind;
  marker_left_ = kind == HitKind::kill ? kKillMarkerSeconds : kMarkerSeconds;
  if (fl::Image* marker = hit_marker.get()) {
    HitMarkerLook look = look_of(kind, marker_set(prefs()));
    marker->color = look.color;
    marker->picture = look.picture;
    centre_on(marker->object(), 0, 0, look.size / 2);
  }
}

void CombatHud::took_damage(const fl::SceneObject* attacker) {
  hurt_left_ = kHurtSeconds;
  // An arrowhead already showing for an earlier attacker runs on.
  if (!attacker) return;
  // The position is copied, so no pointer to the attacker is held and the arrowhead marks where he
  // was when the damage came.
  attacker_at_ = attacker->transform.position();
  indicator_left_ = kIndicatorSeconds;
  place_indicator();
}

void CombatHud::place_indicator() {
  PlayerController* player = PlayerController::current();
  if (!player || !indicator) return;
  bearing_ = bearing(player->transform().position(), player->transform().forward(), attacker_at_);
  float a = bearing_ * fl::kPi / 180;
  indicator->angle = bearing_;
  // With a radius of 140, a bearing of 90 gives the centre (140, 0) and a bearing of 0 gives (0,
  // 140).
  centre_on(indicator->object(), indicator_radius * std::sin(a), indicator_radius * std::cos(a), 32);
}

void CombatHud::on_frame() {
  float dt = static_cast<float>(clock().frame_time());
  marker_left_ = std::max(0.0f, marker_left_ - dt);
  hurt_left_ = std::max(0.0f, hurt_left_ - dt);
  indicator_left_ = std::max(0.0f, indicator_left_ - dt);
  float full = last_hit_ == HitKind::kill ? kKillMarkerSeconds : kMarkerSeconds;
  // Doubled and capped at 1, the marker stays opaque for the first half of its time and fades over
  // the second: with 0.075 of 0.3 seconds left, alpha is 0.5.
  set_alpha(hit_marker.get(), std::min(1.0f, 2 * marker_left_ / full));

  PlayerController* player = PlayerController::current();
  bool low = player && !player->dead() && player->hit_points <= low_health;
  // Back to 0 when not low, so each pulse starts from the middle of its swing.
  pulse_ = low ? pulse_ + dt : 0;
  float edges = 0.85f * hurt_left_ / kHurtSeconds;
  // Swings between 0.15 and 0.55 every 1.25 seconds; the larger value wins, so a fresh hit's 0.85
  // still stands out.
  if (low) edges = std::max(edges, 0.35f + 0.2f * std::sin(pulse_ * 2 * fl::kPi * 0.8f));
  set_alpha(vignette.get(), edges);

  if (indicator_left_ > 0) place_indicator();
  set_alpha(indicator.get(), std::min(1.0f, 2 * indicator_left_ / kIndicatorSeconds));
}

void CombatHud::describe(fl::TypeBuilder<CombatHud>& t) {
  t.field("hit_marker", &CombatHud::hit_marker);
  t.field("vignette", &CombatHud::vignette);
  t.field("indicator", &CombatHud::indicator);
  t.field("indicator_radius", &CombatHud::indicator_radius);
  t.field("low_health", &CombatHud::low_health);
}
FL_REGISTER_COMPONENT(CombatHud)

}  // namespace fw
