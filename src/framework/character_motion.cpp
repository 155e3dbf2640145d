#include "framework/character_motion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "framework/surface_sound.h"

namespace fw {

namespace {

constexpr float kSkin = 0.03f;       // gap kept from walls
constexpr float kStepHeight = 0.3f;  // ledges lower than this do not block
constexpr float kRoom = 0.01f;       // rounding room, so the casts stay inside their region

// The spheres a capsule is probed with: two for walls, at knee and head height, and a smaller
// one for the ground.
struct Probes {
  float wall_radius, knee, head, ground_radius;
};

Probes probes_of(const CapsuleSize& size) {
  float r = size.radius * 0.9f;
  float knee = std::min(kStepHeight + r, size.height * 0.5f);
  return {r, knee, std::max(knee, size.height - r), size.radius * 0.5f};
}

// The colliders within `reach` across of the feet, from `low` to `high` above them.
fl::CastRegion region_around(const fl::SceneObject& self, const fl::Vec3& feet, float reach, float low, float high,
                             fl::LayerMask blockers = fl::default_raycast_layers()) {
  reach += kRoom;
  return fl::Component::app().physics().cast_region(feet + fl::Vec3{-reach, low - kRoom, -reach},
                                                    feet + fl::Vec3{reach, high + kRoom, reach}, blockers, &self);
}

// The nearest wall along `dir` within `length`, for spheres at knee and head height.
std::optional<fl::RaycastHit> wall_ahead(const fl::CastRegion& region, const fl::Vec3& feet, const Probes& p,
                                         const fl::Vec3& dir, float length) {
  std::optional<fl::RaycastHit> best;
  for (float y : {p.knee, p.head}) {
    auto hit = region.sphere_cast(feet + fl::Vec3{0, y, 0}, p.wall_radius, dir, length + kSkin);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

// The whole slide stays within the length of `delta` (plus the skin) of the feet.
fl::Vec3 slide_in(const fl::CastRegion& region, const fl::Vec3& feet, const Probes& p, fl::Vec3 delta) {
  fl::Vec3 at = feet;
  for (int attempt = 0; attempt < 3; ++attempt) {
    float length = delta.length();
    if (length < 1e-5f) break;
    fl::Vec3 dir = delta / length;
    auto wall = wall_ahead(region, at, p, dir, length);
    if (!wall) {
      at += delta;
      break;
    }
    float travel = std::max(0.0f, wall->distance - kSkin);
    at += dir * travel;
    fl::Vec3 normal{wall->normal.x, 0, wall->normal.z};
    normal = normal.normalized();
    delta = dir * (length - travel);
    if (normal.length() == 0) break;
    delta -= normal * fl::dot(delta, normal);  // keep the part along the wall
    // Touching it already, the cast's normal leans a little: without stepping back to the skin,
    // the slide along it meets the same wall at once and the walker sticks there.
    if (wall->distance < kSkin) delta += normal * (kSkin - wall->distance);
  }
  return at;
}

// Reaches from `max_drop` below the feet to the top of the ground probe above them.
std::optional<float> ground_in(const fl::CastRegion& region, const fl::Vec3& feet, const Probes& p, float max_drop) {
  float r = p.ground_radius;
  fl::Vec3 from = feet + fl::Vec3{0, kStepHeight + r, 0};
  auto hit = region.sphere_cast(from, r, {0, -1, 0}, kStepHeight + max_drop);
  if (!hit) return std::nullopt;
  return from.y - hit->distance - r;
}

}  // namespace

fl::Vec3 slide_move(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size, fl::Vec3 delta,
                    bool airborne) {
  delta.y = 0;
  Probes p = probes_of(size);
  if (airborne) p.knee = p.wall_radius;
  auto region = region_around(self, feet, delta.length() + kSkin + p.wall_radius, p.knee - p.wall_radius,
                              p.head + p.wall_radius);
  return slide_in(region, feet, p, delta);
}

std::optional<float> ground_height(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size,
                                   float max_drop) {
  Probes p = probes_of(size);
  auto region = region_around(self, feet, p.ground_radius, -max_drop, kStepHeight + 2 * p.ground_radius);
  return ground_in(region, feet, p, max_drop);
}

float rise_below_ceiling(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size, float rise) {
  if (rise <= 0) return rise;
  Probes p = probes_of(size);
  auto region = region_around(self, feet, p.wall_radius, p.head - p.wall_radius, p.head + p.wall_radius + rise + kSkin);
  auto hit = region.sphere_cast(feet + fl::Vec3{0, p.head, 0}, p.wall_radius, {0, 1, 0}, rise + kSkin);
  return hit ? std::clamp(hit->distance - kSkin, 0.0f, rise) : rise;
}

fl::Vec3 walk(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size, fl::Vec3 delta,
              float max_drop, fl::LayerMask blockers) {
  delta.y = 0;
  Probes p = probes_of(size);
  auto region = region_around(self, feet, delta.length() + kSkin + std::max(p.wall_radius, p.ground_radius),
                              std::min(-max_drop, p.knee - p.wall_radius),
                              std::max(p.head + p.wall_radius, kStepHeight + 2 * p.ground_radius), blockers);
  fl::Vec3 next = slide_in(region, feet, p, delta);
  if (auto ground = ground_in(region, next, p, max_drop)) next.y = *ground;
  return next;
}

void Footsteps::walked(fl::Application& app, const fl::SceneObject& self, const std::string& clips, float metres,
                       const fl::Vec3& feet) {
  covered_ += metres;
  if (covered_ < kStride || clips.empty()) return;
  covered_ = std::fmod(covered_, kStride);
  // Heard from about 25 m off, so a soldier coming round a corner is heard before he is seen.
  static const fl::SoundOptions kStep{.min_distance = 2, .max_distance = 40, .pitch_variation = 0.06f,
                                     .volume_variation = 0.3f};
  std::optional<SoundSurface> ground = ground_under(app.physics(), self, feet);
  app.audio().play_once(ground ? fmt::format("footstep_{}", surface_name(*ground)) : clips, fl::AudioGroup::effects,
                        feet, kStep);
}

}  // namespace fw
