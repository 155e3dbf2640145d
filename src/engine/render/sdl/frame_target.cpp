/*
 * Keeps up to two framebuffers and rebuilds them when the size, the sample count or the depth
 * request changes. A frame runs begin(), its drawing, optionally begin_depth_read() and
 * end_depth_read() as a pair, then resolve(), which copies colour into the framebuffer that
 * begin() found bound. With samples, depth is read from a resolved copy; without them, the depth
 * texture of drawn_ itself is lent out. While drawn_.fbo is 0 the scene goes straight into the
 * caller's framebuffer and the later calls have nothing to do.
 */
#include "engine/render/sdl/frame_target.h"

#include "engine/core/log.h"

namespace fl {

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
  // GL ignores the name 0 in its delete calls, so this also serves buffers that were never made or
  // only half made.
  for (Buffers* b : {&drawn_, &depth_copy_}) {
    glDeleteRenderbuffers(1, &b->color);
    if (b->readable)
      glDeleteTextures(1, &b->depth);
    else
      glDeleteRenderbuffers(1, &b->depth);
    glDeleteFramebuffers(1, &b->fbo);
    *b = {};
  }
}

// A framebuffer of the target's size: colour always, depth as a texture or a renderbuffer.
bool FrameTarget::make(Buffers& b, int samples, bool depth_texture) {
  // Set before anything is created, so release() picks the matching delete call for the depth name
  // even after a failed make().
  b.readable = depth_texture;
  glGenFramebuffers(1, &b.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
  glGenRenderbuffers(1, &b.color);
  glBindRenderbuffer(GL_RENDERBUFFER, b.color);
  // All attachments must agree on their sample count, so a depth texture, single-sampled here,
  // goes with `samples` 0, which gives plain storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.color);
  if (depth_texture) {
    glGenTextures(1, &b.depth);
    glBindTexture(GL_TEXTURE_2D, b.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, b.depth, 0);
  } else {
    glGenRenderbuffers(1, &b.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FrameTarget::begin(int width, int height, int samples, bool depth_picture) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
  if (samples != samples_ || width != width_ || height != height_ || depth_picture != depth_picture_) {
    release();
    samples_ = samples, width_ = width, height_ = height, depth_picture_ = depth_picture;
    if (samples > 0 && !(make(drawn_, samples, false) && (!depth_picture || make(depth_copy_, 0, true)))) {
      log().info("no {}× multisampled target: drawing without anti-aliasing", samples);
      release();
      samples_ = 0;
    }
    if (samples_ == 0 && depth_picture && !make(drawn_, 0, true)) {
      log().info("no target with a readable depth: drawing without screen-space occlusion");
      release();
    }
    // make() leaves its own framebuffer bound, and release() may have deleted the bound one, so
    // the caller's is put back first.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
  }
  if (drawn_.fbo) glBindFramebuffer(GL_FRAMEBUFFER, drawn_.fbo);
}

GLuint FrameTarget::begin_depth_read() {
  if (!depth_picture_ || !drawn_.fbo) return 0;
  if (!depth_copy_.fbo) {
    // Sampling a texture that is attached to the framebuffer being drawn is undefined, so it is
    // detached meanwhile. This acts on the bound framebuffer, which must still be drawn_.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    return drawn_.depth;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depth_copy_.fbo);
  // A depth blit demands GL_NEAREST and equal depth formats, and a multisampled source demands
  // equal sizes; make() gives both framebuffers the same of each.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, drawn_.fbo);
  return depth_copy_.depth;
}

void FrameTarget::end_depth_read() {
  // The same case in which begin_depth_read() detached the texture; the copy needs no undoing.
  if (depth_picture_ && drawn_.fbo && !depth_copy_.fbo)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, drawn_.depth, 0);
}

void FrameTarget::resolve() {
  if (!drawn_.fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target_));
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
}

}  // namespace fl
