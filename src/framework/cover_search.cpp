#include "framework/cover_search.h"

#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/core/layer_mask.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"

namespace fw {

namespace {

constexpr float kChest = 1.2f;          // metres above the feet
constexpr float kKnee = 0.5f;
constexpr int kDirections = 12;         // around him on each ring
constexpr float kRings[] = {1.5f, 3, 5};  // metres, then his whole range
constexpr float kSnap = 2;              // metres a spot may move onto the mesh: beside a wall is what he wants
constexpr float kSameSpot = 0.6f;
constexpr float kTakenRadius = 1.2f;   // metres kept from a spot another soldier holds
constexpr float kClosestToThreat = 4;
constexpr float kClimb = 1.5f;         // metres up or down from him a spot may lie before the path is asked
constexpr float kPeekSteps[] = {0.9f, 1.4f};
constexpr float kMargin = 0.3f;  // metres off a spot where he may stop: what holds there must hold there too
constexpr float kOnMesh = 0.25f;
constexpr float kNoPeekCost = 4;       // metres of walking a spot without a place to shoot from is worth
constexpr int kPeeksTried = 6;
constexpr int kPathsTried = 3;
constexpr float kDetour = 1.8f;        // a path may be this much longer than the straight line (plus kDetourSlack)
constexpr float kDetourSlack = 3;
constexpr float kFlankFrom = 60, kFlankTo = 150, kFlankStep = 15;  // degrees off the line to the player
constexpr size_t kFlankSpotsTried = 3;
constexpr float kFlankLook = 2;       // metres between the points of a way round checked for cover
constexpr float kFlankStartInSight = 3;  // metres of it from where he fights, which may be in the player's sight
constexpr float kFlankEndInSight = 2;    // and up to the spot, which sees him
constexpr float kFlankExposed = 4;       // metres in between
constexpr float kFlankWatched = 35;      // metres from the player within which he would see a man go round
constexpr float kFlankWider = 1.4f;  // times the spot's distance, for a second point on the way round

float ground_distance(const fl::Vec3& a, const fl::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

fl::Vec3 turned(const fl::Vec3& dir, float degrees) {
  float c = std::cos(degrees * fl::kDegToRad), s = std::sin(degrees * fl::kDegToRad);
  return {dir.x * c - dir.z * s, 0, dir.x * s + dir.z * c};
}

fl::Vec3 flat_unit(const fl::Vec3& v, const fl::Vec3& fallback) {
  fl::Vec3 f{v.x, 0, v.z};
  return f.length() < 1e-4f ? fallback : f.normalized();
}

// Signed degrees from `a` to `b` (unit vectors on the ground), as turned() turns.
float angle_on_ground(const fl::Vec3& a, const fl::Vec3& b) {
  return std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z) / fl::kDegToRad;
}

float ground_distance_to_segment(const fl::Vec3& p, const fl::Vec3& a, const fl::Vec3& b) {
  fl::Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
  float len2 = fl::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(fl::dot(ap, ab) / len2, 0.0f, 1.0f) : 0;
  return (ap - ab * t).length();
}

std::optional<fl::Vec3> peek_beside(const fl::Vec3& hide, float eye_height, const Threat& threat,
                                    const fl::NavMesh* mesh) {
  fl::Vec3 towards = flat_unit(threat.chest - hide, {0, 0, 1});
  fl::Vec3 side{towards.z, 0, -towards.x};
  for (float step : kPeekSteps)
    for (float sign : {1.0f, -1.0f}) {
      fl::Vec3 spot = hide + side * (sign * step);
      if (mesh) {
        auto ground = mesh->nearest(spot);
        if (!ground || ground_distance(*ground, spot) > kOnMesh) continue;
        spot = *ground;
      }
      if (blocked(hide + fl::Vec3{0, kKnee, 0}, spot + fl::Vec3{0, kKnee, 0})) continue;
      fl::Vec3 short_of = spot - side * (sign * kMargin), eye{0, eye_height, 0};
      if (!blocked(spot + eye, threat.chest) && !blocked(short_of + eye, threat.chest)) return spot;
    }
  return std::nullopt;
}

// Hidden there and a little to either side: he stops near a spot, not on it.
bool hides_with_margin(const fl::Vec3& spot, float eye_height, const Threat& threat) {
  fl::Vec3 towards = flat_unit(threat.chest - spot, {0, 0, 1});
  fl::Vec3 side{towards.z * kMargin, 0, -towards.x * kMargin};
  return hides(spot, eye_height, threat) && hides(spot + side, eye_height, threat) &&
         hides(spot - side, eye_height, threat);
}

struct Candidate {
  fl::Vec3 spot;
  float score;
};

float lean_cost(const CoverAsk& ask, const Threat& threat, const fl::Vec3& spot) {
  float now = ground_distance(ask.from, threat.chest), there = ground_distance(spot, threat.chest);
  switch (ask.lean) {
    case CoverLean::Hold:
      return 0.5f * std::abs(there - now);
    case CoverLean::Advance:
      return there;
    case CoverLean::Away:
      return -there;
  }
  return 0;
}

bool allowed(const CoverAsk& ask, const Threat& threat, const fl::Vec3& spot) {
  float now = ground_distance(ask.from, threat.chest), there = ground_distance(spot, threat.chest);
  if (there < kClosestToThreat) return false;
  if (ask.lean == CoverLean::Advance && there > now - 1) return false;
  if (ask.lean == CoverLean::Away && there < now + 1) return false;
  if (std::abs(spot.y - ask.from.y) > kClimb) return false;
  return std::none_of(ask.taken.begin(), ask.taken.end(),
                      [&](const fl::Vec3& t) { return fl::distance(t, spot) < kTakenRadius; });
}

std::vector<Candidate> hidden_spots(const CoverAsk& ask, const Threat& threat, const fl::NavMesh* mesh) {
  fl::Vec3 away = flat_unit(ask.from - threat.chest, {0, 0, 1});
  std::vector<Candidate> out;
  std::vector<float> rings(std::begin(kRings), std::end(kRings));
  rings.push_back(ask.range);
  for (float ring : rings) {
    if (ring > ask.range) continue;
    for (int i = 0; i < kDirections; ++i) {
      fl::Vec3 spot = ask.from + turned(away, 360.0f * i / kDirections) * ring;
      if (mesh) {
        auto ground = mesh->nearest(spot);
        if (!ground || ground_distance(*ground, spot) > kSnap) continue;
        spot = *ground;
      }
      if (std::any_of(out.begin(), out.end(), [&](const Candidate& c) { return fl::distance(c.spot, spot) < kSameSpot; }))
        continue;
      if (!allowed(ask, threat, spot) || !hides_with_margin(spot, ask.eye_height, threat)) continue;
      out.push_back({spot, ground_distance(ask.from, spot) + lean_cost(ask, threat, spot)});
    }
  }
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  return out;
}

bool reachable(const fl::Vec3& from, const fl::Vec3& to, const fl::NavMesh* mesh) {
  if (!mesh) return true;
  auto path = mesh->find_path(from, to);
  return path.size() >= 2 && ground_distance(path.back(), to) < kOnMesh &&
         fl::NavMesh::length(path) <= kDetour * fl::distance(from, to) + kDetourSlack;
}

}  // namespace

bool blocked(const fl::Vec3& from, const fl::Vec3& to) {
  fl::Vec3 d = to - from;
  float length = d.length();
  if (length < 1e-4f) return false;
  return fl::Application::current().physics().raycast(from, d / length, length, fl::LayerMask::of({0})).has_value();
}

bool hides(const fl::Vec3& feet, float eye_height, const Threat& threat) {
  return blocked(threat.eye, feet + fl::Vec3{0, kChest, 0}) && blocked(threat.eye, feet + fl::Vec3{0, eye_height + 0.1f, 0});
}

std::optional<CoverSpot> find_cover(const CoverAsk& ask, const Threat& threat, const fl::NavMesh* mesh) {
  std::vector<Candidate> spots = hidden_spots(ask, threat, mesh);
  // The nearest few are weighed with their place to shoot from; a spot without one costs more.
  spots.resize(std::min<size_t>(spots.size(), kPeeksTried));
  std::vector<CoverSpot> found;
  for (Candidate& c : spots) {
    found.push_back({c.spot, peek_beside(c.spot, ask.eye_height, threat, mesh)});
    if (!found.back().peek) c.score += kNoPeekCost;
  }
  std::vector<size_t> order(spots.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spots[a].score < spots[b].score; });
  for (size_t k = 0; k < order.size() && k < kPathsTried; ++k)
    if (reachable(ask.from, found[order[k]].hide, mesh)) return found[order[k]];
  return std::nullopt;
}

