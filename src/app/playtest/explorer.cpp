#include "app/playtest/explorer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "app/playtest/ground.h"
#include "app/playtest/senses.h"
#include "engine/nav/nav_mesh.h"
#include "framework/level_navigation.h"

namespace fl::playtest {

namespace {

constexpr float kSpacing = 8;      // metres between places
constexpr float kStorey = 3;       // metres between floors: places on each are apart
constexpr float kSeenFrom = 20;    // metres within which a place in view counts as looked at
constexpr float kWalkedBy = 4;     // metres within which it counts whatever the view
constexpr float kLookHeight = 1;   // above the ground, where the eyes look for the place

}  // namespace

void Explorer::plan(const Vec3& start) {
  places_.clear();
  planned_ = true;
  const NavMesh* mesh = fw::level_navigation();
  if (!mesh) return;
  // One place a cell of each storey, where the walkable ground reachable from the start comes
  // nearest the cell's middle: roofs and upper floors reached by stairs count, islands do not.
  std::map<std::tuple<int, int, int>, Vec3> cells;
  auto middle = [](float v) { return (std::floor(v / kSpacing) + 0.5f) * kSpacing; };
  for (const auto& t : mesh->triangles_reachable_from(start)) {
    Vec3 c = (t[0] + t[1] + t[2]) / 3;
    std::tuple<int, int, int> key{static_cast<int>(std::floor(c.x / kSpacing)), static_cast<int>(std::floor(c.z / kSpacing)),
                                  static_cast<int>(std::floor((c.y - start.y) / kStorey + 0.5f))};
    Vec3 cell{middle(c.x), c.y, middle(c.z)};
    auto it = cells.find(key);
    if (it == cells.end() || ground_distance(c, cell) < ground_distance(it->second, cell)) cells[key] = c;
  }
  for (auto& [key, at] : cells) places_.push_back({at});
}

void Explorer::look(Application& app, const View& view, const Vec3& feet, const SceneObject* player) {
  for (Place& p : places_) {
    if (p.seen) continue;
    float d = distance(p.at, feet);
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
    if (open(p) && distance(p.at, feet) < best_d) {
      best = &p;
      best_d = distance(p.at, feet);
    }
  if (!best) return std::nullopt;
  return best->at;
}

void Explorer::give_up(const Vec3& place) {
  for (Place& p : places_)
    if (ground_distance(p.at, place) < 0.5f) p.unreachable = true;
}

}  // namespace fl::playtest
