#pragma once
// NavMesh: where a walker of a given size can go, built from the level's solid triangles, and the
// paths across it. Built once when a level starts; queries are cheap and keep no state between
// calls.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/math.h"

namespace fl {

struct NavWalker {
  // How far the mesh keeps off walls. A soldier is 0.8 m across, but a 1.2 m door must stay open
  // on the mesh: he keeps 0.25 m off, and his body slides along the door frame.
  float radius = 0.25f;
  float height = 1.8f;
  float step = 0.4f;     // highest ledge walked up
  float max_slope = 45;  // degrees
};

struct NavTriangles {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle, wound either way
  // A box given by its centre, rotation and half extents: its top and sides (its own up axis).
  void add_box(const Vec3& center, const Quat& rotation, const Vec3& half_extents);
};

// A point of the mesh and the polygon it lies in (0 when not known yet). Polygons are the mesh's
// own: a spot of another mesh is looked up again.
struct NavSpot {
  Vec3 point;
  std::uint64_t polygon = 0;
  std::uint64_t mesh = 0;  // the serial of the mesh the polygon is of
};

class NavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NavMesh {
 public:
  // Throws NavError naming the step that failed (no triangles, no walkable ground, out of memory).
  static std::unique_ptr<NavMesh> build(const NavTriangles& geometry, const NavWalker& walker = {});
  ~NavMesh();

  // Corner points from the mesh point nearest `from` to the one nearest `to`, both ends included;
  // empty when either end is off the mesh. A partial path ends where the mesh comes closest.
  std::vector<Vec3> find_path(const Vec3& from, const Vec3& to) const;
  // The point of the mesh nearest `p` within a few metres, if any.
  std::optional<Vec3> nearest(const Vec3& p) const;
  // Where a walker standing at `from` ends up stepping straight towards `to` over the mesh: it
  // slides along the mesh's edges (walls, drops) and stands at the mesh's height. None when
  // `from` is not over the mesh. The polygon he stood on, when known from his last step, saves
  // looking for it.
  std::optional<NavSpot> step(const NavSpot& from, const Vec3& to) const;
  int polygon_count() const;
  // Different for every mesh built in this run.
  std::uint64_t serial() const { return serial_; }
  // Metres along a path's corners.
  static float length(const std::vector<Vec3>& corners);
  // The walkable surface that can be reached on foot from the mesh point nearest `from`, as
  // triangles (the mesh's detail, which follows floors, stairs and ramps); empty when `from` is
  // off the mesh.
  std::vector<std::array<Vec3, 3>> triangles_reachable_from(const Vec3& from) const;

 private:
  struct Detail;
  explicit NavMesh(std::unique_ptr<Detail> detail);
  std::unique_ptr<Detail> detail_;
  std::uint64_t serial_;
};

}  // namespace fl
