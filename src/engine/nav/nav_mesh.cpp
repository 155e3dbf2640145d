/*
 * Builds a walkable mesh from a level's triangles with Recast and answers movement and path
 * queries on it with Detour. build sorts the triangles into tiles, runs build_tile on several
 * threads, then loads the results into one mesh on the calling thread and switches off small
 * islands. Queries snap a point to a polygon first and lower the heights they return by kProud.
 * The const queries and the routes share the mesh's one query object, whose search nodes findPath
 * writes, so they must not run on several threads at once.
 */
#include "engine/nav/nav_mesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>

#include "engine/nav/nearest_polygon.h"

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
constexpr int kTileCells = 80;  // cells along a tile's side, near enough: tiles are built side by side

// Frees a Recast object when the scope ends, also when check throws halfway through a tile. It
// must not be copied, as both copies would free p.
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

// The level's triangles and the grid they are voxelised on, cut into tiles of the same cells.
struct Level {
  const float* verts = nullptr;
  int nverts = 0;
  const int* tris = nullptr;
  int ntris = 0;
  NavWalker walker;
  rcConfig cfg{};  // the whole level's grid; a tile's own is cut from it
  std::vector<unsigned char> areas;  // per triangle: walkable or not
  int tiles_x = 1, tiles_z = 1;
  int tile_cells_x = 0, tile_cells_z = 0;
};

// One tile's polygons, packed for the mesh, with the region each polygon was made from and each
// region's count of cells.
struct Tile {
  std::vector<int> triangles;  // of the level, reaching into the tile or its border
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, dtFree};
  int size = 0;
  std::vector<unsigned short> polygon_regions;
  std::vector<int> region_cells;
  // What build_tile threw on a worker, for build to rethrow on its own thread.
  std::exception_ptr error;
};

// Voxelises one tile with a border of its neighbours around it and takes it through to packed
// Detour data. It writes only to out and the context it is given, so tiles can be built at the
// same time. A tile without triangles or polygons leaves out.data null, which build skips.
void build_tile(rcContext& ctx, const Level& level, int tx, int tz, Tile& out) {
  if (out.triangles.empty()) return;
  rcConfig cfg = level.cfg;
  cfg.width = level.tile_cells_x + 2 * cfg.borderSize;
  cfg.height = level.tile_cells_z + 2 * cfg.borderSize;
  // Moves the corner back by the border: with tiles of 84 cells and a border of 5, tile 1 starts
  // (84 - 5) * 0.25 = 19.75 m from the level's edge.
  cfg.bmin[0] += static_cast<float>(tx * level.tile_cells_x - cfg.borderSize) * cfg.cs;
  cfg.bmin[2] += static_cast<float>(tz * level.tile_cells_z - cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * cfg.cs;
  cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * cfg.cs;

  std::vector<int> indices;
  std::vector<unsigned char> areas;
  indices.reserve(out.triangles.size() * 3);
  areas.reserve(out.triangles.size());
  for (int t : out.triangles) {
    indices.insert(indices.end(), level.tris + 3 * t, level.tris + 3 * t + 3);
    areas.push_back(level.areas[t]);
  }
  Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
  check(solid.p && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
        "making the height field");
  check(rcRasterizeTriangles(&ctx, level.verts, level.nverts, indices.data(), areas.data(),
                             static_cast<int>(areas.size()), *solid, cfg.walkableClimb),
        "rasterising the level");
  // The order counts: the first filter makes low steps and kerbs walkable again, and the next two
  // then take away ledges and spots without headroom, those included.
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
  // Needs the distance field just built. Cells of the border get region numbers with
  // RC_BORDER_REG, which keeps them out of the polygons.
  check(rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea), "the regions");
  Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
  check(contours.p && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
        "the contours");
  Owned<rcPolyMesh, rcFreePolyMesh> poly{rcAllocPolyMesh()};
  check(poly.p && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly), "the polygons");
  if (poly->npolys == 0) return;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
  check(detail.p && rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail),
        "the detail mesh");
  // Detour's default filter passes polygons with some flag set, so one left at 0 is never found.
  for (int i = 0; i < poly->npolys; ++i)
    if (poly->areas[i] == RC_WALKABLE_AREA) poly->flags[i] = 1;
  out.polygon_regions.assign(poly->regs, poly->regs + poly->npolys);
  out.region_cells.assign(chf->maxRegions + 1, 0);
  // Border cells lie in the neighbouring tiles, which count them themselves; counting them here
  // too would make islands look larger than they are.
  for (int i = 0; i < chf->spanCount; ++i)
    if (unsigned short reg = chf->spans[i].reg; reg != 0 && !(reg & RC_BORDER_REG)) ++out.region_cells[reg];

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
  params.walkableHeight = level.walker.height;
  params.walkableRadius = level.walker.radius;
  params.walkableClimb = level.walker.step;
  // Detour's y is the world's z here; drop_small_islands reads the pair back to find this Tile.
  params.tileX = tx;
  params.tileY = tz;
  // Building the contours has already taken the border off these bounds, so the tile meets its
  // neighbours exactly.
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  // Copies what params points at, so the Recast objects can go afterwards; the block comes from
  // Detour's allocator, hence dtFree in Tile::data.
  check(dtCreateNavMeshData(&params, &data, &out.size), "packing the mesh");
  out.data.reset(data);
}

