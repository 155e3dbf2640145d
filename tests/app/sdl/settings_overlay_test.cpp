// The settings screen's keys.
#include "app/sdl/settings_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sdl/sdl_events.h"

namespace fl::testing {
namespace {

struct OverlayStep {
  const char* what;
  int downs;  // Down presses to reach the row
  SDL_Scancode press;
  int times;
  float PlayerSettings::*value;
  float expected;
};

class SettingsOverlaySteps : public ::testing::TestWithParam<OverlayStep> {};

TEST_P(SettingsOverlaySteps, ArrowsChangeTheRowWithinItsRange) {
  const OverlayStep& step = GetParam();
  SettingsOverlay overlay;
  overlay.set_open(true);
  PlayerSettings s;
  for (int i = 0; i < step.downs; ++i) overlay.handle(key(SDL_SCANCODE_DOWN, true), s, 0, 0);
  for (int i = 0; i < step.times; ++i) overlay.handle(key(step.press, true), s, 0, 0);
  EXPECT_NEAR(s.*step.value, step.expected, 1e-4) << step.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsOverlaySteps,
    ::testing::Values(OverlayStep{"sensitivity up", 0, SDL_SCANCODE_RIGHT, 3, &PlayerSettings::mouse_sensitivity, 1.3f},
                      OverlayStep{"sensitivity floor", 0, SDL_SCANCODE_LEFT, 20, &PlayerSettings::mouse_sensitivity,
                                  PlayerSettings::kMinSensitivity},
                      OverlayStep{"field of view ceiling", 2, SDL_SCANCODE_RIGHT, 20, &PlayerSettings::field_of_view,
                                  PlayerSettings::kMaxFieldOfView},
                      OverlayStep{"volume down", 3, SDL_SCANCODE_LEFT, 2, &PlayerSettings::master_volume, 0.8f},
                      OverlayStep{"volume floor", 3, SDL_SCANCODE_LEFT, 30, &PlayerSettings::master_volume, 0},
                      OverlayStep{"music down", 4, SDL_SCANCODE_LEFT, 3, &PlayerSettings::music_volume, 0.7f},
                      OverlayStep{"effects down", 5, SDL_SCANCODE_LEFT, 1, &PlayerSettings::effects_volume, 0.9f},
                      OverlayStep{"interface floor", 6, SDL_SCANCODE_LEFT, 30, &PlayerSettings::interface_volume, 0}));

TEST(SettingsOverlayTest, TogglesReportAChangeAndEscapeCloses) {
  SettingsOverlay overlay;
  overlay.set_open(true);
  PlayerSettings s;
  overlay.handle(key(SDL_SCANCODE_DOWN, true), s, 0, 0);
  EXPECT_TRUE(overlay.handle(key(SDL_SCANCODE_RETURN, true), s, 0, 0));
  EXPECT_TRUE(s.invert_look);
  EXPECT_FALSE(overlay.handle(key(SDL_SCANCODE_ESCAPE, true), s, 0, 0));
  EXPECT_FALSE(overlay.is_open());
  EXPECT_FALSE(overlay.handle(key(SDL_SCANCODE_RETURN, true), s, 0, 0)) << "a closed screen takes no keys";
  EXPECT_TRUE(s.invert_look);
}

TEST(SettingsOverlayTest, QualityStepsBetweenLowAndHigh) {
  SettingsOverlay overlay;
  overlay.set_open(true);
  PlayerSettings s;
  s.quality = 1;
  for (int i = 0; i < SettingsOverlay::Quality; ++i) overlay.handle(key(SDL_SCANCODE_DOWN, true), s, 0, 0);
  EXPECT_TRUE(overlay.handle(key(SDL_SCANCODE_RIGHT, true), s, 0, 0));
  EXPECT_EQ(s.quality, 2);
  EXPECT_FALSE(overlay.handle(key(SDL_SCANCODE_RIGHT, true), s, 0, 0)) << "high is the top";
  for (int i = 0; i < 3; ++i) overlay.handle(key(SDL_SCANCODE_LEFT, true), s, 0, 0);
  EXPECT_EQ(s.quality, 0);
}

// The frame cap steps through its choices and round the ends.
TEST(SettingsOverlayTest, TheFrameCapCyclesThroughItsChoices) {
  SettingsOverlay overlay;
  overlay.set_open(true);
  PlayerSettings s;
  for (int i = 0; i < SettingsOverlay::FrameCap; ++i) overlay.handle(key(SDL_SCANCODE_DOWN, true), s, 0, 0);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(overlay.handle(key(SDL_SCANCODE_RIGHT, true), s, 0, 0));
    seen.push_back(s.frame_cap);
  }
  EXPECT_EQ(seen, (std::vector<int>{120, 144, 240, 0, 60}));
  overlay.handle(key(SDL_SCANCODE_LEFT, true), s, 0, 0);
  EXPECT_EQ(s.frame_cap, 0);
}

}  // namespace
}  // namespace fl::testing
