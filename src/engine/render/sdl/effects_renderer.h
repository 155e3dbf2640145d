#pragma once
// Draws the particle systems as camera-facing soft discs (streaks when they fly fast) into the
// scene's depth without writing it.
#include <epoxy/gl.h>

#include <vector>

#include "engine/render/matrix.h"

namespace fl {

class SceneManager;
class ParticleSystem;

class EffectsRenderer {
 public:
  EffectsRenderer();
  ~EffectsRenderer();
  EffectsRenderer(const EffectsRenderer&) = delete;
  EffectsRenderer& operator=(const EffectsRenderer&) = delete;

  // Once a frame, before drawing: what is on.
  void collect(const SceneManager& scenes);
  // The systems of the world, or those drawn with the first-person gun.
  void draw(const Mat4& view_projection, const Vec3& eye, const Quat& eye_rotation, bool first_person);

 private:
  void append(const ParticleSystem& system, const Vec3& eye, const Vec3& right, const Vec3& up);
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint u_view_projection_ = -1;
  std::vector<const ParticleSystem*> systems_;
  std::vector<float> vertices_;  // kept between frames: steady play allocates nothing
};

}  // namespace fl