// A tile keeps an island of walkable cells that reaches its edge, as it cannot see the whole of
// it; seen whole, an island smaller than a region goes, as it would from the level built in one
// piece. Its polygons are switched off: no query finds them.
void drop_small_islands(dtNavMesh& mesh, const Level& level, const std::vector<Tile>& tiles) {
  // The public getTile is the const one; on a non-const mesh the call would pick a private
  // overload.
  const dtNavMesh& read = mesh;
  const int max_tiles = mesh.getMaxTiles();
  std::vector<const Tile*> source(max_tiles, nullptr);
  std::vector<std::vector<char>> seen(max_tiles);
  for (int i = 0; i < max_tiles; ++i)
    if (const dtMeshTile* tile = read.getTile(i); tile->header) {
      // The mesh's slots need not match the order of tiles, since empty ones were not added.
      source[i] = &tiles[tile->header->y * level.tiles_x + tile->header->x];
      seen[i].assign(tile->header->polyCount, 0);
    }
  std::vector<dtPolyRef> island, todo;
  std::vector<std::pair<const Tile*, unsigned short>> regions;
  for (int i = 0; i < max_tiles; ++i)
    for (int p = 0; p < static_cast<int>(seen[i].size()); ++p) {
      if (seen[i][p]) continue;
      seen[i][p] = 1;
      island.clear();
      regions.clear();
      todo.assign(1, mesh.getPolyRefBase(read.getTile(i)) | static_cast<dtPolyRef>(p));
      while (!todo.empty()) {
        const dtPolyRef ref = todo.back();
        todo.pop_back();
        island.push_back(ref);
        unsigned int salt = 0, it = 0, ip = 0;
        mesh.decodePolyId(ref, salt, it, ip);
        regions.emplace_back(source[it], source[it]->polygon_regions[ip]);
        const dtMeshTile* tile = read.getTile(static_cast<int>(it));
        // Links cross tile borders as well, so the island is followed whole; this needs the tiles
        // to be in the mesh already.
        for (unsigned int l = tile->polys[ip].firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
          mesh.decodePolyId(tile->links[l].ref, salt, it, ip);
          if (!seen[it][ip]) {
            seen[it][ip] = 1;
            todo.push_back(tile->links[l].ref);
          }
        }
      }
      // Several polygons can come from one region, whose cells must count once.
      std::ranges::sort(regions);
      regions.erase(std::unique(regions.begin(), regions.end()), regions.end());
      int cells = 0;
      for (auto [tile, region] : regions) cells += tile->region_cells[region];
      // Regions of 40 and 20 cells joined across a tile's edge make 60, under the 64 of
      // minRegionArea, and go; 40 and 30 stay.
      if (cells < level.cfg.minRegionArea)
        for (dtPolyRef ref : island) mesh.setPolyFlags(ref, 0);
    }
}

}  // namespace

// h is half the box's size along each axis. Corner numbers are bit masks: corner 5 (x and z set)
// is {h.x, -h.y, h.z} before the rotation.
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

