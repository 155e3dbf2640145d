/*
 * Checks that the camera's zoom falls below 1 while the right mouse button is held and returns to
 * exactly 1 one frame after it is released.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "support/app_test.h"

namespace {

class AimTest : public fl::testing::AppTest {};

TEST_F(AimTest, HoldingTheRightButtonNarrowsThePlayersView) {
  start("test_range");
  run_frames(1);
  auto& cam = get<fl::Camera>("Player/Camera");
  EXPECT_EQ(cam.zoom, 1);
  app->input().set_key(fl::Key::MouseRight, true);
  run_frames(1);
  EXPECT_LT(cam.zoom, 1);
  app->input().set_key(fl::Key::MouseRight, false);
  run_frames(1);
  EXPECT_EQ(cam.zoom, 1);
}

}  // namespace
