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
  heading_for_ = 0;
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
    bool same_storey = std::abs(p.at.y - feet.y) < kStorey / 2;
    if ((d < kWalkedBy && same_storey) || (d < kSeenFrom && sees(app, view, p.at + Vec3{0, kLookHeight, 0}, kSeenFrom, nullptr, player)))
      p.seen = true;
  }
}

std::optional<Vec3> Explorer::next(const Vec3& feet) {
  auto open = [](const Place& p) { return !p.seen && !p.unreachable; };
  // It keeps to the place it chose: on a stair the nearest flips between the floors.
  if (heading_for_ < places_.size() && open(places_[heading_for_])) return places_[heading_for_].at;
  if (std::none_of(places_.begin(), places_.end(), open))
    for (Place& p : places_) p.seen = false;
  heading_for_ = places_.size();
  float best_d = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < places_.size(); ++i)
    if (open(places_[i]) && distance(places_[i].at, feet) < best_d) {
      heading_for_ = i;
      best_d = distance(places_[i].at, feet);
    }
  if (heading_for_ == places_.size()) return std::nullopt;
  return places_[heading_for_].at;
}

void Explorer::give_up(const Vec3& place) {
  for (Place& p : places_)
    if (ground_distance(p.at, place) < 0.5f) p.unreachable = true;
}

}  // namespace fl::playtest
