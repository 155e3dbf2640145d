#pragma once
// The sky, drawn where the scene left the far plane (shaders/sky.*), with the clouds and stars of
// textures/sky.png.
#include <epoxy/gl.h>

#include <filesystem>

#include "engine/core/math.h"

namespace fl {

struct WorldLight;

class SkyRenderer {
 public:
  // The sky picture is read from `textures_dir`; without it the sky has no clouds or stars.
  explicit SkyRenderer(const std::filesystem::path& textures_dir);
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // Seen with a vertical field of view (degrees) and aspect, looking along `forward`.
  void draw(const WorldLight& light, float field_of_view, float aspect, const Vec3& forward, const Vec3& up,
            const Vec3& right);

 private:
  GLuint program_ = 0, vao_ = 0, picture_ = 0;
  GLint forward_ = -1, right_ = -1, up_ = -1, horizon_ = -1, zenith_ = -1, to_sun_ = -1, disc_ = -1, disc_cos_ = -1,
        cloud_color_ = -1, clouds_ = -1, stars_ = -1;
};

}  // namespace fl