std::optional<FlankRoute> find_flank(const fl::Vec3& from, const Threat& threat, float near, float far, float keep_off,
                                     float eye_height, const fl::NavMesh& mesh) {
  fl::Vec3 centre{threat.chest.x, from.y, threat.chest.z};
  fl::Vec3 ahead = flat_unit(from - centre, {0, 0, 1});
  std::vector<Candidate> spots;
  for (float ring : {near, (near + far) / 2, far})
    for (float degrees = kFlankFrom; degrees <= kFlankTo; degrees += kFlankStep)
      for (float sign : {1.0f, -1.0f}) {
        fl::Vec3 spot = centre + turned(ahead, sign * degrees) * ring;
        auto ground = mesh.nearest(spot);
        if (!ground || ground_distance(*ground, spot) > 1 || ground_distance(*ground, centre) < near - kMargin ||
            blocked(*ground + fl::Vec3{0, eye_height, 0}, threat.chest))
          continue;
        spots.push_back({*ground, ground_distance(from, *ground) + sign * 1e-3f});
      }
  std::sort(spots.begin(), spots.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  // The way round keeps its distance and, but for where it starts and ends and a dash or two
  // across an opening, out of his sight.
  auto keeps_off = [&](const std::vector<fl::Vec3>& path) {
    if (path.size() < 2) return false;
    float length = fl::NavMesh::length(path), walked = 0, exposed = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      if (ground_distance_to_segment(centre, path[i], path[i + 1]) < keep_off) return false;
      float span = fl::distance(path[i], path[i + 1]);
      for (float d = 0; d < span; d += kFlankLook, walked += kFlankLook) {
        fl::Vec3 p = path[i] + (path[i + 1] - path[i]) * (d / span);
        if (walked > kFlankStartInSight && walked < length - kFlankEndInSight && ground_distance(p, centre) < kFlankWatched &&
            !hides(p, eye_height, threat) && (exposed += kFlankLook) > kFlankExposed)
          return false;
      }
    }
    return true;
  };
  auto joined = [](std::vector<fl::Vec3> a, const std::vector<fl::Vec3>& b) {
    if (!a.empty() && !b.empty()) a.insert(a.end(), b.begin() + 1, b.end());
    return a;
  };
  for (size_t i = 0; i < spots.size() && i < kFlankSpotsTried; ++i) {
    const fl::Vec3& spot = spots[i].spot;
    if (auto path = mesh.find_path(from, spot); keeps_off(path)) return FlankRoute{spot, path};
    // Round by a point on the way, half way round and as far out as the spot or farther.
    float half = angle_on_ground(ahead, flat_unit(spot - centre, ahead)) / 2;
    for (float reach : {ground_distance(spot, centre), ground_distance(spot, centre) * kFlankWider}) {
      auto via = mesh.nearest(centre + turned(ahead, half) * reach);
      if (!via) continue;
      auto path = joined(mesh.find_path(from, *via), mesh.find_path(*via, spot));
      if (keeps_off(path) && ground_distance(path.back(), spot) < kOnMesh) return FlankRoute{spot, path};
    }
  }
  return std::nullopt;
}

std::optional<fl::Vec3> random_ground_near(const fl::Vec3& centre, float radius, fl::Random& random,
                                           const fl::NavMesh& mesh) {
  for (int attempt = 0; attempt < 6; ++attempt) {
    float turn = random.uniform(0, 360), reach = radius * std::sqrt(random.uniform(0, 1));
    fl::Vec3 spot = centre + turned({0, 0, 1}, turn) * reach;
    auto ground = mesh.nearest(spot);
    if (ground && ground_distance(*ground, centre) <= radius + kOnMesh && std::abs(ground->y - centre.y) < kClimb)
      return ground;
  }
  return std::nullopt;
}

}  // namespace fw
