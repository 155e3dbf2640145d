// Each quality's features suit the GL driver: software GL never multisamples with anisotropic
// filtering (together they take its slow path) and starts at low; a GPU multisamples from medium
// up and starts at high. On both, every quality draws at least what the one below it does, 8
// point lights at low and 32 or more above, and only high adds screen-space occlusion.
#include "engine/render/sdl/quality.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

struct Driver {
  const char* name;
  bool software;
};

class QualityFeaturesTest : public ::testing::TestWithParam<Driver> {};

TEST_P(QualityFeaturesTest, SuitTheDriver) {
  const std::string driver = GetParam().name;
  EXPECT_EQ(software_gl(driver), GetParam().software);
  EXPECT_EQ(default_quality(driver), GetParam().software ? Quality::Low : Quality::High);
  QualityFeatures low = features(Quality::Low, driver), medium = features(Quality::Medium, driver),
                  high = features(Quality::High, driver);
  for (const QualityFeatures& f : {low, medium, high}) {
    EXPECT_FALSE(GetParam().software && f.msaa_samples > 0 && f.textures.anisotropy > 1);
    EXPECT_GT(f.shadow_size, 0);
  }
  EXPECT_EQ(medium.msaa_samples > 0, !GetParam().software);
  for (auto [lower, upper] : {std::pair{low, medium}, std::pair{medium, high}}) {
    EXPECT_GE(upper.shadow_size, lower.shadow_size);
    EXPECT_GE(upper.shadow_taps, lower.shadow_taps);
    EXPECT_GE(upper.msaa_samples, lower.msaa_samples);
    EXPECT_LE(upper.textures.skip_levels, lower.textures.skip_levels);
    EXPECT_FALSE(upper.plain && !lower.plain) << "normal maps and highlights stay on above where they start";
  }
  EXPECT_FALSE(high.plain);
  EXPECT_EQ(low.point_lights, 8);
  EXPECT_GE(medium.point_lights, 32);
  EXPECT_GE(high.point_lights, 32);
  EXPECT_TRUE(high.screen_occlusion) << "screen-space occlusion at high on every driver";
  EXPECT_FALSE(low.screen_occlusion || medium.screen_occlusion);
}

INSTANTIATE_TEST_SUITE_P(Drivers, QualityFeaturesTest,
                         ::testing::Values(Driver{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Driver{"softpipe", true},
                                           Driver{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
                                           Driver{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}));

}  // namespace
}  // namespace fl
