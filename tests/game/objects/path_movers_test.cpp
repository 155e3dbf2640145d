/*
 * Puts path-following and straight-line movers into small JSON scenes and checks where they stand
 * after a number of frames or seconds. Each test adds a scene, starts it by name, steps the app
 * and reads the objects back by name. Several checks rest on class-wide state:
 * `pathFollower::speed`, `level_handeling::is_complete` and `TankMovement::is_stop` belong to no
 * single object, so what one follower or tank does reaches the others. The single-mover tests
 * share `one_mover`, which writes the scene text for them.
 */
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "game/mission/level_handling.h"
#include "game/objects/char_walk.h"
#include "game/objects/move_towasdssss.h"
#include "game/objects/path_follower.h"
#include "game/objects/soldier_running.h"
#include "game/objects/tank_movement.h"
#include "support/app_test.h"

namespace {

using n_level_handeling::level_handeling;

// Length of a frame in seconds, used to turn a distance per frame into a speed.
constexpr float kFrame = 1.0f / 60;

class PathMoversTest : public fl::testing::AppTest {
 protected:
  // One mover of `type` at the origin with way-points at the given x positions (z = 0).
  void one_mover(const std::string& type, const std::vector<float>& xs, const std::string& extra = "") {
    std::string points, refs;
    // Each point ends in a comma because the mover object follows it, while the references get a
    // comma before all but the first because they close their own array. Two positions give `"P0",
    // "P1"`.
    for (size_t i = 0; i < xs.size(); ++i) {
      points += fmt::format(R"({{"name": "P{}", "position": [{}, 0, 0]}},)", i, xs[i]);
      refs += fmt::format(R"({}"P{}")", i ? ", " : "", i);
    }
    // `extra` is pasted straight after the path's closing bracket, so it must bring its own
    // leading comma. Doubled braces come out of the formatting as single ones.
    add_scene("route", fmt::format(R"({{"objects": [{} {{"name": "M", "components": [{{"type": "{}", "path": [{}]{}}}]}}]}})",
                                   points, type, refs, extra));
    start("route");
  }
  float x() { return object("M")->transform.position().x; }
};

TEST_F(PathMoversTest, ReachIsMeasuredBeforeTheMove) {
  // 0.3 m per frame is 18 m/s. Measuring the distance after the move would already find 0.4 m in
  // the second frame and advance one frame too early.
  one_mover("soldier_running", {1, 10}, fmt::format(R"(, "speed": {})", 0.3f / kFrame));
  auto& m = get<soldier_running>("M");
  std::vector<int> points;
  for (int i = 0; i < 4; ++i) {
    run_frames(1);
    points.push_back(m.currentPoint);
  }
  // Frames begin 1.0, 0.7 and 0.4 m away: the third ends 0.1 m short and advances.
  EXPECT_EQ(points, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_GT(x(), 1.0f) << "the fourth frame heads for the next way-point";
}

TEST_F(PathMoversTest, AWayPointWithinReachCountsAfterOneFrameOfMovement) {
  // A frame at 1 m/s covers about 0.017 m, so the mover is still far short of 0.3 when the index
  // goes up.
  one_mover("soldier_running", {0.3f, 5}, R"(, "speed": 1)");
  run_frames(1);
  EXPECT_EQ(get<soldier_running>("M").currentPoint, 1);
  EXPECT_LT(x(), 0.3f);
}

TEST_F(PathMoversTest, TwoPointLoopGoesBackAndForthFacingEachPoint) {
  one_mover("soldier_running", {2, -2}, R"(, "speed": 6)");
  float max_x = 0, min_x = 0;
  bool faced_back = false;
  // 120 frames are 2 s, or about 12 m at this speed: enough for the 2 m out and the 4 m back.
  for (int i = 0; i < 120; ++i) {
    run_frames(1);
    max_x = std::max(max_x, x());
    min_x = std::min(min_x, x());
    if (object("M")->transform.forward().x < -0.99f) faced_back = true;
  }
  // The bounds are 1.4 and not 2 because the mover turns round as soon as a point is within reach,
  // before standing on it.
  EXPECT_GT(max_x, 1.4f);
  EXPECT_LT(min_x, -1.4f);
  EXPECT_TRUE(faced_back);
}

TEST_F(PathMoversTest, CharWalkAlwaysWalksAtOneMetrePerSecond) {
  // The scene asks for a speed of 3, which must have no effect: 1 s of walking ends near 1 m, not
  // 3 m.
  one_mover("char_walk", {100}, R"(, "speed": 3)");
  run_for(1.0);
  EXPECT_NEAR(x(), 1.0f, 0.02f);
}

TEST_F(PathMoversTest, PathFollowersStopTogetherOnceTheMissionIsWon) {
  add_scene("followers", R"({"objects": [
    {"name": "P", "position": [100, 0, 0]},
    {"name": "A", "components": [{"type": "pathFollower", "path": ["P"]}]},
    {"name": "B", "position": [0, 0, 5], "components": [{"type": "pathFollower", "path": ["P"]}]},
    {"name": "Runner", "components": [{"type": "soldier_running", "path": ["P"], "speed": 2}]}
  ]})");
  start("followers");
  run_for(1.0);
  EXPECT_NEAR(object("A")->transform.position().x, 5.0f, 0.1f);
  float a = object("A")->transform.position().x;
  float runner = object("Runner")->transform.position().x;
  // Set by hand in place of winning a mission. In the next frame A still moves, and by the end of
  // that frame the shared speed is 0, which holds both followers.
  level_handeling::is_complete = true;
  run_frames(1);
  EXPECT_GT(object("A")->transform.position().x, a) << "the first follower still moves once";
  EXPECT_EQ(pathFollower::speed, 0);
  float after = object("A")->transform.position().x;
  run_for(0.5);
  EXPECT_EQ(object("A")->transform.position().x, after);
  // At 2 m/s the runner gains about 1 m in this half second, well over the margin of 0.5 m.
  EXPECT_GT(object("Runner")->transform.position().x, runner + 0.5f) << "looping soldiers keep moving";
}

