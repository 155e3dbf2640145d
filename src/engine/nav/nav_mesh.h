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

// A walker's way across a mesh to his goal: the band of polygons in between, kept up as he moves
// along it, and the corner to steer for next. Walking a band rather than a line of corners he
// never cuts a corner off a stair or a doorway, however he is jostled.
class NavRoute {
 public:
  ~NavRoute();
  // Moves him towards `wanted`, a point near where he stands, over the band: he slides along its
  // edges and stands at the mesh's height. Returns where he stands now.
  Vec3 move(const Vec3& wanted);
  // Where to steer for next: the nearest corner of the way ahead, or the goal.
  Vec3 next_corner() const;
  Vec3 position() const;
  Vec3 goal() const;
  // The serial of the mesh it was made on.
  std::uint64_t mesh() const;

 private:
  friend class NavMesh;
  struct Detail;
  explicit NavRoute(std::unique_ptr<Detail> detail);
  std::unique_ptr<Detail> detail_;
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
  // `from` is not over the mesh.
  std::optional<Vec3> step(const Vec3& from, const Vec3& to) const;
  // A walker's way from `from` to `to` (as near as the mesh comes), by the points `via` in turn,
  // for him to walk step by step; null when `from` is off the mesh. It must not outlive the mesh.
  std::unique_ptr<NavRoute> route(const Vec3& from, const Vec3& to, const std::vector<Vec3>& via = {}) const;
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
