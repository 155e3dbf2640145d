#include "engine/nav/nearest_polygon.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <vector>

namespace fl {
namespace {

constexpr int kSide = 12;       // quads along each side of the ground
constexpr float kCell = 0.25f;  // metres across a cell; a quad is 4 cells
constexpr float kStep = 0.1f;   // metres up a cell

// A bumpy ground of 1 m quads and, over part of it, an upper floor 2 m up: polygons near a point
// stand side by side and above one another, as in a house.
struct TwoFloors {
  dtNavMesh* mesh = dtAllocNavMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtQueryFilter filter;

  TwoFloors() {
    std::vector<unsigned short> verts, polys, flags;
    auto add_floor = [&](int from, int to, int rise, bool bumpy) {
      const auto first = static_cast<unsigned short>(verts.size() / 3);
      const int n = to - from + 1;
      for (int z = from; z <= to; ++z)
        for (int x = from; x <= to; ++x)
          verts.insert(verts.end(), {static_cast<unsigned short>(4 * x),
                                     static_cast<unsigned short>(rise + (bumpy ? (x * 7 + z * 3) % 4 : 0)),
                                     static_cast<unsigned short>(4 * z)});
      for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
          auto at = [&](int dx, int dz) { return static_cast<unsigned short>(first + (z + dz) * n + x + dx); };
          polys.insert(polys.end(), {at(0, 0), at(0, 1), at(1, 1), at(1, 0), 0xffff, 0xffff});
          polys.insert(polys.end(), 6, 0xffff);  // no neighbours: every edge a border
          flags.push_back(1);
        }
    };
    add_floor(0, kSide, 0, true);
    add_floor(3, 8, 20, false);
    std::vector<unsigned char> areas(flags.size(), 0);
    dtNavMeshCreateParams p{};
    p.verts = verts.data();
    p.vertCount = static_cast<int>(verts.size() / 3);
    p.polys = polys.data();
    p.polyFlags = flags.data();
    p.polyAreas = areas.data();
    p.polyCount = static_cast<int>(flags.size());
    p.nvp = 6;
    p.walkableHeight = 1.8f;
    p.walkableRadius = 0.3f;
    p.walkableClimb = 0.4f;
    p.bmin[0] = p.bmin[1] = p.bmin[2] = 0;
    p.bmax[0] = p.bmax[2] = kSide * 4 * kCell;
    p.bmax[1] = 3;
    p.cs = kCell;
    p.ch = kStep;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) throw std::runtime_error("cannot make the test mesh");
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA)) || dtStatusFailed(query->init(mesh, 256)))
      throw std::runtime_error("cannot load the test mesh");
  }
  ~TwoFloors() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

// Wherever the point is, on a floor, between them, above them or off the mesh, and however wide
// the box, the polygon and the point are exactly the mesh query's own.
TEST(NearestPolygon, FindsWhatTheMeshQueryFinds) {
  TwoFloors m;
  const float wide[3] = {4, 4, 4}, under_foot[3] = {0.6f, 1.5f, 0.6f};
  int found = 0;
  for (const float* box : {wide, under_foot})
    for (float y : {-0.5f, 0.2f, 1.0f, 1.9f, 2.3f, 5.0f})
      for (float z = -1.5f; z < 13.5f; z += 0.37f)
        for (float x = -1.5f; x < 13.5f; x += 0.41f) {
          const float at[3] = {x, y, z};
          dtPolyRef expected = 0;
          float expected_point[3] = {-1, -1, -1}, point[3] = {-1, -1, -1};
          m.query->findNearestPoly(at, box, &m.filter, &expected, expected_point);
          const dtPolyRef got = nearest_polygon(*m.query, at, box, m.filter, point);
          ASSERT_EQ(got, expected) << "at " << x << ", " << y << ", " << z;
          for (int k = 0; k < 3; ++k) ASSERT_EQ(point[k], expected_point[k]) << "at " << x << ", " << y << ", " << z;
          found += got != 0;
        }
  EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace fl
