#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/minimap.h"
#include "framework/player_controller.h"
#include "framework/touch_controls.h"
#include "framework/weapon.h"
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
        {"name": "Briefing", "active": false, "components": [{"type": "HoldsGame"}]},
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
  // The press edge shows at once, with no frame in between, and is gone after the next frame while
  // the key stays held.
  EXPECT_TRUE(key_went_down(fl::Key::Space));
  run_frames(1);
  EXPECT_TRUE(key_held(fl::Key::Space));
  EXPECT_FALSE(key_went_down(fl::Key::Space));
  jump.Up();
  EXPECT_FALSE(key_held(fl::Key::Space));
  // With the button released, the real keyboard must still work the same query.
  app->input().set_key(fl::Key::Space, true);
  EXPECT_TRUE(key_held(fl::Key::Space));
}

TEST_F(ControlsTest, ATapLastsOneFrameAndMakesThePlayerJump) {
  press("Canvas/Jump");
  run_frames(1);
  EXPECT_FALSE(key_held(fl::Key::Space));
  EXPECT_GT(object("Player")->transform.position().y, 0.01f);
  // Two seconds are enough for the jump to end, so the player must be back at floor height.
  run_for(2);
  EXPECT_NEAR(object("Player")->transform.position().y, 0.0f, 0.01f);
}

// Space and a click that work a panel do not also reach the player; once it goes (or its scene
// does) they do again.
TEST_F(ControlsTest, APanelThatHoldsTheGameKeepsJumpAndShotFromThePlayer) {
  auto* gun = object("Player")->get_components_in_children<Weapon>().front();
  // Taken as a baseline because the clip size comes from the player's template.
  const int loaded = gun->rounds_in_clip;
  auto press_keys = [&] {
    app->input().set_key(fl::Key::Space, true);
    app->input().set_key(fl::Key::MouseLeft, true);
    run_frames(1);
    app->input().set_key(fl::Key::Space, false);
    app->input().set_key(fl::Key::MouseLeft, false);
    // The release gets its own frame, so the next call is a fresh press and not a key still down.
    run_frames(1);
  };
  object("Canvas/Briefing")->set_active(true);
  EXPECT_TRUE(game_held());
  press_keys();
  EXPECT_NEAR(object("Player")->transform.position().y, 0.0f, 0.01f) << "jumped";
  EXPECT_EQ(gun->rounds_in_clip, loaded) << "shot";

  object("Canvas/Briefing")->set_active(false);
  press_keys();
  EXPECT_GT(object("Player")->transform.position().y, 0.01f);
  EXPECT_EQ(gun->rounds_in_clip, loaded - 1);

  // The hold is taken again and never given back by hand: only the scene load can end it.
  object("Canvas/Briefing")->set_active(true);
  app->scenes().load("Hud");
  run_frames(1);
  EXPECT_FALSE(game_held()) << "the panel went with its scene";
}

// Running at a waist-high crate and jumping: the player is stopped at its side or lands on top,
// never carried into it. On the ground the crate's side blocks him from his knees up only.
TEST_F(ControlsTest, AJumpAtLowCoverStopsAtItsSideOrLandsOnIt) {
  for (float jump_from : {0.4f, 0.9f, 1.4f}) {
    SCOPED_TRACE(jump_from);
    add_scene("Crate", R"({"objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
      {"name": "Crate", "position": [0, 0.6, 2.5], "components": [{"type": "BoxCollider", "size": [1, 1.2, 1]}]},
      {"name": "Player", "template": "templates/player.json"}
    ]})");
    start("Crate");
    run_frames(1);
    auto& player = get<PlayerController>("Player");
    app->input().set_key(fl::Key::W, true);
    app->input().set_key(fl::Key::Shift, true);
    for (int frame = 0; frame < 90; ++frame) {
      fl::Vec3 feet = player.transform().position();
      app->input().set_key(fl::Key::Space, 2.5f - 0.5f - feet.z < jump_from);
      run_frames(1);
      feet = player.transform().position();
      auto inside = app->physics().overlap_sphere(feet + fl::Vec3{0, player.radius, 0}, player.radius - 0.1f);
      ASSERT_TRUE(std::none_of(inside.begin(), inside.end(), [&](fl::Collider* c) { return c->object().name == "Crate"; }))
          << "frame " << frame << ": feet at " << feet.y << ", " << feet.z;
    }
    app->input().set_key(fl::Key::W, false);
    app->input().set_key(fl::Key::Shift, false);
    app->input().set_key(fl::Key::Space, false);
  }
}

// Down the outside stair of a village house, pressed against the house's wall (as a path that
// keeps close to it leads him): the player glides along the wall to the stair's foot instead of
// sticking where he touches it, and never goes into it.
TEST_F(ControlsTest, APlayerPressedAgainstAWallGlidesAlongIt) {
  add_scene("Stair", R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
    {"name": "House", "rotation": [0, 90, 0], "components": [{"type": "MeshRenderer", "model": "house_one"},
      {"type": "ModelColliders"}]},
    {"name": "Player", "template": "templates/player.json"}
  ]})");
  constexpr float kWall = 3.5f;  // the house's side along the stair, which ends at x = 3
  for (float from : {3.9f, 4.0f, 4.1f})
    for (float aim : {3.3f, 3.5f, 3.7f}) {  // beyond the stair's foot, nearer the wall than he can stand
      SCOPED_TRACE(testing::Message() << "from z " << from << " towards z " << aim);
      start("Stair");
      run_frames(1);
      auto& player = get<PlayerController>("Player");
      player.teleport({-1.2f, 3, from});  // on the landing at the stair's head
      float nearest = 1e9f;
      app->input().set_key(fl::Key::W, true);
      for (int frame = 0; frame < 150 && player.transform().position().x < 4.5f; ++frame) {
        player.look_at(fl::Vec3{5, player.eye_position().y, aim});
        run_frames(1);
        fl::Vec3 feet = player.transform().position();
        if (feet.x < 2.8f) nearest = std::min(nearest, feet.z - kWall);
      }
      app->input().set_key(fl::Key::W, false);
      fl::Vec3 feet = player.transform().position();
      EXPECT_GT(feet.x, 4.5f) << "stopped at " << feet.x << ", " << feet.y << ", " << feet.z;
      EXPECT_GT(nearest, player.radius * 0.9f - 0.01f) << "into the wall";
    }
}

TEST_F(ControlsTest, TheStickWalksThePlayerAndLetsGoWhenSwitchedOff) {
  // A push of length 3 is cut to full deflection, so the stick reads 1.
  get<TouchStick>("Canvas/Stick").set_direction(0, 3);
  EXPECT_FLOAT_EQ(stick_y(), 1);
  run_for(1);
  // One second at full stick covers about 4 m along z.
  EXPECT_NEAR(object("Player")->transform.position().z, 4, 0.1f);
  object("Canvas/Stick")->set_active(false);
  EXPECT_FLOAT_EQ(stick_y(), 0);
}

TEST_F(ControlsTest, TheMapShowsMarkersInRangeOnlyWhileEnabled) {
  auto& map = get<MapSystem>("Canvas/Map");
  run_frames(1);
  // The markers stand 10 m and 40 m from the player and the range is 20, so only the nearer one
  // shows. The assert stops the test before an empty list is indexed.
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
