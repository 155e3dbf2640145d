#include <gtest/gtest.h>

#include "framework/minimap.h"
#include "framework/player_controller.h"
#include "framework/touch_controls.h"
#include "support/app_test.h"

namespace fw {
namespace {

class ControlsTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("Hud", R"({"objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
      {"name": "Player", "template": "templates/player.json"},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Jump", "components": [{"type": "TouchButton", "key": "Space"},
          {"type": "Button", "on_press": [{"target": "Canvas/Jump", "component": "TouchButton", "operation": "Tap"}]}]},
        {"name": "Stick", "components": [{"type": "TouchStick"}]},
        {"name": "Map", "components": [{"type": "MapSystem", "range": 20}]}]},
      {"name": "Spot", "position": [0, 0, 10], "children": [{"name": "Marker", "components": [{"type": "MapMarker"}]}]},
      {"name": "FarSpot", "position": [0, 0, 40], "children": [{"name": "Marker", "components": [{"type": "MapMarker"}]}]}
    ]})");
    start("Hud");
    run_frames(1);
  }
};

TEST_F(ControlsTest, AnOnScreenButtonHoldsItsKeyLikeTheKeyboard) {
  auto& jump = get<TouchButton>("Canvas/Jump");
  jump.Down();
  EXPECT_TRUE(key_held(fl::Key::Space));
  EXPECT_TRUE(key_went_down(fl::Key::Space));
  run_frames(1);
  EXPECT_TRUE(key_held(fl::Key::Space));
  EXPECT_FALSE(key_went_down(fl::Key::Space));
  jump.Up();
  EXPECT_FALSE(key_held(fl::Key::Space));
  app->input().set_key(fl::Key::Space, true);
  EXPECT_TRUE(key_held(fl::Key::Space));
}

TEST_F(ControlsTest, ATapLastsOneFrameAndMakesThePlayerJump) {
  press("Canvas/Jump");
  run_frames(1);
  EXPECT_FALSE(key_held(fl::Key::Space));
  EXPECT_GT(object("Player")->transform.position().y, 0.01f);
  run_for(2);
  EXPECT_NEAR(object("Player")->transform.position().y, 0.0f, 0.01f);
}

TEST_F(ControlsTest, TheStickWalksThePlayerAndLetsGoWhenSwitchedOff) {
  get<TouchStick>("Canvas/Stick").set_direction(0, 3);
  EXPECT_FLOAT_EQ(stick_y(), 1);
  run_for(1);
  EXPECT_NEAR(object("Player")->transform.position().z, 4, 0.1f);
  object("Canvas/Stick")->set_active(false);
  EXPECT_FLOAT_EQ(stick_y(), 0);
}

TEST_F(ControlsTest, TheMapShowsMarkersInRangeOnlyWhileEnabled) {
  auto& map = get<MapSystem>("Canvas/Map");
  run_frames(1);
  ASSERT_EQ(map.blips().size(), 1u);
  EXPECT_EQ(map.blips()[0].offset, (fl::Vec3{0, 0, 10}));
  map.set_enabled(false);
  EXPECT_TRUE(map.blips().empty());
  map.set_enabled(true);
  object("Spot/Marker")->destroy();
  run_frames(2);
  EXPECT_TRUE(map.blips().empty());
}

}  // namespace
}  // namespace fw
