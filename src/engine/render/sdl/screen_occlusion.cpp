/*
 * Darkens the bound target by ambient occlusion worked out from a depth texture, in two
 * full-screen passes. The first writes occlusion at half size into a picture of its own; the
 * second blurs that and multiplies it over the target. The caller's framebuffer is looked up and
 * bound again, but the viewport, blending and depth state are left at fixed values, not at what
 * they were before.
 */
#include "engine/render/sdl/screen_occlusion.h"

#include <algorithm>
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
  // Both programs read their one texture from unit 0, which draw makes active before binding.
  glUniform1i(glGetUniformLocation(program_, "u_depth"), 0);
  blur_program_ = gl::compile_program({shaders::occlusion_vert}, {shaders::occlusion_blur_frag});
  blur_screen_texel_ = glGetUniformLocation(blur_program_, "u_screen_texel");
  blur_texel_ = glGetUniformLocation(blur_program_, "u_texel");
  glUseProgram(blur_program_);
  glUniform1i(glGetUniformLocation(blur_program_, "u_occlusion"), 0);
  // Holds no attributes, but a core profile context draws nothing without a vertex array bound.
  glGenVertexArrays(1, &vao_);
  glGenFramebuffers(1, &fbo_);
  glGenTextures(1, &picture_);
}

ScreenOcclusion::~ScreenOcclusion() {
  glDeleteTextures(1, &picture_);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
  glDeleteProgram(blur_program_);
}

void ScreenOcclusion::resize(int width, int height) {
  // Storage is made anew only when the size changes, not every frame.
  if (width == width_ && height == height_) return;
  width_ = width, height_ = height;
  glBindTexture(GL_TEXTURE_2D, picture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter wants mipmaps; with only level 0 present, the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
}

void ScreenOcclusion::draw(GLuint depth, int width, int height, float fov, float near, float far) {
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // Half size costs a quarter of the pixels: 1280 by 720 becomes 640 by 360. The floor of 1 keeps
  // a one-pixel target from asking for an empty picture.
  int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  resize(w, h);
  // Dividing by 360 instead of 180 turns degrees into half the angle in radians: a fov of 90 gives
  // a tangent of 1, and at 16:9 the pair sent is about (1.78, 1).
  float tan_y = std::tan(fov * 3.14159265f / 360), aspect = static_cast<float>(width) / height;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w, h);
  // The full-screen triangle must neither be tested against the target's depth nor write over it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  glUniform2f(texel_, 1.0f / w, 1.0f / h);
  glUniform2f(tan_half_, tan_y * aspect, tan_y);
  glUniform2f(near_far_, near, far);
  glUniform1f(radius_, kRadius);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, depth);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  glUseProgram(blur_program_);
  glUniform2f(blur_screen_texel_, 1.0f / width, 1.0f / height);
  glUniform2f(blur_texel_, 1.0f / w, 1.0f / h);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glEnable(GL_BLEND);
  // Multiplies what is already there by the shader's output: a target value of 0.6 under an output
  // of 0.5 becomes 0.3, and an output of 1 changes nothing.
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Puts back the blend function SceneRenderer::draw chose at the start of its frame, which the
  // multiply replaced.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace fl
