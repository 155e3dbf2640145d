#include "engine/render/sdl/sky_renderer.h"

#include <cmath>

#include "engine/render/sdl/gl_program.h"
#include "engine/render/sdl/shaders.h"
#include "engine/render/world_light.h"

namespace fl {

SkyRenderer::SkyRenderer() {
  program_ = gl::compile_program({shaders::sky_vert}, {shaders::sky_frag});
  forward_ = glGetUniformLocation(program_, "u_forward");
  right_ = glGetUniformLocation(program_, "u_right");
  up_ = glGetUniformLocation(program_, "u_up");
  horizon_ = glGetUniformLocation(program_, "u_horizon");
  zenith_ = glGetUniformLocation(program_, "u_zenith");
  glGenVertexArrays(1, &vao_);
}

SkyRenderer::~SkyRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void SkyRenderer::draw(const WorldLight& light, float fov, float aspect, const Vec3& f, const Vec3& u, const Vec3& r) {
  float t = std::tan(fov * 3.14159265f / 360);
  glUseProgram(program_);
  glUniform3f(forward_, f.x, f.y, f.z);
  glUniform3f(right_, r.x * t * aspect, r.y * t * aspect, r.z * t * aspect);
  glUniform3f(up_, u.x * t, u.y * t, u.z * t);
  glUniform3f(horizon_, light.horizon.r, light.horizon.g, light.horizon.b);
  glUniform3f(zenith_, light.zenith.r, light.zenith.g, light.zenith.b);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

}  // namespace fl
