#include "app/playtest/explorer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/playtest/ground.h"
#include "app/playtest/senses.h"
#include "engine/app/application.h"
#include "engine/nav/nav_mesh.h"
#include "framework/level_navigation.h"

namespace fl::playtest {

namespace {

constexpr float kSpacing = 8;      // metres between places
constexpr float kOnGround = 2;     // metres a place may lie from the mesh point it stands for
constexpr float kSeenFrom = 20;    // metres within which a place in view counts as looked at
constexpr float kWalkedBy = 4;     // metres within which it counts whatever the view
constexpr float kLookHeight = 1;   // above the ground, where the eyes look for the place

}  // namespace

void Explorer::plan(Application& app, const Vec3& start) {
  places_.clear();
  planned_ = true;
  const NavMesh* mesh = fw::level_navigation();
  if (!mesh) return;
  NavTriangles ground = fw::level_geometry(app.scenes());
  if (ground.vertices.empty()) return;
  Vec3 lo = ground.vertices.front(), hi = lo;
  for (const Vec3& v : ground.vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  for (float x = lo.x + kSpacing / 2; x < hi.x; x += kSpacing)
    for (float z = lo.z + kSpacing / 2; z < hi.z; z += kSpacing) {
      auto on = mesh->nearest({x, start.y, z});
      if (!on || ground_distance(*on, {x, 0, z}) > kOnGround) continue;
      auto path = mesh->find_path(start, *on);
      if (path.empty() || ground_distance(path.back(), *on) > 1) continue;  // an island: a roof, a closed yard
      places_.push_back({*on});
    }
}

void Explorer::look(Application& app, const View& view, const Vec3& feet, const SceneObject* player) {
  for (Place& p : places_) {
    if (p.seen) continue;
    float d = ground_distance(p.at, feet);
    if (d < kWalkedBy || (d < kSeenFrom && sees(app, view, p.at + Vec3{0, kLookHeight, 0}, kSeenFrom, nullptr, player)))
      p.seen = true;
  }
}

std::optional<Vec3> Explorer::next(const Vec3& feet) {
  auto open = [](const Place& p) { return !p.seen && !p.unreachable; };
  if (std::none_of(places_.begin(), places_.end(), open))
    for (Place& p : places_) p.seen = false;
  const Place* best = nullptr;
  float best_d = std::numeric_limits<float>::infinity();
  for (const Place& p : places_)
    if (open(p) && ground_distance(p.at, feet) < best_d) {
      best = &p;
      best_d = ground_distance(p.at, feet);
    }
  if (!best) return std::nullopt;
  return best->at;
}

void Explorer::give_up(const Vec3& place) {
  for (Place& p : places_)
    if (ground_distance(p.at, place) < 0.5f) p.unreachable = true;
}

}  // namespace fl::playtest
