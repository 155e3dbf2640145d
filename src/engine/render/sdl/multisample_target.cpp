/*
 * Draws a frame through multisampled renderbuffers: begin() remembers the bound framebuffer and
 * switches to its own, and resolve() averages the samples back into the remembered one. The
 * buffers last from frame to frame until the size or sample count changes. With fbo_ at 0 both
 * calls leave the caller's framebuffer in use.
 */
#include "engine/render/sdl/multisample_target.h"

#include "engine/core/log.h"

namespace fl {

MultisampleTarget::~MultisampleTarget() { release(); }

void MultisampleTarget::release() {
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &fbo_);
  fbo_ = color_ = depth_ = 0;
}

void MultisampleTarget::begin(int width, int height, int samples) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
  // samples_ holds the number asked for, even after a refusal, so a refused setting is not tried
  // and logged again until something changes.
  if (samples != samples_ || width != width_ || height != height_) {
    release();
    samples_ = samples, width_ = width, height_ = height;
    if (samples > 0) {
      glGenFramebuffers(1, &fbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      glGenRenderbuffers(1, &color_);
      glBindRenderbuffer(GL_RENDERBUFFER, color_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
      glGenRenderbuffers(1, &depth_);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log().info("no {}× multisampled target: drawing without anti-aliasing", samples);
        release();
      }
      // Building left fbo_ bound, and it may be deleted by now, so the caller's framebuffer
      // returns before the choice below.
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
    }
  }
  if (fbo_) glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void MultisampleTarget::resolve() {
  if (!fbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target_));
  // A multisampled source must be copied at its own size, so both rectangles are the same.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
}

}  // namespace fl
