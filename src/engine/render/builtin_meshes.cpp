/*
 * Builds simple shapes as triangle lists in memory. The round ones start as a profile, a run of
 * radius, height and normal from top to bottom, which lathe turns about the y axis; arc supplies
 * the curved stretches. The box and the plane write their corners directly. All of them add
 * vertices through push, which keeps vertices and indices in step.
 */
#include "engine/render/builtin_meshes.h"

#include <cmath>
#include <utility>
#include <vector>

namespace fl {

namespace {

// A point of a profile turned about the y axis: radius, height, and the normal's (radial, y) parts.
struct ProfilePoint {
  float r, y, nr, ny;
};

// No vertex is shared: a corner's index is the vertex count before it is added. Faces that meet
// can so keep different normals at one position.
void push(ModelPrimitive& out, const Vec3& p, const Vec3& n) {
  ModelVertex v;
  v.position = p;
  v.normal = n;
  out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
  out.vertices.push_back(v);
}

// Each pair of neighbouring profile points makes a band of `segments` quads, six vertices apiece.
// Where a point has radius 0, one of the quad's two triangles shrinks to nothing and the other
// closes the cap.
ModelPrimitive lathe(const std::vector<ProfilePoint>& profile, int segments = 24) {
  ModelPrimitive out;
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const ProfilePoint &a = profile[i], &b = profile[i + 1];
    if (a.r == b.r && a.y == b.y) continue;  // a normal seam, not a surface
    for (int s = 0; s < segments; ++s) {
      float t0 = 2 * kPi * s / segments, t1 = 2 * kPi * (s + 1) / segments;
      auto vert = [&](const ProfilePoint& p, float t) {
        return std::pair{Vec3{p.r * std::cos(t), p.y, p.r * std::sin(t)},
                         Vec3{p.nr * std::cos(t), p.ny, p.nr * std::sin(t)}};
      };
      auto [p00, n00] = vert(a, t0);
      auto [p01, n01] = vert(a, t1);
      auto [p10, n10] = vert(b, t0);
      auto [p11, n11] = vert(b, t1);
      push(out, p00, n00), push(out, p10, n10), push(out, p11, n11);
      push(out, p00, n00), push(out, p11, n11), push(out, p01, n01);
    }
  }
  return out;
}

// Quarter arc of a sphere of radius 0.5 from angle `from` to `to` (0 = top), lifted by `dy`.
void arc(std::vector<ProfilePoint>& out, float from, float to, float dy, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float phi = from + (to - from) * i / steps;
    out.push_back({0.5f * std::sin(phi), 0.5f * std::cos(phi) + dy, std::sin(phi), std::cos(phi)});
  }
}

ModelPrimitive box_mesh() {
  ModelPrimitive out;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      // Every face turns counter-clockwise seen from outside, so the box is culled as closed.
      Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3] * (0.5f * sign), v = axes[(a + 2) % 3] * 0.5f, c = n * 0.5f;
      // For a = 0 and sign = 1, c is (0.5, 0, 0) and p0 is (0.5, -0.5, -0.5). The sign flips u but
      // not v, so u × v keeps pointing along n.
      Vec3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
      push(out, p0, n), push(out, p1, n), push(out, p2, n);
      push(out, p0, n), push(out, p2, n), push(out, p3, n);
    }
  return out;
}

ModelPrimitive plane_mesh() {
  ModelPrimitive out;
  Vec3 n{0, 1, 0};
  push(out, {-5, 0, -5}, n), push(out, {5, 0, -5}, n), push(out, {5, 0, 5}, n);
  push(out, {-5, 0, -5}, n), push(out, {5, 0, 5}, n), push(out, {-5, 0, 5}, n);
  return out;
}

ModelPrimitive sphere_mesh() {
  std::vector<ProfilePoint> p;
  arc(p, 0, kPi, 0, 16);
  return lathe(p);
}

ModelPrimitive capsule_mesh() {
  std::vector<ProfilePoint> p;
  arc(p, 0, kPi / 2, 0.5f, 8);
  // The first arc ends at height 0.5 and this one starts at -0.5, both at radius 0.5, so lathe
  // joins them with the straight side.
  arc(p, kPi / 2, kPi, -0.5f, 8);
  return lathe(p);
}

ModelPrimitive cylinder_mesh() {
  // Each rim point is given twice, with the cap's normal and with the wall's, so the edge is
  // shaded sharp.
  return lathe({{0, 0.5f, 0, 1},
                {0.5f, 0.5f, 0, 1},
                {0.5f, 0.5f, 1, 0},
                {0.5f, -0.5f, 1, 0},
                {0.5f, -0.5f, 0, -1},
                {0, -0.5f, 0, -1}});
}

}  // namespace

std::map<std::string, ModelPrimitive> builtin_meshes() {
  std::map<std::string, ModelPrimitive> meshes;
  meshes["box"] = box_mesh();
  meshes["plane"] = plane_mesh();
  meshes["sphere"] = sphere_mesh();
  meshes["capsule"] = capsule_mesh();
  meshes["cylinder"] = cylinder_mesh();
  return meshes;
}

}  // namespace fl
