/*
 * Builds and applies the rotations the engine works with, plus one capped step along a line. Each
 * way of making a rotation ends in a quaternion, which the product chains and rotate applies to a
 * vector. Vectors too short to give a direction are caught before they are divided by.
 */
#include "engine/core/math.h"

namespace fl {

Vec3 move_towards(const Vec3& from, const Vec3& to, float max_step) {
  Vec3 d = to - from;
  float len = d.length();
  // The second test keeps the division below from a zero length when max_step is negative. From 0
  // to 10 with a step of 3 gives 3; with a step of 12 it gives exactly 10.
  if (len <= max_step || len < 1e-9f) return to;
  return from + d / len * max_step;
}

Quat Quat::axis_angle(const Vec3& axis, float degrees) {
  Vec3 a = axis.normalized();
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return Quat{std::cos(h), a.x * s, a.y * s, a.z * s};
}

Quat Quat::from_euler_degrees(const Vec3& deg) {
  return axis_angle({0, 1, 0}, deg.y) * axis_angle({1, 0, 0}, deg.x) * axis_angle({0, 0, 1}, deg.z);
}

Quat Quat::look_rotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.normalized();
  if (f.length() < 0.5f) return Quat{};
  Vec3 r = cross(up, f).normalized();
  // Looking straight along up makes the cross product zero, so world z stands in: forward (0,1,0)
  // gives r = (-1,0,0).
  if (r.length() < 0.5f) r = cross({0, 0, 1}, f).normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times the component it finds first, chosen large enough to divide
  // by. A half turn about y has trace -1 and m11 = 1, so s = 4 and q = (0,0,1,0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
  }
  return q.normalized();
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(const Vec3& v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Vec3 Quat::euler_degrees() const {
  // Inverse of from_euler_degrees (y * x * z order).
  float sinx = 2 * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin returns NaN.
  sinx = std::fmax(-1.0f, std::fmin(1.0f, sinx));
  float ex = std::asin(sinx);
  float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
  float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
  return {ex * kRadToDeg, ey * kRadToDeg, ez * kRadToDeg};
}

Quat Quat::normalized() const {
  float l = std::sqrt(w * w + x * x + y * y + z * z);
  if (l < 1e-9f) return Quat{};
  return {w / l, x / l, y / l, z / l};
}

}  // namespace fl