// Owns the Detour objects. The query points into the mesh, so it is freed first; when build throws
// early either may still be null.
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
  // Counts from 1, so a route's mesh() can tell which mesh it was made on, even when a new one
  // takes the old one's address.
  serial_ = ++built;
}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::build(const NavTriangles& geometry, const NavWalker& walker) {
  if (geometry.indices.empty()) throw NavError("navigation mesh: the level has no solid triangles");
  static_assert(sizeof(Vec3) == 3 * sizeof(float));
  Level level;
  level.verts = &geometry.vertices[0].x;
  level.nverts = static_cast<int>(geometry.vertices.size());
  level.tris = geometry.indices.data();
  level.ntris = static_cast<int>(geometry.indices.size() / 3);
  level.walker = walker;

  rcConfig& cfg = level.cfg;
  cfg.cs = kCellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = walker.max_slope;
  // Rounded against the walker, height and radius up and step down: 1.85 m of height becomes 19
  // voxels, a 0.45 m step 4, a 0.4 m radius 2 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(walker.height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(walker.step / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(walker.radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells of 0.0625 square metres: 64 are 4 square metres, and the 400 below are 25.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6 * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  // Erosion and the ledge filter look a cell or two across: a tile built with this much of its
  // neighbours around it has the same walkable cells as the whole level built in one piece.
  cfg.borderSize = cfg.walkableRadius + 3;
  rcCalcBounds(level.verts, level.nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // About 20 m a side: 500 cells / 80 = 6.25 gives 6 tiles, each (500 + 5) / 6 = 84 cells wide.
  // Rounding the cells up makes the tiles cover the whole grid; the last may reach past it.
  level.tiles_x = std::max(1, static_cast<int>(std::lround(static_cast<float>(cfg.width) / kTileCells)));
  level.tiles_z = std::max(1, static_cast<int>(std::lround(static_cast<float>(cfg.height) / kTileCells)));
  level.tile_cells_x = (cfg.width + level.tiles_x - 1) / level.tiles_x;
  level.tile_cells_z = (cfg.height + level.tiles_z - 1) / level.tiles_z;
  // 0 is not walkable; rcMarkWalkableTriangles changes just the triangles flat enough. Steep ones
  // are still rasterised, as obstacles.
  level.areas.assign(level.ntris, 0);
  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, level.verts, level.nverts, level.tris, level.ntris,
                          level.areas.data());

  std::vector<Tile> tiles(static_cast<size_t>(level.tiles_x) * level.tiles_z);
  // Each tile gets the triangles that reach into it or its border.
  const float pad = static_cast<float>(cfg.borderSize + 1) * cfg.cs;
  const float tile_x = static_cast<float>(level.tile_cells_x) * cfg.cs, tile_z = static_cast<float>(level.tile_cells_z) * cfg.cs;
  auto tile_of = [](float at, float origin, float size, int count) {
    return std::clamp(static_cast<int>(std::floor((at - origin) / size)), 0, count - 1);
  };
  for (int t = 0; t < level.ntris; ++t) {
    const Vec3* v[3];
    for (int k = 0; k < 3; ++k) v[k] = &geometry.vertices[level.tris[3 * t + k]];
    // The test uses the triangle's padded bounding box, so a tile may get a triangle that misses
    // it; rasterising clips that away.
    const float lo_x = std::min({v[0]->x, v[1]->x, v[2]->x}) - pad, hi_x = std::max({v[0]->x, v[1]->x, v[2]->x}) + pad;
    const float lo_z = std::min({v[0]->z, v[1]->z, v[2]->z}) - pad, hi_z = std::max({v[0]->z, v[1]->z, v[2]->z}) + pad;
    for (int z = tile_of(lo_z, cfg.bmin[2], tile_z, level.tiles_z); z <= tile_of(hi_z, cfg.bmin[2], tile_z, level.tiles_z); ++z)
      for (int x = tile_of(lo_x, cfg.bmin[0], tile_x, level.tiles_x); x <= tile_of(hi_x, cfg.bmin[0], tile_x, level.tiles_x); ++x)
        tiles[z * level.tiles_x + x].triangles.push_back(t);
  }

  // The tiles are built side by side, one per core.
  {
    // Hands each tile index to one worker, so the tiles need no lock.
    std::atomic<size_t> next{0};
    auto work = [&] {
      rcContext tile_ctx(false);
      for (size_t i; (i = next++) < tiles.size();) {
        // An exception leaving a jthread's function would end the program.
        try {
          build_tile(tile_ctx, level, static_cast<int>(i % level.tiles_x), static_cast<int>(i / level.tiles_x), tiles[i]);
        } catch (...) {
          tiles[i].error = std::current_exception();
        }
      }
    };
    // This thread works too: 8 cores and 30 tiles give 7 helpers, a single tile none.
    // hardware_concurrency may return 0, hence the max.
    const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), tiles.size()) - 1;
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
  }
  int built = 0, most_polygons = 0;
  for (Tile& tile : tiles) {
    if (tile.error) std::rethrow_exception(tile.error);
    if (!tile.data) continue;
    ++built;
    most_polygons = std::max(most_polygons, static_cast<int>(tile.polygon_regions.size()));
  }
  if (built == 0) throw NavError("navigation mesh: the level has no walkable ground");

  auto out = std::make_unique<Detail>();
  out->mesh = dtAllocNavMesh();
  dtNavMeshParams params{};
  rcVcopy(params.orig, cfg.bmin);
  params.tileWidth = tile_x;
  params.tileHeight = tile_z;
  params.maxTiles = built;
  params.maxPolys = most_polygons;
  check(out->mesh && dtStatusSucceed(out->mesh->init(&params)), "loading the mesh");
  for (Tile& tile : tiles) {
    if (!tile.data) continue;
    // The mesh takes the data over only if this succeeds; until then tile.data still owns it and
    // frees it when check throws.
    check(dtStatusSucceed(out->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr)),
          "loading the mesh");
    tile.data.release();  // the mesh frees it
  }
  drop_small_islands(*out->mesh, level, tiles);
  out->query = dtAllocNavMeshQuery();
  // A search gets 2048 nodes at most; one that runs out gives the path to the nearest point it got
  // to.
  check(out->query && dtStatusSucceed(out->query->init(out->mesh, 2048)), "preparing queries");
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(out)));
}

