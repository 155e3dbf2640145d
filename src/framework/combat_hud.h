#pragma once
// CombatHud: what the player's own canvas shows of a fight. A hit marker around the crosshair
// (its kind told by colour and size), red edges that flash when the player is hurt and pulse
// while hit points are low, and an arrowhead on a ring around the crosshair pointing towards
// whoever fired, kept pointing there as the player turns.
#include "engine/core/component_type.h"

namespace fl {
class Image;
}

namespace fw {

enum class HitKind { body, head, kill };
// A kill outranks a head shot.
HitKind hit_kind(bool head, bool killed);
const char* hit_sound(HitKind kind);
// Degrees clockwise, seen from above, from the way `forward` points at `at` to the way to
// `from`: 0 ahead, 90 right, ±180 behind, -90 left.
float bearing(const fl::Vec3& at, const fl::Vec3& forward, const fl::Vec3& from);

class CombatHud : public fl::Component {
 public:
  fl::Ref<fl::Image> hit_marker;
  fl::Ref<fl::Image> vignette;
  fl::Ref<fl::Image> indicator;
  float indicator_radius = 140;  // pixels from the crosshair at 1280×720
  float low_health = 30;         // hit points at or below which the edges pulse

  void show_hit(HitKind kind);
  // `attacker` null (a blast): the edges flash, nothing points.
  void took_damage(const fl::SceneObject* attacker);

  HitKind last_hit() const { return last_hit_; }
  bool marker_showing() const { return marker_left_ > 0; }
  bool indicator_showing() const { return indicator_left_ > 0; }
  float indicator_bearing() const { return bearing_; }

  static void describe(fl::TypeBuilder<CombatHud>& t);

 protected:
  void on_frame() override;

 private:
  void place_indicator();
  HitKind last_hit_ = HitKind::body;
  float marker_left_ = 0, hurt_left_ = 0, indicator_left_ = 0, pulse_ = 0, bearing_ = 0;
  fl::Vec3 attacker_at_;
};

}  // namespace fw
