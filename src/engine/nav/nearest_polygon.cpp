#include "engine/nav/nearest_polygon.h"

#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace fl {

namespace {

// Metres by which a point on a polygon's edges may stray outside its corners' bounds by rounding.
constexpr float kRounding = 1e-3f;

// Each polygon's distance is judged as the mesh query judges it: straight to its nearest point,
// or, standing over it, only what the height differs by more than a climb. A polygon whose corners'
// bounds alone are farther than the nearest one found so far cannot be nearer, so its exact point,
// the costly part, is not looked for. Polygons are still weighed in the query's order and a
// later one must be strictly nearer, so ties go where the query's own search sends them.
class NearestPolygon final : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}

  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    // The polygon whose bounds come nearest is weighed first, so that the bound it sets skips most others.
    int seed = -1;
    float seed_floor = bound_;
    for (int i = 0; i < count; ++i)
      if (float f = floor_of(*tile, *polys[i]); f < seed_floor) {
        seed_floor = f;
        seed = i;
      }
    float seed_distance = FLT_MAX, seed_point[3];
    if (seed >= 0) {
      seed_distance = distance_to(*tile, refs[seed], seed_point);
      bound_ = std::min(bound_, seed_distance);
    }
    for (int i = 0; i < count; ++i) {
      float point[3], d;
      if (i == seed) {
        d = seed_distance;
        std::copy(seed_point, seed_point + 3, point);
      } else {
        if (floor_of(*tile, *polys[i]) > bound_) continue;
        d = distance_to(*tile, refs[i], point);
        bound_ = std::min(bound_, d);
      }
      if (d < best_) {
        best_ = d;
        ref_ = refs[i];
        std::copy(point, point + 3, point_);
      }
    }
  }

  dtPolyRef ref() const { return ref_; }
  const float* point() const { return point_; }

 private:
  // No polygon's distance is below this: how far its corners' bounds lie across the ground.
  float floor_of(const dtMeshTile& tile, const dtPoly& poly) const {
    if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) return 0;
    float lo_x = FLT_MAX, hi_x = -FLT_MAX, lo_z = FLT_MAX, hi_z = -FLT_MAX;
    for (int k = 0; k < poly.vertCount; ++k) {
      const float* v = &tile.verts[3 * poly.verts[k]];
      lo_x = std::min(lo_x, v[0]);
      hi_x = std::max(hi_x, v[0]);
      lo_z = std::min(lo_z, v[2]);
      hi_z = std::max(hi_z, v[2]);
    }
    const float dx = std::max(0.0f, std::max(lo_x - center_[0], center_[0] - hi_x) - kRounding);
    const float dz = std::max(0.0f, std::max(lo_z - center_[2], center_[2] - hi_z) - kRounding);
    return dx * dx + dz * dz;
  }

  float distance_to(const dtMeshTile& tile, dtPolyRef ref, float* point) const {
    bool over = false;
    query_.closestPointOnPoly(ref, center_, point, &over);
    const float dx = center_[0] - point[0], dy = center_[1] - point[1], dz = center_[2] - point[2];
    if (!over) return dx * dx + dy * dy + dz * dz;
    const float above = std::abs(dy) - tile.header->walkableClimb;
    return above > 0 ? above * above : 0;
  }

  const dtNavMeshQuery& query_;
  const float* center_;
  float bound_ = FLT_MAX;  // the smallest distance weighed so far
  float best_ = FLT_MAX;
  dtPolyRef ref_ = 0;
  float point_[3] = {};
};

}  // namespace

dtPolyRef nearest_polygon(const dtNavMeshQuery& query, const float* center, const float* half_extents,
                          const dtQueryFilter& filter, float* nearest) {
  NearestPolygon search(query, center);
  if (dtStatusFailed(query.queryPolygons(center, half_extents, &filter, &search)) || !search.ref()) return 0;
  std::copy(search.point(), search.point() + 3, nearest);
  return search.ref();
}

}  // namespace fl
