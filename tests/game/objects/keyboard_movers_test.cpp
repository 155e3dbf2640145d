/*
 * Drives two keyboard-controlled movers with simulated key presses and checks their turning,
 * limits and resets. Each test loads a scene with one mover, holds keys for a set time and reads
 * the resulting position, rotation or speed.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "game/objects/charactercontroller.h"
#include "game/objects/charactercontroller_sidescroller.h"
#include "support/app_test.h"

namespace {

using fl::Key;

class KeyboardMoversTest : public fl::testing::AppTest {
 protected:
  // Releases the keys afterwards, so that the next hold starts with none of them down.
  void hold(std::initializer_list<Key> keys, double seconds) {
    for (Key k : keys) app->input().set_key(k, true);
    run_for(seconds);
    for (Key k : keys) app->input().set_key(k, false);
  }
  fl::Vec3 pos(const std::string& name) { return object(name)->transform.position(); }
};

TEST_F(KeyboardMoversTest, LeftWinsOverDAndTheSquareHoldsTheWalker) {
  add_scene("walk", R"({"objects": [{"name": "C", "components": [{"type": "charactercontroller", "itsVelocity": 10}]}]})");
  start("walk");
  hold({Key::Left, Key::D}, 0.25);  // 40 degrees a second... times 0.25 s, to the left
  EXPECT_NEAR(object("C")->transform.rotation().euler_degrees().y, -10, 0.5f);
  hold({Key::W, Key::S}, 1.0);
  EXPECT_NEAR(pos("C").length(), 0, 1e-3f) << "both directions cancel out";
  // Twenty seconds is long enough to reach the edge, where the larger coordinate must stop at 50
  // exactly and not just below it.
  hold({Key::Up}, 20);
  EXPECT_GE(pos("C").x, -50);
  EXPECT_LE(pos("C").z, 50);
  EXPECT_NEAR(std::max(std::abs(pos("C").x), std::abs(pos("C").z)), 50, 1e-3f);
}

// Starting at z = 4 shows that the reset also flattens the position onto z = 0.
TEST_F(KeyboardMoversTest, SideScrollerFallingOffIsPutBackAtHeightTwentyOnTheXYPlane) {
  add_scene("side", R"({"objects": [{"name": "S", "position": [3, -20, 4], "components": [
    {"type": "SphereCollider"}, {"type": "RigidBody", "use_gravity": false},
    {"type": "charactercontroller_sidescroller"}]}]})");
  start("side");
  run_for(0.1);
  EXPECT_NEAR(pos("S").x, 3, 0.2f);
  EXPECT_GT(pos("S").y, 15);
  EXPECT_NEAR(pos("S").z, 0, 1e-3f);
}

// One push adds 200 * 0.02 / 1 = 4, so the speed can read 9 right after a step. Two seconds at
// that peak bound the distance at 18.
TEST_F(KeyboardMoversTest, SideScrollerSidewaysSpeedIsCappedAtFiveBeforeEachPush) {
  add_scene("side", R"({"objects": [{"name": "S", "components": [
    {"type": "SphereCollider"}, {"type": "RigidBody", "use_gravity": false},
    {"type": "charactercontroller_sidescroller"}]}]})");
  start("side");
  hold({Key::D}, 2.0);
  // The cap applies before this step's push of 200 N for 0.02 s on 1 kg.
  EXPECT_LE(get<fl::RigidBody>("S").velocity().x, 5 + 200 * 0.02f + 1e-3f);
  EXPECT_GT(pos("S").x, 8);
  EXPECT_LT(pos("S").x, 2 * 9.0f);
}

}  // namespace
