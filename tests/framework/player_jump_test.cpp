// A jump rises its full height in the open and stops at a ceiling lower than that, the head
// kept out of it (a container's roof, a stair overhead), then falls back to the floor.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "framework/player_controller.h"
#include "support/app_test.h"

namespace fw {
namespace {

class PlayerJumpTest : public fl::testing::AppTest, public ::testing::WithParamInterface<float> {};

TEST_P(PlayerJumpTest, AJumpStopsAtTheCeilingAndComesDown) {
  const float ceiling = GetParam();  // the underside of a slab over the player; 0 for none
  std::string slab = ceiling > 0 ? fmt::format(R"(,{{"name": "Slab", "position": [0, {}, 0],
      "components": [{{"type": "BoxCollider", "size": [4, 0.2, 4]}}]}})", ceiling + 0.1f)
                                 : "";
  add_scene("Room", R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20], "center": [0, -0.5, 0]}]},
    {"name": "Player", "template": "templates/player.json"})" + slab + "]}");
  start("Room");
  run_for(0.5);
  auto& player = get<PlayerController>("Player");
  app->input().set_key(fl::Key::Space, true);
  run_frames(1);
  app->input().set_key(fl::Key::Space, false);
  float highest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    run_frames(1);
    highest = std::max(highest, player.transform().position().y);
  }
  if (ceiling > 0) {
    EXPECT_LE(highest + player.height, ceiling + 1e-3f) << "the head went into the ceiling";
    EXPECT_GT(highest + player.height, ceiling - 0.1f) << "the jump stopped short of the ceiling";
  } else {
    EXPECT_GT(highest, 0.4f) << "the jump hardly rose";
  }
  EXPECT_NEAR(player.transform().position().y, 0, 1e-3f) << "back on the floor";
}

INSTANTIATE_TEST_SUITE_P(Ceilings, PlayerJumpTest, ::testing::Values(0.0f, 2.3f, 2.0f));

}  // namespace
}  // namespace fw
