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
  sdl.handle(key(SDL_SCANCODE_LSHIFT, true));
  EXPECT_TRUE(input.held(Key::W));
  EXPECT_TRUE(input.went_down(Key::W));
  EXPECT_TRUE(input.held(Key::Shift));
  // end_frame clears the went-down mark, so the check below would fail if the repeat event that
  // follows set it again.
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
  // A stick pushed up reports a negative y, so -30000, close to the full -32767, counts as W.
  sdl.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -30000));
  // Key and stick are tracked as separate holders of W, so letting go of one must not release the
  // other.
  sdl.handle(key(SDL_SCANCODE_W, false));
  EXPECT_TRUE(input.held(Key::W)) << "the stick still pushes forward";
  sdl.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 0));
  EXPECT_FALSE(input.held(Key::W));
  // The triggers arrive as axes too, and a value this far along the travel counts as pressed.
  sdl.handle(pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
  EXPECT_TRUE(input.held(Key::MouseLeft)) << "the right trigger fires";
}

TEST(SdlInputTest, TheMouseLooksOnlyWhileCaptured) {
  Input input;
  SdlInput sdl(input);
  sdl.handle(motion(100, 50));
  // Motion before capture is dropped, not saved up: the sums below hold only the second move.
  EXPECT_EQ(input.look_x, 0);
  sdl.set_captured(true);
  sdl.set_look({2, false});
  sdl.handle(motion(100, 50));
  EXPECT_FLOAT_EQ(input.look_x, 100 * SdlInput::kDegreesPerPixel * 2);
  // SDL's y grows down the screen, so +50 pixels become a negative look_y unless the look is
  // inverted.
  EXPECT_FLOAT_EQ(input.look_y, -50 * SdlInput::kDegreesPerPixel * 2) << "mouse back (down the screen) looks down";
  input.end_frame();
  sdl.set_look({1, true});
  sdl.handle(motion(0, 50));
  EXPECT_FLOAT_EQ(input.look_y, 50 * SdlInput::kDegreesPerPixel) << "inverted";
}

// A binding drives its key in place of the default one; the arrows stay whatever is bound; a
// wheel turn that drives a key presses it for one frame, one that drives none counts as a turn.
TEST(SdlInputTest, BindingsDriveTheirKeys) {
  Input input;
  SdlInput sdl(input);
  // Two game keys share J here, and the wheel binding is for one direction only, so a turn the
  // other way drives nothing.
  sdl.set_bindings({{Key::Space, Binding::key(SDL_SCANCODE_J)}, {Key::R, Binding::key(SDL_SCANCODE_J)},
                    {Key::Q, Binding::wheel(-1)}, {Key::MouseLeft, Binding::mouse(SDL_BUTTON_RIGHT)}});
  sdl.handle(key(SDL_SCANCODE_SPACE, true));
  EXPECT_FALSE(input.held(Key::Space)) << "Space no longer jumps";
  sdl.handle(key(SDL_SCANCODE_J, true));
  EXPECT_TRUE(input.held(Key::Space));
  EXPECT_TRUE(input.held(Key::R)) << "one key may drive two";
  sdl.handle(key(SDL_SCANCODE_UP, true));
  EXPECT_TRUE(input.held(Key::Up));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  sdl.handle(wheel);
  EXPECT_TRUE(input.went_down(Key::Q));
  // A wheel has no release event, so the key goes down without staying held.
  EXPECT_FALSE(input.held(Key::Q));
  // The turn was used up by the key and must not be counted a second time as a wheel turn.
  EXPECT_EQ(input.wheel, 0);
  wheel.wheel.y = 2;
  sdl.handle(wheel);
  // Two notches in one event still count as a single turn.
  EXPECT_EQ(input.wheel, 1) << "an unbound turn";
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  sdl.handle(click);
  EXPECT_FALSE(input.held(Key::MouseLeft)) << "the mouse drives nothing while the pointer is free";
  sdl.set_captured(true);
  sdl.handle(click);
  EXPECT_TRUE(input.held(Key::MouseLeft));
  // No button-up event is sent; ending the capture must release the button by itself, or it would
  // stay held.
  sdl.set_captured(false);
  EXPECT_FALSE(input.held(Key::MouseLeft)) << "freeing the pointer lets go of its buttons";
}

TEST(SdlInputTest, SmoothingSpreadsAMouseMoveOverTwoFrames) {
  Input input;
  SdlInput sdl(input);
  sdl.set_captured(true);
  sdl.set_look({.sensitivity = 1, .smoothing = true});
  sdl.handle(motion(100, 0));
  EXPECT_EQ(input.look_x, 0) << "counted at the frame";
  // A frame time of 0 still gives out half, so the split goes by frames and not by seconds.
  sdl.frame(0);
  EXPECT_FLOAT_EQ(input.look_x, 50 * SdlInput::kDegreesPerPixel);
  input.end_frame();
  // No new motion came in, so this is the second half of the 100 pixels: 50 + 50, with nothing
  // lost.
  sdl.frame(0);
  EXPECT_FLOAT_EQ(input.look_x, 50 * SdlInput::kDegreesPerPixel);
}

TEST(SdlInputTest, TheDeadZoneAndControllerSensitivityShapeStickLook) {
  Input input;
  SdlInput sdl(input);
  sdl.set_look({.pad_sensitivity = 2, .dead_zone = 0.3f});
  // 8000 / 32767 is about 0.24, below the dead zone of 0.3.
  sdl.handle(pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 8000));
  sdl.frame(1);
  EXPECT_EQ(input.look_x, 0) << "a quarter of the travel is inside the dead zone";
  sdl.handle(pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  sdl.frame(1);
  // At full travel the dead zone takes nothing away: one second at the full rate, times the
  // sensitivity of 2.
  EXPECT_FLOAT_EQ(input.look_x, SdlInput::kStickDegreesPerSecond * 2);
}

}  // namespace
}  // namespace fl::testing
