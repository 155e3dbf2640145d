// SDL events as the game sees them (fl::Input) and the settings screen's keys and clicks.
#include <gtest/gtest.h>

#ifdef FIRELINE_WINDOWED_TESTS

#include <SDL.h>

#include "app/sdl/settings_overlay.h"
#include "engine/input/sdl/sdl_input.h"

namespace fl::testing {
namespace {

// The event starts zeroed and just the scancode is filled in, not the key symbol, so the handlers
// under test must go by the physical key.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Sets the relative movement alone. In SDL a positive yrel means down the screen.
SDL_Event motion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// SDL reports sticks from -32768 to 32767, with up as negative, and triggers from 0 to 32767.
SDL_Event pad_axis(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

TEST(SdlInputTest, KeysHoldAndGoDownOnce) {
  Input input;
  SdlInput sdl(input);
  sdl.handle(key(SDL_SCANCODE_W, true));
  // The right shift key stands for the game's single Shift key.
  sdl.handle(key(SDL_SCANCODE_RSHIFT, true));
  EXPECT_TRUE(input.held(Key::W));
  EXPECT_TRUE(input.went_down(Key::W));
  EXPECT_TRUE(input.held(Key::Shift));
  // Ends the press of this frame, so that a went_down seen afterwards could come from nothing but
  // the repeat event.
  input.end_frame();
  sdl.handle(key(SDL_SCANCODE_W, true, true));
  EXPECT_FALSE(input.went_down(Key::W)) << "a key repeat is not a new press";
  sdl.handle(key(SDL_SCANCODE_W, false));
  EXPECT_FALSE(input.held(Key::W));
}

// A key counts as held while either device holds it. If the two shared one flag, releasing W on
// the keyboard would also cancel the stick.
TEST(SdlInputTest, KeyboardAndControllerHoldAKeyTogether) {
  Input input;
  SdlInput sdl(input);
  sdl.handle(key(SDL_SCANCODE_W, true));
  // -30000 is the left stick pushed almost fully up, which the game sees as W.
  sdl.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -30000));
  sdl.handle(key(SDL_SCANCODE_W, false));
  EXPECT_TRUE(input.held(Key::W)) << "the stick still pushes forward";
  sdl.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 0));
  EXPECT_FALSE(input.held(Key::W));
  sdl.handle(pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
  EXPECT_TRUE(input.held(Key::MouseLeft)) << "the right trigger fires";
}

TEST(SdlInputTest, TheMouseLooksOnlyWhileCaptured) {
  Input input;
  SdlInput sdl(input);
  sdl.handle(motion(100, 50));
  EXPECT_EQ(input.look_x, 0);
  sdl.set_captured(true);
  // The first value scales the movement and the second inverts the vertical look. Turning right is
  // positive in both systems, but the vertical sign flips, because SDL counts downwards and the
  // game counts upwards.
  sdl.set_look({2, false});
  sdl.handle(motion(100, 50));
  EXPECT_FLOAT_EQ(input.look_x, 100 * SdlInput::kDegreesPerPixel * 2);
  EXPECT_FLOAT_EQ(input.look_y, -50 * SdlInput::kDegreesPerPixel * 2) << "mouse back (down the screen) looks down";
  // Clears the look of this frame; without it the next check would see the earlier movement added
  // to the new one.
  input.end_frame();
  sdl.set_look({1, true});
  sdl.handle(motion(0, 50));
  EXPECT_FLOAT_EQ(input.look_y, 50 * SdlInput::kDegreesPerPixel) << "inverted";
}

// One row of the settings screen with the presses to make. The member pointer names the setting
// that the row should change, so one test body serves every row.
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
  // The selection starts at the top when the screen opens, so the number of Down presses is the
  // row index: 0 for sensitivity, 2 for the field of view, 3 for the volume.
  for (int i = 0; i < step.downs; ++i) overlay.handle(key(SDL_SCANCODE_DOWN, true), s, 0, 0);
  for (int i = 0; i < step.times; ++i) overlay.handle(key(step.press, true), s, 0, 0);
  // Repeated float steps gather rounding errors, hence the tolerance.
  EXPECT_NEAR(s.*step.value, step.expected, 1e-4) << step.what;
}

// The floor and ceiling cases press 20 or 30 times, far more than the range needs, so the value
// has to stop at its limit and stay there.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsOverlaySteps,
    ::testing::Values(OverlayStep{"sensitivity up", 0, SDL_SCANCODE_RIGHT, 3, &PlayerSettings::mouse_sensitivity, 1.3f},
                      OverlayStep{"sensitivity floor", 0, SDL_SCANCODE_LEFT, 20, &PlayerSettings::mouse_sensitivity,
                                  PlayerSettings::kMinSensitivity},
                      OverlayStep{"field of view ceiling", 2, SDL_SCANCODE_RIGHT, 20, &PlayerSettings::field_of_view,
                                  PlayerSettings::kMaxFieldOfView},
                      OverlayStep{"volume down", 3, SDL_SCANCODE_LEFT, 2, &PlayerSettings::master_volume, 0.8f},
                      OverlayStep{"volume floor", 3, SDL_SCANCODE_LEFT, 30, &PlayerSettings::master_volume, 0}));

TEST(SettingsOverlayTest, TogglesReportAChangeAndEscapeCloses) {
  SettingsOverlay overlay;
  overlay.set_open(true);
  PlayerSettings s;
  overlay.handle(key(SDL_SCANCODE_DOWN, true), s, 0, 0);
  // The result tells the caller whether a setting changed: true for the toggle on the second row,
  // false for Escape, which just closes the screen.
  EXPECT_TRUE(overlay.handle(key(SDL_SCANCODE_RETURN, true), s, 0, 0));
  EXPECT_TRUE(s.invert_look);
  EXPECT_FALSE(overlay.handle(key(SDL_SCANCODE_ESCAPE, true), s, 0, 0));
  EXPECT_FALSE(overlay.is_open());
  EXPECT_FALSE(overlay.handle(key(SDL_SCANCODE_RETURN, true), s, 0, 0)) << "a closed screen takes no keys";
  // If the closed screen had still taken the Return key, the toggle would have flipped back to
  // false.
  EXPECT_TRUE(s.invert_look);
}

}  // namespace
}  // namespace fl::testing

#endif
