#pragma once
// The scene's shaders (shaders/scene.vert with scene_lit.frag, scene_plain.frag or depth.frag),
// compiled one way, and the uniforms they read. Lit and plain pixels take the sun, the sky's and
// the ground's light, the point lights near the eye, the fog, and the sun's shadow picture.
#include <epoxy/gl.h>

#include "engine/render/matrix.h"

namespace fl {

class LightGrid;
struct WorldLight;

// What every lit draw of a frame shares.
struct FrameLight {
  const WorldLight& world;
  const LightGrid& lights;
  GLuint shadow_texture;  // 0 without shadows
  int shadow_taps;
  float shadow_texel;  // one texel of the sun's picture, in its 0..1 coordinates
  const Mat4& shadow_matrix;
};

class SceneProgram {
 public:
  // Texture units: the base colour, the normal map, the sun's depth picture.
  static constexpr GLint kBaseUnit = 0, kNormalUnit = 1, kShadowUnit = 2;
  enum class Kind { Lit, Plain, DepthOnly };
  explicit SceneProgram(Kind kind);
  ~SceneProgram();
  SceneProgram(const SceneProgram&) = delete;
  SceneProgram& operator=(const SceneProgram&) = delete;

  Kind kind() const { return kind_; }
  // Uses the program for a pass seen through `view_projection`.
  void use(const Mat4& view_projection) const;
  void set_frame(const FrameLight& frame) const;
  // One batch's surface: world-space uvs repeating every 1/`uv_scale` metres or the mesh's own;
  // `glow`, the light it gives of itself; `unlit`, drawn in its own colour.
  void set_surface(bool world_uv, float uv_scale, float roughness, float glow, bool unlit, const Vec3& eye) const;

 private:
  Kind kind_;
  GLuint id_ = 0;
  GLint view_projection_ = -1, shadow_matrix_ = -1, world_uv_ = -1, uv_scale_ = -1, roughness_ = -1, to_sun_ = -1,
        sun_ = -1, sky_ambient_ = -1, ground_ambient_ = -1, fog_color_ = -1, sun_haze_ = -1, fog_range_ = -1, eye_ = -1,
        shadow_taps_ = -1, shadow_texel_ = -1, shadow_on_ = -1, glow_ = -1, grid_origin_ = -1, grid_cell_ = -1,
        grid_size_ = -1, unlit_ = -1;
};

}  // namespace fl
