#pragma once
// The picture qualities the player chooses between, and what each one draws with.
#include <string>

#include "engine/render/sdl/gpu_assets.h"

namespace fl {

// "fireline.quality": 0 low, 1 medium, 2 high.
enum class Quality { Low = 0, Medium = 1, High = 2 };
// The default where nothing is saved: low on a software GL renderer, else high.
Quality default_quality(const std::string& gl_renderer);

struct QualityFeatures {
  int shadow_size, shadow_taps;
  bool shadow_smooth;  // each tap blends four texels' tests (a soft edge) rather than reading one
  int msaa_samples;
  TextureSampling textures;
  bool plain;  // lit at the corners, one shadow-map tap a pixel, no normal maps or highlights
};
QualityFeatures features(Quality quality);

}  // namespace fl
