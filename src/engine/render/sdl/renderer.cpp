/*
 * Builds a frame in the bound target by drawing the scene first and the UI over it, and can copy
 * that target back as an image. OffscreenTarget leaves its framebuffer bound after construction,
 * so drawing and reading that follow act on it while it stays bound.
 */
#include "engine/render/sdl/renderer.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/window.h"

namespace fl {

void Renderer::draw(const SceneManager& scenes, const std::vector<UiElement>& elements, int width, int height,
                    const FrameView& view) {
  scene_.draw(scenes, width, height, view.player_field_of_view);
  ui_.begin(width, height);
  // Has to come before the crosshair and the widgets, which would otherwise be brightened or
  // darkened with the scene.
  ui_.scale_brightness(view.brightness);
  Camera* camera = active_camera(scenes);
  if (camera && belongs_to_player(camera->object())) ui_.draw_crosshair(view.crosshair);
  ui_.draw_widgets(elements, {view.hovered, view.held, view.focused}, view.after_widget);
  ui_.end();
}

void Renderer::use_quality(int saved) {
  // The range is checked before the cast, so -1 or 3 falls through to the automatic quality.
  if (saved >= 0 && saved <= 2) {
    scene_.set_quality(static_cast<Quality>(saved));
    return;
  }
  scene_.set_quality(automatic_quality());
}

RgbaImage Renderer::read_pixels(int width, int height) {
  RgbaImage img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<size_t>(width) * height * 4);
  std::vector<std::uint8_t> rows(img.pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  size_t stride = static_cast<size_t>(width) * 4;
  // GL hands back the bottom row first. With a height of 3, output row 0 is copied from row 2 and
  // row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride,
                &img.pixels[static_cast<size_t>(y) * stride]);
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

OffscreenTarget::OffscreenTarget(int width, int height) {
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // A constructor that throws never has its destructor run, so the GL objects must be deleted
    // here.
    release();
    throw WindowError("cannot make an offscreen picture of that size");
  }
}

OffscreenTarget::~OffscreenTarget() { release(); }

// Also puts framebuffer 0 back as the bound one, whatever was bound before. GL ignores names that
// are 0, so a partly built target can be released too.
void OffscreenTarget::release() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteFramebuffers(1, &fbo_);
}

}  // namespace fl
