/*
 * Draws the sky as one triangle, from uniforms set afresh on each draw and a tiling picture loaded
 * once in the constructor. The scene's depth has to be in the bound target before draw(), since
 * the depth test keeps the sky off what is already there. draw() leaves depth writing on and the
 * test at GL_LESS.
 */
#include "engine/render/sdl/sky_renderer.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/sdl/gl_program.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/shaders.h"
#include "engine/render/world_light.h"

namespace fl {

namespace {

// Linear data, tiling, with mipmaps: the clouds near the horizon are seen from far off.
GLuint upload_sky_picture(const std::filesystem::path& file) {
  RgbaImage img;
  std::string error;
  if (!read_png(file, img, error)) {
    log().info("sky picture {} does not load: {}; the sky has no clouds or stars", file.string(), error);
    // One opaque black pixel stands in, so the texture is still complete and draw() needs no
    // separate path.
    img = {1, 1, {0, 0, 0, 255}};
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

}  // namespace

SkyRenderer::SkyRenderer(const std::filesystem::path& textures_dir) {
  program_ = gl::compile_program({shaders::sky_vert}, {shaders::sky_frag});
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  forward_ = at("u_forward");
  right_ = at("u_right");
  up_ = at("u_up");
  horizon_ = at("u_horizon");
  zenith_ = at("u_zenith");
  to_sun_ = at("u_to_sun");
  disc_ = at("u_disc");
  disc_cos_ = at("u_disc_cos");
  cloud_color_ = at("u_cloud_color");
  clouds_ = at("u_clouds");
  stars_ = at("u_stars");
  glUseProgram(program_);
  glUniform1i(at("u_sky"), 0);
  // No vertex buffer is ever attached: the corners come from the vertex shader, but a core profile
  // still needs a vertex array bound to draw.
  glGenVertexArrays(1, &vao_);
  picture_ = upload_sky_picture(textures_dir / "sky.png");
}

SkyRenderer::~SkyRenderer() {
  glDeleteTextures(1, &picture_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void SkyRenderer::draw(const WorldLight& light, float fov, float aspect, const Vec3& f, const Vec3& u, const Vec3& r) {
  // Dividing by 360 halves the angle as it turns to radians: a field of view of 60 gives tan(30
  // degrees), about 0.577, the half height of the view one unit ahead.
  float t = std::tan(fov * kPi / 360);
  auto colour = [](GLint at, const Color& c) { glUniform3f(at, c.r, c.g, c.b); };
  glUseProgram(program_);
  glUniform3f(forward_, f.x, f.y, f.z);
  glUniform3f(right_, r.x * t * aspect, r.y * t * aspect, r.z * t * aspect);
  glUniform3f(up_, u.x * t, u.y * t, u.z * t);
  colour(horizon_, light.horizon);
  colour(zenith_, light.zenith);
  glUniform3f(to_sun_, light.to_sun.x, light.to_sun.y, light.to_sun.z);
  colour(disc_, light.disc);
  // The disc's angle is its full width, so the cosine is of half of it: 4 degrees gives cos(2
  // degrees), about 0.9994.
  glUniform1f(disc_cos_, std::cos(light.disc_degrees * kPi / 360));
  colour(cloud_color_, light.cloud_color);
  glUniform1f(clouds_, light.clouds);
  glUniform1f(stars_, light.stars);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glDepthMask(GL_FALSE);
  // A fragment right at the far plane equals the cleared depth there, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

}  // namespace fl
