#include "framework/level_survey.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"

namespace fw {

namespace {

constexpr float kRoofSearch = 40;      // metres up that a roof may be
constexpr float kCoverHeight = 1.0f;   // geometry this high above the floor hides a kneeling soldier
constexpr float kCoverReach = 1.0f;    // metres from a spot's centre that count as beside it
constexpr float kEyeHeight = 1.6f;
constexpr float kFloorStep = 2.5f;     // floors nearer than this are one level (a step, a dock)
constexpr float kFloorRoom = 8;        // square metres of flat ground a floor needs to count
constexpr float kPostReach = 10;       // metres around a soldier's post that are his fighting area
constexpr float kSurveySpacing = 1;    // metres between the spots measured for area, roofs, cover
constexpr float kSightSpacing = 2;     // and between those that look around
constexpr int kSightDirections = 16;

// The height of the triangle at (x, z) seen from above; none outside it.
std::optional<float> height_in(const std::array<fl::Vec3, 3>& t, float x, float z) {
  const fl::Vec3 &a = t[0], &b = t[1], &c = t[2];
  float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
  if (std::abs(det) < 1e-9f) return std::nullopt;
  float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
  float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
  float w = 1 - u - v;
  if (u < 0 || v < 0 || w < 0) return std::nullopt;
  return u * a.y + v * b.y + w * c.y;
}

float percentile(std::vector<float>& values, float share) {
  if (values.empty()) return 0;
  auto at = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<float>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

}  // namespace

std::vector<WalkableSpot> walkable_spots(const fl::NavMesh& mesh, const fl::Vec3& start, float spacing) {
  std::vector<WalkableSpot> out;
  for (const auto& t : mesh.triangles_reachable_from(start)) {
    fl::Vec3 normal = fl::cross(t[1] - t[0], t[2] - t[0]).normalized();
    bool flat = std::abs(normal.y) > 0.98f;
    float lo_x = std::min({t[0].x, t[1].x, t[2].x}), hi_x = std::max({t[0].x, t[1].x, t[2].x});
    float lo_z = std::min({t[0].z, t[1].z, t[2].z}), hi_z = std::max({t[0].z, t[1].z, t[2].z});
    // Grid points at the middle of each cell, the same grid for every triangle.
    for (float gx = (std::floor(lo_x / spacing) + 0.5f) * spacing; gx <= hi_x; gx += spacing)
      for (float gz = (std::floor(lo_z / spacing) + 0.5f) * spacing; gz <= hi_z; gz += spacing)
        if (auto y = height_in(t, gx, gz)) out.push_back({{gx, *y, gz}, flat});
  }
  return out;
}

bool under_roof(fl::PhysicsWorld& physics, const fl::Vec3& spot) {
  return physics.raycast(spot + fl::Vec3{0, 0.2f, 0}, {0, 1, 0}, kRoofSearch, world_layers()).has_value();
}

bool beside_cover(fl::PhysicsWorld& physics, const fl::Vec3& spot) {
  const fl::Vec3 from = spot + fl::Vec3{0, kCoverHeight, 0};
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * fl::kPi / 4;
    if (physics.raycast(from, {std::cos(a), 0, std::sin(a)}, kCoverReach, world_layers())) return true;
  }
  return false;
}

float sight_distance(fl::PhysicsWorld& physics, const fl::Vec3& eye, const fl::Vec3& direction) {
  auto hit = physics.raycast(eye, direction, kOpenSight, world_layers());
  return hit ? hit->distance : kOpenSight;
}

int height_levels(const std::vector<WalkableSpot>& spots, float spot_area) {
  std::map<int, float> area_at;  // flat ground by half metre of height
  for (const WalkableSpot& s : spots)
    if (s.flat) area_at[static_cast<int>(std::lround(s.at.y * 2))] += spot_area;
  int levels = 0;
  float last = -1e9f;
  for (auto [half_metres, area] : area_at) {
    float y = static_cast<float>(half_metres) / 2;
    if (area < kFloorRoom || y < last + kFloorStep) continue;
    ++levels;
    last = y;
  }
  return levels;
}

LevelFigures survey_level(const fl::NavMesh& mesh, fl::PhysicsWorld& physics, const fl::Vec3& start,
                          const std::vector<fl::Vec3>& posts) {
  LevelFigures f;
  const float cell = kSurveySpacing * kSurveySpacing;
  const std::vector<WalkableSpot> spots = walkable_spots(mesh, start, kSurveySpacing);
  int roofed = 0, cover = 0, near_posts = 0, cover_near_posts = 0;
  for (const WalkableSpot& s : spots) {
    roofed += under_roof(physics, s.at);
    bool beside = beside_cover(physics, s.at);
    cover += beside;
    bool near = std::any_of(posts.begin(), posts.end(), [&](const fl::Vec3& p) { return fl::distance(p, s.at) <= kPostReach; });
    near_posts += near;
    cover_near_posts += near && beside;
  }
  const auto n = static_cast<float>(spots.size());
  f.walkable_m2 = n * cell;
  f.roofed_share = spots.empty() ? 0 : static_cast<float>(roofed) / n;
  f.height_levels = height_levels(spots, cell);
  f.cover_per_100m2 = spots.empty() ? 0 : 100 * static_cast<float>(cover) / f.walkable_m2;
  f.posts_m2 = static_cast<float>(near_posts) * cell;
  f.posts_cover_per_100m2 = near_posts ? 100 * static_cast<float>(cover_near_posts) / f.posts_m2 : 0;
  std::vector<float> sight;
  for (const WalkableSpot& s : walkable_spots(mesh, start, kSightSpacing))
    for (int i = 0; i < kSightDirections; ++i) {
      float a = 2 * fl::kPi * static_cast<float>(i) / kSightDirections;
      sight.push_back(sight_distance(physics, s.at + fl::Vec3{0, kEyeHeight, 0}, {std::cos(a), 0, std::sin(a)}));
    }
  f.sight_median = percentile(sight, 0.5f);
  f.sight_p90 = percentile(sight, 0.9f);
  return f;
}

}  // namespace fw
