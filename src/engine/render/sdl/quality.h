#pragma once
// The picture qualities the player chooses between, and what each one draws with on the GL
// driver at hand.
#include <string>

#include "engine/render/sdl/gpu_assets.h"

namespace fl {

// "fireline.quality": 0 low, 1 medium, 2 high.
enum class Quality { Low = 0, Medium = 1, High = 2 };

// The GL renderer's name, as the driver gives it ("llvmpipe (LLVM 15.0.6, 256 bits)").
std::string gl_renderer_name();
// Whether the GL renderer draws on the CPU (Mesa's llvmpipe, softpipe, swrast).
bool software_gl(const std::string& gl_renderer);
// The default where nothing is saved: low on a software GL renderer, else high.
Quality default_quality(const std::string& gl_renderer);

struct QualityFeatures {
  int shadow_size, shadow_taps;
  bool shadow_smooth;  // each tap blends four texels' tests (a soft edge) rather than reading one
  int msaa_samples;
  TextureSampling textures;
  bool plain;  // lit at the corners, one shadow-map tap a pixel, no normal maps or highlights
  int point_lights;  // the most drawn at once, nearest the eye first
  bool screen_occlusion;  // ambient occlusion from the scene's depth, over the baked one
  bool operator==(const QualityFeatures&) const = default;
};
// What `quality` draws with on `gl_renderer`. Software GL pays for every pixel and takes a slow
// path for multisampling together with anisotropic filtering, so there each quality keeps what
// costs least for what it shows.
QualityFeatures features(Quality quality, const std::string& gl_renderer);

}  // namespace fl
