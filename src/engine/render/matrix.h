#pragma once
// 4×4 matrices for the renderer and model poses, column-major as GL takes them.
#include <array>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace fl {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += (*this)(i, k) * o(k, j);
        r(i, j) = s;
      }
    return r;
  }
  Vec3 transform_point(const Vec3& p) const {
    const Mat4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
  }
};

inline Mat4 translation(const Vec3& t) {
  Mat4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

inline Mat4 rotation(const Quat& q) {
  Mat4 r;
  Vec3 x = q.rotate({1, 0, 0}), y = q.rotate({0, 1, 0}), z = q.rotate({0, 0, 1});
  r(0, 0) = x.x, r(1, 0) = x.y, r(2, 0) = x.z;
  r(0, 1) = y.x, r(1, 1) = y.y, r(2, 1) = y.z;
  r(0, 2) = z.x, r(1, 2) = z.y, r(2, 2) = z.z;
  return r;
}

inline Mat4 scaling(const Vec3& s) {
  Mat4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

inline Mat4 from_trs(const Vec3& t, const Quat& q, const Vec3& s) { return translation(t) * rotation(q) * scaling(s); }

// Local-to-world matrix of an object, through its parents (scale included, which Transform
// does not give in world terms).
inline Mat4 world_matrix(const SceneObject& o) {
  Mat4 local =
      translation(o.transform.local_position) * rotation(o.transform.local_rotation) * scaling(o.transform.local_scale);
  return o.parent() ? world_matrix(*o.parent()) * local : local;
}

// World (forward +z, left-handed) to GL eye space (looking down -z).
inline Mat4 view_from(const Vec3& eye, const Quat& rot) {
  Vec3 r = rot.rotate({1, 0, 0}), u = rot.rotate({0, 1, 0}), f = rot.rotate({0, 0, 1});
  Mat4 v;
  v(0, 0) = r.x, v(0, 1) = r.y, v(0, 2) = r.z, v(0, 3) = -dot(r, eye);
  v(1, 0) = u.x, v(1, 1) = u.y, v(1, 2) = u.z, v(1, 3) = -dot(u, eye);
  v(2, 0) = -f.x, v(2, 1) = -f.y, v(2, 2) = -f.z, v(2, 3) = dot(f, eye);
  return v;
}

inline Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane) {
  float f = 1.0f / std::tan(fov_y_degrees * 3.14159265f / 360.0f);
  Mat4 p;
  p.m.fill(0);
  p(0, 0) = f / aspect;
  p(1, 1) = f;
  p(2, 2) = (far_plane + near_plane) / (near_plane - far_plane);
  p(2, 3) = 2 * far_plane * near_plane / (near_plane - far_plane);
  p(3, 2) = -1;
  return p;
}

// Maps the box [-half_width, half_width]² × [-depth, depth] (eye space, looking down -z) to clip space.
inline Mat4 orthographic(float half_width, float depth) {
  Mat4 p;
  p(0, 0) = 1 / half_width;
  p(1, 1) = 1 / half_width;
  p(2, 2) = -1 / depth;
  return p;
}

// Inverse-transpose of the upper 3×3, for normals under non-uniform scale.
inline std::array<float, 9> normal_matrix(const Mat4& a) {
  float m00 = a(0, 0), m01 = a(0, 1), m02 = a(0, 2), m10 = a(1, 0), m11 = a(1, 1), m12 = a(1, 2), m20 = a(2, 0),
        m21 = a(2, 1), m22 = a(2, 2);
  float c00 = m11 * m22 - m12 * m21, c01 = m12 * m20 - m10 * m22, c02 = m10 * m21 - m11 * m20;
  float det = m00 * c00 + m01 * c01 + m02 * c02;
  float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // Cofactor matrix / det is the inverse-transpose; stored column-major.
  float c10 = m02 * m21 - m01 * m22, c11 = m00 * m22 - m02 * m20, c12 = m01 * m20 - m00 * m21;
  float c20 = m01 * m12 - m02 * m11, c21 = m02 * m10 - m00 * m12, c22 = m00 * m11 - m01 * m10;
  return {c00 * inv, c10 * inv, c20 * inv, c01 * inv, c11 * inv, c21 * inv, c02 * inv, c12 * inv, c22 * inv};
}

}  // namespace fl
