// Keys as the game reads them; aim and run set to toggle are latching keys.
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

TEST(Input, ALatchingKeyIsHeldFromOnePressUntilTheNext) {
  Input in;
  in.set_latching(Key::MouseRight, true);
  in.set_key(Key::MouseRight, true);
  EXPECT_TRUE(in.held(Key::MouseRight));
  EXPECT_TRUE(in.went_down(Key::MouseRight));
  in.end_frame();
  in.set_key(Key::MouseRight, false);
  EXPECT_TRUE(in.held(Key::MouseRight)) << "let go, still aiming";
  in.set_key(Key::MouseRight, true);
  EXPECT_FALSE(in.held(Key::MouseRight)) << "the next press ends it";
  in.set_key(Key::MouseRight, false);
  in.set_key(Key::MouseRight, true);
  in.drop_latches();
  EXPECT_FALSE(in.held(Key::MouseRight)) << "a window that lost the focus lets go";

  in.set_key(Key::Shift, true);
  in.set_key(Key::Shift, false);
  EXPECT_FALSE(in.held(Key::Shift)) << "other keys are held only while down";
}

}  // namespace
}  // namespace fl
