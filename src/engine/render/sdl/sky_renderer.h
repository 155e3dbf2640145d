#pragma once
// The sky, drawn where the scene left the far plane (shaders/sky.*).
#include <epoxy/gl.h>

#include "engine/core/math.h"

namespace fl {

struct WorldLight;

class SkyRenderer {
 public:
  SkyRenderer();
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // Seen with a vertical field of view (degrees) and aspect, looking along `forward`.
  void draw(const WorldLight& light, float field_of_view, float aspect, const Vec3& forward, const Vec3& up,
            const Vec3& right);

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint forward_ = -1, right_ = -1, up_ = -1, horizon_ = -1, zenith_ = -1;
};

}  // namespace fl
