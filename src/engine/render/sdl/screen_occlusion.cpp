#include "engine/render/sdl/screen_occlusion.h"

#include <cmath>

#include "engine/render/sdl/gl_program.h"
#include "engine/render/sdl/shaders.h"

namespace fl {

namespace {

constexpr float kRadius = 1.0f;  // metres: a doorway's corner, a soldier's feet on the ground

}  // namespace

ScreenOcclusion::ScreenOcclusion() {
  program_ = gl::compile_program({shaders::occlusion_vert}, {shaders::occlusion_frag});
  texel_ = glGetUniformLocation(program_, "u_texel");
  tan_half_ = glGetUniformLocation(program_, "u_tan_half");
  near_far_ = glGetUniformLocation(program_, "u_near_far");
  radius_ = glGetUniformLocation(program_, "u_radius");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "u_depth"), 0);
  glGenVertexArrays(1, &vao_);
}

ScreenOcclusion::~ScreenOcclusion() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void ScreenOcclusion::draw(GLuint depth, int width, int height, float fov, float near, float far) {
  float tan_y = std::tan(fov * 3.14159265f / 360), aspect = static_cast<float>(width) / height;
  glUseProgram(program_);
  glUniform2f(texel_, 1.0f / width, 1.0f / height);
  glUniform2f(tan_half_, tan_y * aspect, tan_y);
  glUniform2f(near_far_, near, far);
  glUniform1f(radius_, kRadius);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, depth);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace fl