TEST_F(PathMoversTest, ShorterTankRideEndsTheRideForEveryTank) {
  add_scene("ride", R"({"objects": [
    {"name": "Near", "position": [2, 0, 0]},
    {"name": "Far", "position": [50, 0, 0]},
    {"name": "TankCam", "components": [{"type": "Camera"}]},
    {"name": "Soldiers", "active": false},
    {"name": "HUD", "components": [{"type": "Canvas", "enabled": false}]},
    {"name": "T1", "components": [{"type": "TankMovement", "path": ["Near"], "speed": 4,
      "tankCam": "TankCam", "soldiers": "Soldiers", "canvas": "HUD"}]},
    {"name": "T2", "position": [0, 0, 3], "components": [{"type": "TankMovement", "path": ["Far"], "speed": 4,
      "tankCam": "TankCam", "soldiers": "Soldiers", "canvas": "HUD"}]}
  ]})");
  start("ride");
  run_frames(1);
  EXPECT_FALSE(TankMovement::is_stop);
  // T1 has 2 m to go at 4 m/s and arrives after about half a second; T2 would need over 12 s for
  // its 50 m, so only T1's arrival can end the ride here.
  run_for(1.0);
  EXPECT_TRUE(TankMovement::is_stop);
  EXPECT_FALSE(active("TankCam"));
  EXPECT_TRUE(active("Soldiers"));
  EXPECT_TRUE(get<fl::Canvas>("HUD").enabled());
  float t2 = object("T2")->transform.position().x;
  run_for(1.0);
  EXPECT_EQ(object("T2")->transform.position().x, t2) << "the other tank stops where it is";
}

TEST_F(PathMoversTest, StraightMoverNeverOvershootsAndFollowsItsTarget) {
  add_scene("straight", R"({"objects": [
    {"name": "Target", "position": [1, 0, 0]},
    {"name": "M", "components": [{"type": "move_towasdssss", "target": "Target"}]}
  ]})");
  start("straight");
  run_for(0.25);
  // The scene gives no speed, so this also fixes the default at about 2 m/s.
  EXPECT_NEAR(x(), 0.5f, 0.05f);
  run_for(1.0);
  // Exact equality is meant: the last step has to land on the target, not swing around it.
  EXPECT_EQ(x(), 1.0f);
  // The target moves after the mover has arrived, so a position remembered from the start would
  // leave the mover behind.
  object("Target")->transform.set_position({1, 0, 0.5f});
  run_for(0.5);
  EXPECT_EQ(object("M")->transform.position(), (fl::Vec3{1, 0, 0.5f}));
}

TEST_F(PathMoversTest, StraightMoverGoesAroundAWallOnTheLevelsNavigationMesh) {
  add_scene("walled", R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
    {"name": "Wall", "position": [0, 1.5, 5], "components": [{"type": "BoxCollider", "size": [8, 3, 0.5]}]},
    {"name": "Target", "position": [0, 0, 10]},
    {"name": "M", "components": [{"type": "move_towasdssss", "target": "Target", "speed": 4}]}
  ]})");
  start("walled");
  // The way round a wall end at x = 4 is about 12.8 m, or 3.2 s at 4 m/s, so 6 s leave room to
  // arrive.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    run_frames(1);
    fl::Vec3 at = object("M")->transform.position();
    // The box is the wall's own footprint, 8 m wide and 0.5 m thick around z = 5. A frame's step
    // is about 0.07 m, so the mover cannot cross the wall between two checks.
    ASSERT_FALSE(std::abs(at.x) < 4 && std::abs(at.z - 5) < 0.25f) << "through the wall at " << at.x << ", " << at.z;
  }
  EXPECT_EQ(object("M")->transform.position(), (fl::Vec3{0, 0, 10}));
}

}  // namespace
