// SDL events as the game sees them (fl::Input).
#include "engine/input/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include "support/sdl/sdl_events.h"

namespace fl::testing {
namespace {

TEST(SdlInputTest, KeysHoldAndGoDownOnce) {
  Input input;
  SdlInput sdl(input);
  sdl.handle(key(SDL_SCANCODE_W, true));
  sdl.handle(key(SDL_SCANCODE_RSHIFT, true));
  EXPECT_TRUE(input.held(Key::W));
  EXPECT_TRUE(input.went_down(Key::W));
  EXPECT_TRUE(input.held(Key::Shift));
  input.end_frame();
  sdl.handle(key(SDL_SCANCODE_W, true, true));
  EXPECT_FALSE(input.went_down(Key::W)) << "a key repeat is not a new press";
  sdl.handle(key(SDL_SCANCODE_W, false));
  EXPECT_FALSE(input.held(Key::W));
}

TEST(SdlInputTest, KeyboardAndControllerHoldAKeyTogether) {
  Input input;
  SdlInput sdl(input);
  sdl.handle(key(SDL_SCANCODE_W, true));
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
  sdl.set_look({2, false});
  sdl.handle(motion(100, 50));
  EXPECT_FLOAT_EQ(input.look_x, 100 * SdlInput::kDegreesPerPixel * 2);
  EXPECT_FLOAT_EQ(input.look_y, -50 * SdlInput::kDegreesPerPixel * 2) << "mouse back (down the screen) looks down";
  input.end_frame();
  sdl.set_look({1, true});
  sdl.handle(motion(0, 50));
  EXPECT_FLOAT_EQ(input.look_y, 50 * SdlInput::kDegreesPerPixel) << "inverted";
}

}  // namespace
}  // namespace fl::testing
