#include "engine/nav/nav_mesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <string>
#include <unordered_set>

namespace fl {

namespace {

constexpr float kCellSize = 0.25f;   // metres across a voxel: fine enough that a 1.2 m door stays open
constexpr float kCellHeight = 0.1f;  // metres up a voxel: fine enough that a 2.2 m door passes a 1.8 m walker
// Recast's walkable spans stand one voxel proud of the surface they cover: what the mesh says of
// heights is that much lower in the world.
constexpr float kProud = kCellHeight;
constexpr int kMaxPathPolygons = 256;
constexpr float kSearchExtents[3] = {4, 4, 4};
constexpr float kUnderFoot[3] = {0.6f, 1.5f, 0.6f};  // where the polygon a walker stands on is looked for
constexpr int kMaxStepPolygons = 16;

template <typename T, void (*Free)(T*)>
struct Owned {
  T* p;
  ~Owned() { Free(p); }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
};

void check(bool ok, const char* step) {
  if (!ok) throw NavError(std::string("navigation mesh: ") + step + " failed");
}

}  // namespace

void NavTriangles::add_box(const Vec3& center, const Quat& rotation, const Vec3& h) {
  int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    vertices.push_back(center + rotation.rotate(corner));
  }
  // Two triangles per face, wound outwards; corner bits are x 1, y 2, z 4. The underside is left
  // out: nobody stands on it, the sides already wall the box in, and a big floor's underside
  // would cost as much to rasterise as its top.
  static constexpr int kFaces[10][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {2, 6, 7},
                                        {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
  for (auto& face : kFaces)
    for (int corner : face) indices.push_back(base + corner);
}

struct NavMesh::Detail {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  ~Detail() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

NavMesh::NavMesh(std::unique_ptr<Detail> detail) : detail_(std::move(detail)) {
  static std::uint64_t built = 0;
  serial_ = ++built;
}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::build(const NavTriangles& geometry, const NavWalker& walker) {
  if (geometry.indices.empty()) throw NavError("navigation mesh: the level has no solid triangles");
  const float* verts = &geometry.vertices[0].x;
  static_assert(sizeof(Vec3) == 3 * sizeof(float));
  const int nverts = static_cast<int>(geometry.vertices.size());
  const int ntris = static_cast<int>(geometry.indices.size() / 3);

  rcConfig cfg{};
  cfg.cs = kCellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = walker.max_slope;
  cfg.walkableHeight = static_cast<int>(std::ceil(walker.height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(walker.step / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(walker.radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6 * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
  check(solid.p && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
        "making the height field");
  std::vector<unsigned char> areas(ntris, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.indices.data(), ntris, areas.data());
  check(rcRasterizeTriangles(&ctx, verts, nverts, geometry.indices.data(), areas.data(), ntris, *solid,
                             cfg.walkableClimb),
        "rasterising the level");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
  check(chf.p && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf),
        "compacting the height field");
  check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "keeping the walker's radius from walls");
  // Watershed regions: rounder polygons than the quicker monotone ones, whose long slivers lead the
  // path search round a block when the street is the way.
  check(rcBuildDistanceField(&ctx, *chf), "the distance field");
  check(rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "the regions");
  Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
  check(contours.p && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
        "the contours");
  Owned<rcPolyMesh, rcFreePolyMesh> poly{rcAllocPolyMesh()};
  check(poly.p && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly), "the polygons");
  if (poly->npolys == 0) throw NavError("navigation mesh: the level has no walkable ground");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
  check(detail.p && rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail),
        "the detail mesh");
  for (int i = 0; i < poly->npolys; ++i)
    if (poly->areas[i] == RC_WALKABLE_AREA) poly->flags[i] = 1;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = walker.height;
  params.walkableRadius = walker.radius;
  params.walkableClimb = walker.step;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  check(dtCreateNavMeshData(&params, &data, &size), "packing the mesh");

  auto out = std::make_unique<Detail>();
  out->mesh = dtAllocNavMesh();
  if (!out->mesh || dtStatusFailed(out->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    throw NavError("navigation mesh: loading the mesh failed");
  }
  out->query = dtAllocNavMeshQuery();
  check(out->query && dtStatusSucceed(out->query->init(out->mesh, 2048)), "preparing queries");
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(out)));
}

std::optional<Vec3> NavMesh::nearest(const Vec3& p) const {
  dtPolyRef ref = 0;
  Vec3 at;
  detail_->query->findNearestPoly(&p.x, kSearchExtents, &detail_->filter, &ref, &at.x);
  if (!ref) return std::nullopt;
  at.y -= kProud;
  return at;
}

std::optional<Vec3> NavMesh::step(const Vec3& from, const Vec3& to) const {
  auto& q = *detail_->query;
  dtPolyRef start = 0;
  Vec3 on;
  q.findNearestPoly(&from.x, kUnderFoot, &detail_->filter, &start, &on.x);
  if (!start) return std::nullopt;
  Vec3 out;
  dtPolyRef visited[kMaxStepPolygons];
  int nvisited = 0;
  if (dtStatusFailed(q.moveAlongSurface(start, &on.x, &to.x, &detail_->filter, &out.x, visited, &nvisited,
                                        kMaxStepPolygons)) ||
      nvisited == 0)
    return std::nullopt;
  float height = out.y;
  if (dtStatusSucceed(q.getPolyHeight(visited[nvisited - 1], &out.x, &height))) out.y = height - kProud;
  return out;
}

struct NavRoute::Detail {
  dtNavMeshQuery* query;  // the mesh's, which outlives the route
  const dtQueryFilter* filter;
  std::uint64_t serial;
  dtPathCorridor corridor;
  Vec3 goal;
};

NavRoute::NavRoute(std::unique_ptr<Detail> detail) : detail_(std::move(detail)) {}
NavRoute::~NavRoute() = default;

Vec3 NavRoute::move(const Vec3& wanted) {
  Vec3 to{wanted.x, wanted.y + kProud, wanted.z};
  detail_->corridor.movePosition(&to.x, detail_->query, detail_->filter);
  return position();
}

Vec3 NavRoute::next_corner() const {
  float corners[3 * 2];
  unsigned char flags[2];
  dtPolyRef polys[2];
  int n = detail_->corridor.findCorners(corners, flags, polys, 2, detail_->query, detail_->filter);
  if (n == 0) return detail_->goal;
  return {corners[0], corners[1] - kProud, corners[2]};
}

Vec3 NavRoute::position() const {
  const float* p = detail_->corridor.getPos();
  return {p[0], p[1] - kProud, p[2]};
}

Vec3 NavRoute::goal() const { return detail_->goal; }
std::uint64_t NavRoute::mesh() const { return detail_->serial; }

std::unique_ptr<NavRoute> NavMesh::route(const Vec3& from, const Vec3& to, const std::vector<Vec3>& via) const {
  auto& q = *detail_->query;
  dtPolyRef start = 0;
  Vec3 a;
  q.findNearestPoly(&from.x, kUnderFoot, &detail_->filter, &start, &a.x);
  if (!start) return nullptr;
  auto out = std::make_unique<NavRoute::Detail>();
  out->query = detail_->query;
  out->filter = &detail_->filter;
  out->serial = serial_;
  out->goal = to;
  if (!out->corridor.init(kMaxPathPolygons)) return nullptr;
  out->corridor.reset(start, &a.x);
  // The band is the legs' polygons end to end: each leg starts in the polygon the last one ended in.
  std::vector<dtPolyRef> band{start};
  Vec3 leg_from = a, end_point = a;
  std::vector<Vec3> stops = via;
  stops.push_back(to);
  for (const Vec3& stop : stops) {
    dtPolyRef end = 0;
    Vec3 b;
    q.findNearestPoly(&stop.x, kSearchExtents, &detail_->filter, &end, &b.x);
    if (!end) continue;
    dtPolyRef polys[kMaxPathPolygons];
    int npolys = 0;
    q.findPath(band.back(), end, &leg_from.x, &b.x, &detail_->filter, polys, &npolys, kMaxPathPolygons);
    if (npolys == 0 || band.size() + npolys > static_cast<size_t>(kMaxPathPolygons)) break;
    band.insert(band.end(), polys + 1, polys + npolys);
    // A leg that stops short ends where the mesh comes nearest its stop.
    if (polys[npolys - 1] != end) q.closestPointOnPoly(polys[npolys - 1], &b.x, &b.x, nullptr);
    leg_from = end_point = b;
  }
  out->corridor.setCorridor(&end_point.x, band.data(), static_cast<int>(band.size()));
  out->goal = {end_point.x, end_point.y - kProud, end_point.z};
  return std::unique_ptr<NavRoute>(new NavRoute(std::move(out)));
}

std::vector<Vec3> NavMesh::find_path(const Vec3& from, const Vec3& to) const {
  auto& q = *detail_->query;
  dtPolyRef start = 0, end = 0;
  Vec3 a, b;
  q.findNearestPoly(&from.x, kSearchExtents, &detail_->filter, &start, &a.x);
  q.findNearestPoly(&to.x, kSearchExtents, &detail_->filter, &end, &b.x);
  if (!start || !end) return {};
  dtPolyRef polys[kMaxPathPolygons];
  int npolys = 0;
  q.findPath(start, end, &a.x, &b.x, &detail_->filter, polys, &npolys, kMaxPathPolygons);
  if (npolys == 0) return {};
  std::vector<Vec3> corners(kMaxPathPolygons);
  int ncorners = 0;
  q.findStraightPath(&a.x, &b.x, polys, npolys, &corners[0].x, nullptr, nullptr, &ncorners, kMaxPathPolygons);
  corners.resize(ncorners);
  for (Vec3& c : corners) c.y -= kProud;
  return corners;
}

float NavMesh::length(const std::vector<Vec3>& corners) {
  float metres = 0;
  for (size_t i = 0; i + 1 < corners.size(); ++i) metres += distance(corners[i], corners[i + 1]);
  return metres;
}

int NavMesh::polygon_count() const {
  const dtNavMesh& mesh = *detail_->mesh;
  int n = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) n += tile->header->polyCount;
  return n;
}

std::vector<std::array<Vec3, 3>> NavMesh::triangles_reachable_from(const Vec3& from) const {
  std::vector<std::array<Vec3, 3>> out;
  dtPolyRef start = 0;
  Vec3 at;
  detail_->query->findNearestPoly(&from.x, kSearchExtents, &detail_->filter, &start, &at.x);
  if (!start) return out;
  const dtNavMesh& mesh = *detail_->mesh;
  std::vector<dtPolyRef> todo{start};
  std::unordered_set<dtPolyRef> seen{start};
  while (!todo.empty()) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    const dtPolyRef ref = todo.back();
    todo.pop_back();
    mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
      if (dtPolyRef next = tile->links[l].ref; next && seen.insert(next).second) todo.push_back(next);
    const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
    // A detail corner below the polygon's own count is one of its vertices; the rest are the
    // detail's extra vertices.
    auto corner = [&](unsigned char i) {
      const float* v = i < poly->vertCount ? &tile->verts[poly->verts[i] * 3]
                                           : &tile->detailVerts[(detail.vertBase + i - poly->vertCount) * 3];
      return Vec3{v[0], v[1] - kProud, v[2]};
    };
    for (int i = 0; i < detail.triCount; ++i) {
      const unsigned char* tri = &tile->detailTris[(detail.triBase + i) * 4];
      out.push_back({corner(tri[0]), corner(tri[1]), corner(tri[2])});
    }
  }
  return out;
}

}  // namespace fl