std::optional<Vec3> NavMesh::nearest(const Vec3& p) const {
  Vec3 at;
  const dtPolyRef ref = nearest_polygon(*detail_->query, &p.x, kSearchExtents, detail_->filter, &at.x);
  if (!ref) return std::nullopt;
  at.y -= kProud;
  return at;
}

// Moves along the surface towards `to`, sliding along walls, so the result may fall short of it.
// None when no polygon is found under `from`.
std::optional<Vec3> NavMesh::step(const Vec3& from, const Vec3& to) const {
  auto& q = *detail_->query;
  Vec3 on;
  const dtPolyRef start = nearest_polygon(q, &from.x, kUnderFoot, detail_->filter, &on.x);
  if (!start) return std::nullopt;
  Vec3 out;
  dtPolyRef visited[kMaxStepPolygons];
  int nvisited = 0;
  if (dtStatusFailed(q.moveAlongSurface(start, &on.x, &to.x, &detail_->filter, &out.x, visited, &nvisited,
                                        kMaxStepPolygons)) ||
      nvisited == 0)
    return std::nullopt;
  float height = out.y;
  // moveAlongSurface leaves the height unsettled, so it is read from the detail mesh of the last
  // polygon visited, the one `out` lies in.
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
  // The corridor works in mesh heights; position takes the same amount off again.
  Vec3 to{wanted.x, wanted.y + kProud, wanted.z};
  detail_->corridor.movePosition(&to.x, detail_->query, detail_->filter);
  return position();
}

Vec3 NavRoute::next_corner() const {
  // Room for two although one is used: the straight path starts with the position itself, which
  // findCorners drops, so a buffer of one would come back empty.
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

// Null when `from` is not on the mesh or the corridor cannot be allocated. Otherwise there is a
// route, even if it falls short: goal() is then where it ends, not `to`.
std::unique_ptr<NavRoute> NavMesh::route(const Vec3& from, const Vec3& to, const std::vector<Vec3>& via) const {
  auto& q = *detail_->query;
  Vec3 a;
  const dtPolyRef start = nearest_polygon(q, &from.x, kUnderFoot, detail_->filter, &a.x);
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
    Vec3 b;
    const dtPolyRef end = nearest_polygon(q, &stop.x, kSearchExtents, detail_->filter, &b.x);
    // A stop with no polygon nearby is passed over; the next leg starts where the last one ended.
    if (!end) continue;
    dtPolyRef polys[kMaxPathPolygons];
    int npolys = 0;
    q.findPath(band.back(), end, &leg_from.x, &b.x, &detail_->filter, polys, &npolys, kMaxPathPolygons);
    // The shared polygon is counted twice here, so the band ends at 255 at most, under the
    // corridor's 256: 200 + 56 passes and gives 255. A leg that does not fit is left out whole,
    // with those after it.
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

// Corners from start to end, both included, or empty when either end has no polygon nearby. If the
// end cannot be reached, the path leads to the nearest polygon the search found.
std::vector<Vec3> NavMesh::find_path(const Vec3& from, const Vec3& to) const {
  auto& q = *detail_->query;
  Vec3 a, b;
  const dtPolyRef start = nearest_polygon(q, &from.x, kSearchExtents, detail_->filter, &a.x);
  const dtPolyRef end = nearest_polygon(q, &to.x, kSearchExtents, detail_->filter, &b.x);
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
  // Written as i + 1 < size because size() - 1 would wrap round for an empty list, whose length is
  // 0.
  for (size_t i = 0; i + 1 < corners.size(); ++i) metres += distance(corners[i], corners[i + 1]);
  return metres;
}

// Counts polygons with flags, so islands switched off by drop_small_islands are left out.
int NavMesh::polygon_count() const {
  const dtNavMesh& mesh = *detail_->mesh;
  int n = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
      for (int p = 0; p < tile->header->polyCount; ++p) n += tile->polys[p].flags != 0;
  return n;
}

// Floods over the links from the polygon near `from`. The links ignore the filter, but a
// switched-off island cannot be run into, as islands are dropped whole.
std::vector<std::array<Vec3, 3>> NavMesh::triangles_reachable_from(const Vec3& from) const {
  std::vector<std::array<Vec3, 3>> out;
  Vec3 at;
  const dtPolyRef start = nearest_polygon(*detail_->query, &from.x, kSearchExtents, detail_->filter, &at.x);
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
      // With 5 polygon vertices, corner 3 is the polygon's fourth vertex and corner 6 is the
      // detail vertex at vertBase + 1.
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
