#pragma once
// Draws the particle systems as camera-facing soft discs (streaks when they fly fast) into the
// scene's depth without writing it, and gathers the strongest point lights for the lit shader.
#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "engine/render/matrix.h"

namespace fl {

class SceneManager;
class ParticleSystem;
struct WorldLight;

// The point lights the scene's shader adds, nearest the eye first.
struct LightSet {
  static constexpr int kMax = 4;
  int count = 0;
  std::array<float, kMax * 3> position{}, color{};
  std::array<float, kMax> range{};
};

class EffectsRenderer {
 public:
  EffectsRenderer();
  ~EffectsRenderer();
  EffectsRenderer(const EffectsRenderer&) = delete;
  EffectsRenderer& operator=(const EffectsRenderer&) = delete;

  // Once a frame, before drawing: what is on, and the lights around `eye` shining in `world`.
  void collect(const SceneManager& scenes, const Vec3& eye, const WorldLight& world);
  const LightSet& lights() const { return lights_; }
  // The systems of the world, or those drawn with the first-person gun.
  void draw(const Mat4& view_projection, const Vec3& eye, const Quat& eye_rotation, bool first_person);

 private:
  void append(const ParticleSystem& system, const Vec3& eye, const Vec3& right, const Vec3& up);
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint u_view_projection_ = -1;
  std::vector<const ParticleSystem*> systems_;
  std::vector<float> vertices_;  // kept between frames: steady play allocates nothing
  LightSet lights_;
};

}  // namespace fl
