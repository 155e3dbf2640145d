/*
 * Compiles one of three variants of the scene shaders, looks up their uniforms once, and then sets
 * them at three rates: use for each pass's matrix, set_frame for the light a whole frame shares,
 * set_surface for each batch. Uniform values belong to the GL program and last until set again, so
 * the frame's values survive switching to another program and back.
 */
#include "engine/render/sdl/scene_program.h"

#include "engine/render/sdl/gl_program.h"
#include "engine/render/sdl/light_grid.h"
#include "engine/render/sdl/shaders.h"
#include "engine/render/world_light.h"

namespace fl {

SceneProgram::SceneProgram(Kind kind) : kind_(kind) {
  switch (kind) {
    case Kind::Lit:
      id_ = gl::compile_program({shaders::scene_vert}, {shaders::scene_common_frag, shaders::scene_lit_frag});
      break;
    case Kind::Plain:
      // The define leads both stages, so the shared sources after it compile as the plain variant.
      id_ = gl::compile_program({"#define PLAIN\n", shaders::scene_vert},
                                {"#define PLAIN\n", shaders::scene_common_frag, shaders::scene_plain_frag});
      break;
    case Kind::DepthOnly:
      id_ = gl::compile_program({"#define DEPTH_ONLY\n", shaders::scene_vert}, {shaders::depth_frag});
      break;
  }
  // A uniform that this variant lacks gives -1, and GL silently ignores writes to -1. That lets
  // one list of names and one set of setters serve all three kinds.
  auto at = [this](const char* name) { return glGetUniformLocation(id_, name); };
  view_projection_ = at("u_view_projection");
  shadow_matrix_ = at("u_shadow_matrix");
  world_uv_ = at("u_world_uv");
  uv_scale_ = at("u_uv_scale");
  roughness_ = at("u_roughness");
  to_sun_ = at("u_to_sun");
  sun_ = at("u_sun");
  sky_ambient_ = at("u_sky_ambient");
  ground_ambient_ = at("u_ground_ambient");
  fog_color_ = at("u_fog_color");
  sun_haze_ = at("u_sun_haze");
  fog_range_ = at("u_fog_range");
  eye_ = at("u_eye");
  shadow_taps_ = at("u_shadow_taps");
  shadow_texel_ = at("u_shadow_texel");
  shadow_on_ = at("u_shadow_on");
  glow_ = at("u_glow");
  unlit_ = at("u_unlit");
  grid_origin_ = at("u_grid_origin");
  grid_cell_ = at("u_grid_cell");
  grid_size_ = at("u_grid_size");
  // glUniform writes to the program in use, so it must be bound first. The texture units never
  // change and are set just this once.
  glUseProgram(id_);
  glUniform1i(at("u_base"), kBaseUnit);
  glUniform1i(at("u_normal_map"), kNormalUnit);
  glUniform1i(at("u_shadow"), kShadowUnit);
  glUniform1i(at("u_lights"), LightGrid::kLightsUnit);
  glUniform1i(at("u_light_lists"), LightGrid::kListsUnit);
}

SceneProgram::~SceneProgram() { glDeleteProgram(id_); }

void SceneProgram::use(const Mat4& view_projection) const {
  glUseProgram(id_);
  // GL_FALSE takes the 16 floats as they lie, column after column.
  glUniformMatrix4fv(view_projection_, 1, GL_FALSE, view_projection.m.data());
}

void SceneProgram::set_frame(const FrameLight& f) const {
  const WorldLight& w = f.world;
  glUseProgram(id_);
  // Without a shadow texture the shader is told so through this flag; the matrix and texel size
  // are still sent.
  glUniform1i(shadow_on_, f.shadow_texture != 0);
  glUniform1i(shadow_taps_, f.shadow_taps);
  glUniform1f(shadow_texel_, f.shadow_texel);
  glUniformMatrix4fv(shadow_matrix_, 1, GL_FALSE, f.shadow_matrix.m.data());
  glUniform3f(to_sun_, w.to_sun.x, w.to_sun.y, w.to_sun.z);
  glUniform3f(sun_, w.sun.r, w.sun.g, w.sun.b);
  glUniform3f(sky_ambient_, w.sky_ambient.r, w.sky_ambient.g, w.sky_ambient.b);
  glUniform3f(ground_ambient_, w.ground_ambient.r, w.ground_ambient.g, w.ground_ambient.b);
  // The fog meets the sky's horizon after each program's own sRGB curve.
  auto fog = [plain = kind_ == Kind::Plain](float c) { return plain ? c * c : srgb_to_linear(c); };
  // A horizon channel of 0.5 becomes 0.25 by squaring in the plain program, and about 0.214
  // through the sRGB curve in the others.
  glUniform3f(fog_color_, fog(w.horizon.r), fog(w.horizon.g), fog(w.horizon.b));
  // The two colours are averaged before the curve is undone, not after: a horizon of 0.4 and a
  // disc of 1.0 give 0.7, which the plain program turns into 0.49.
  auto haze = [&](float horizon, float disc) { return fog((horizon + disc) / 2); };
  glUniform3f(sun_haze_, haze(w.horizon.r, w.disc.r), haze(w.horizon.g, w.disc.g), haze(w.horizon.b, w.disc.b));
  glUniform2f(fog_range_, w.fog_start, w.fog_end);
  glUniform2f(grid_origin_, f.lights.origin_x(), f.lights.origin_z());
  glUniform1f(grid_cell_, f.lights.cell());
  glUniform2i(grid_size_, f.lights.columns(), f.lights.rows());
}

// Does not bind the program itself: call use or set_frame on this one first, or the values land in
// whichever program is current.
void SceneProgram::set_surface(bool world_uv, float uv_scale, float roughness, float glow, bool unlit,
                               const Vec3& eye) const {
  glUniform1i(world_uv_, world_uv);
  glUniform1f(glow_, glow);
  glUniform1i(unlit_, unlit);
  glUniform1f(uv_scale_, uv_scale);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  glUniform1f(roughness_, roughness);
}

}  // namespace fl
