#include "framework/character_motion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace fw {

namespace {

constexpr float kSkin = 0.03f;       // gap kept from walls
constexpr float kStepHeight = 0.3f;  // ledges lower than this do not block

// The nearest wall along `dir` within `length`, for spheres at knee and head height.
std::optional<fl::RaycastHit> wall_ahead(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size,
                                         const fl::Vec3& dir, float length) {
  auto& world = fl::Component::app().physics();
  float r = size.radius * 0.9f;
  float knee = std::min(kStepHeight + r, size.height * 0.5f);
  float head = std::max(knee, size.height - r);
  std::optional<fl::RaycastHit> best;
  for (float y : {knee, head}) {
    auto hit = world.sphere_cast(feet + fl::Vec3{0, y, 0}, r, dir, length + kSkin, fl::default_raycast_layers(), &self);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

}  // namespace

fl::Vec3 slide_move(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size, fl::Vec3 delta) {
  fl::Vec3 at = feet;
  delta.y = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    float length = delta.length();
    if (length < 1e-5f) break;
    fl::Vec3 dir = delta / length;
    auto wall = wall_ahead(self, at, size, dir, length);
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
  }
  return at;
}

std::optional<float> ground_height(const fl::SceneObject& self, const fl::Vec3& feet, const CapsuleSize& size,
                                   float max_drop) {
  float r = size.radius * 0.5f;
  fl::Vec3 from = feet + fl::Vec3{0, kStepHeight + r, 0};
  auto hit = fl::Component::app().physics().sphere_cast(from, r, {0, -1, 0}, kStepHeight + max_drop,
                                                        fl::default_raycast_layers(), &self);
  if (!hit) return std::nullopt;
  return from.y - hit->distance - r;
}

void Footsteps::walked(fl::AudioSystem& audio, const std::string& clips, float metres, const fl::Vec3& feet) {
  covered_ += metres;
  if (covered_ < kStride || clips.empty()) return;
  covered_ = std::fmod(covered_, kStride);
  take_ = take_ % 3 + 1;
  audio.play_once(fmt::format("{}_{}", clips, take_), fl::AudioGroup::effects, feet);
}

}  // namespace fw
