/*
 * Sorts GL drivers into software and hardware by looking for known names in the renderer string,
 * then maps that and a quality level to a fixed row of drawing settings; Low draws the same on
 * both.
 */
#include "engine/render/sdl/quality.h"

#include <epoxy/gl.h>

namespace fl {

namespace {

constexpr int kManyLights = 64;

}  // namespace

std::string gl_renderer_name() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString gives null when no context is current, and a std::string must not be built from
  // null.
  return name ? name : "";
}

bool software_gl(const std::string& gl_renderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (gl_renderer.find(soft) != std::string::npos) return true;
  return false;
}

Quality default_quality(const std::string& gl_renderer) {
  return software_gl(gl_renderer) ? Quality::Low : Quality::High;
}

QualityFeatures features(Quality q, const std::string& gl_renderer) {
  const bool soft = software_gl(gl_renderer);
  switch (q) {
    case Quality::Low:
      return {1024, 1, false, 0, {1, 1, false}, true, 8, false};
    case Quality::Medium:
      if (soft) return {2048, 1, true, 0, {0, 1, false}, true, kManyLights, false};
      return {2048, 4, true, 2, {0, 4, true}, false, kManyLights, false};
    case Quality::High:
      break;
  }
  // High arrives here through its break, as would a value outside the enum.
  if (soft) return {2048, 4, true, 0, {0, 1, true}, false, kManyLights, true};
  return {2048, 9, true, 4, {0, 8, true}, false, kManyLights, true};
}

}  // namespace fl
