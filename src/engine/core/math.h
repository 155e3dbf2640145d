#pragma once
// Small value types for positions, rotations and colours.
#include <cmath>
#include <numbers>

namespace fl {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.0f;  // times degrees gives radians
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec3 {
  float x = 0, y = 0, z = 0;

  Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
  bool operator==(const Vec3&) const = default;

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-6f ? *this / l : Vec3{};
  }
};

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

// Moves `from` toward `to` by at most `max_step`, never past it.
Vec3 move_towards(const Vec3& from, const Vec3& to, float max_step);

// Unit quaternion. Forward is +z, up is +y, right is +x.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  static Quat from_euler_degrees(const Vec3& deg);  // applied z, then x, then y
  static Quat axis_angle(const Vec3& axis, float degrees);
  // Rotation whose forward axis points along `forward`, keeping `up` up.
  static Quat look_rotation(const Vec3& forward, const Vec3& up = {0, 1, 0});

  Quat operator*(const Quat& o) const;
  Vec3 rotate(const Vec3& v) const;
  Vec3 euler_degrees() const;
  Quat normalized() const;
  bool operator==(const Quat&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

}  // namespace fl
