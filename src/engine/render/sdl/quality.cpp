#include "engine/render/sdl/quality.h"

namespace fl {

Quality default_quality(const std::string& gl_renderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (gl_renderer.find(soft) != std::string::npos) return Quality::Low;
  return Quality::High;
}

QualityFeatures features(Quality q) {
  switch (q) {
    case Quality::Low:
      return {1024, 1, false, 0, {1, 1, false}, true};
    case Quality::Medium:
      return {2048, 4, true, 2, {0, 4, true}, false};
    case Quality::High:
      break;
  }
  return {2048, 9, true, 4, {0, 8, true}, false};
}

}  // namespace fl
