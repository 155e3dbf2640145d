/*
 * Checks how soldiers move in a fight: stepping sideways between bursts, going behind a wall when
 * hurt or after some bursts, and taking turns when several face the player. The yard tests alert
 * one soldier and step frames until he reaches a state, with a time limit, then check his place
 * and his shot count. The player stays at the origin, so the soldier's own position gives both the
 * range and the direction to the player.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "support/app_test.h"

namespace fw {
namespace {

// The player at the origin; a soldier 12 m ahead in the open, with a wall 3 m to one side of him
// that hides whoever stands behind it, and the floor's edge 1 m to the other.
constexpr const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [19, 0, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 60], "center": [0, -0.5, 0]}]},
  {"name": "Wall", "position": [3, 1.5, 10], "components": [{"type": "BoxCollider", "size": [2, 3, 0.5]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [0, 0, 12], "rotation": [0, 180, 0]}
]})";

class EnemyTacticsTest : public fl::testing::AppTest {
 protected:
  void begin(int bursts_before_cover) {
    add_scene("Yard", kYard);
    start("Yard");
    run_frames(1);
    // Set on the running soldier in place of the template's value, and before the alert sets him
    // going.
    brain().bursts_before_cover = bursts_before_cover;
    // The point is at head height above the player, so he learns where to go without having to
    // notice the player first.
    brain().alert({0, 1.6f, 0});
  }
  EnemyBrain& brain() { return get<EnemyBrain>("Soldier"); }
  fl::Vec3 at() { return object("Soldier")->transform.position(); }
  // Runs until the soldier is in `state`, for at most `seconds`; whether he got there.
  bool run_until(EnemyBrain::State state, float seconds) {
    // Counts 60 frames to the second. The state is read before each frame, so a state already
    // reached costs no time, and the check after the loop covers the last frame.
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (brain().state() == state) return true;
      run_frames(1);
    }
    return brain().state() == state;
  }
};

TEST_F(EnemyTacticsTest, BetweenBurstsHeStepsSidewaysFacingThePlayerAndNeverOffTheGround) {
  begin(0);
  ASSERT_TRUE(run_until(EnemyBrain::State::Attack, 2));
  float lowest_x = at().x, highest_x = at().x;
  int shots = brain().shots_fired;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    run_frames(1);
    lowest_x = std::min(lowest_x, at().x);
    highest_x = std::max(highest_x, at().x);
    // The player is at the origin, so the negated position points at him; height is left out. A
    // dot product above 0.99 allows about 8 degrees of error.
    fl::Vec3 forward = object("Soldier")->transform.forward(), to_player = fl::Vec3{-at().x, 0, -at().z}.normalized();
    ASSERT_GT(fl::dot(forward, to_player), 0.99f) << "he keeps his aim on the player";
  }
  EXPECT_GT(brain().shots_fired, shots) << "he still fires";
  EXPECT_GT(highest_x - lowest_x, 0.5f) << "he strafes";
  // The floor is 40 m wide around x = 19, so it ends at x = -1.
  EXPECT_GT(lowest_x, -1.0f) << "he stepped off the ground's edge";
  EXPECT_NEAR(std::hypot(at().x, at().z), 12, 1.5f) << "sideways, not at the player";
}

TEST_F(EnemyTacticsTest, HurtHeTakesCoverBehindTheWallAndComesOutToFightAgain) {
  begin(0);
  ASSERT_TRUE(run_until(EnemyBrain::State::Attack, 2));
  Hit h;
  h.damage = 10;
  h.attacker_position = {0, 1.6f, 0};
  // The hit comes from the player's position, so the wall stands between that point and his cover.
  get<EnemyHealth>("Soldier").hit(h);
  // The change need not come at once: up to one fire interval and half a second is allowed.
  ASSERT_TRUE(run_until(EnemyBrain::State::Cover, brain().fire_interval + 0.5f));
  int shots = brain().shots_fired;
  run_for(2.5);  // walks there, then hides
  // The wall covers x from 2 to 4 and z from 9.75 to 10.25, so these two checks place him on its
  // far side as seen from the player.
  EXPECT_GT(at().x, 2) << "behind the wall, at " << at().x << ", " << at().z;
  EXPECT_GT(at().z, 10.25f) << "behind the wall, at " << at().x << ", " << at().z;
  ASSERT_TRUE(run_until(EnemyBrain::State::Attack, brain().cover_time + 4));
  // The count was taken when he entered cover, so any shot before he attacks again would show.
  EXPECT_EQ(brain().shots_fired, shots) << "no shots from cover";
}

TEST_F(EnemyTacticsTest, AfterHisBurstsInTheOpenHeSeeksCoverUnhurt) {
  begin(2);
  ASSERT_TRUE(run_until(EnemyBrain::State::Cover, brain().reaction_time + 2 * brain().fire_interval + 0.5f));
  // An exact count: he must finish the second burst and not begin a third.
  EXPECT_EQ(brain().shots_fired, 2 * brain().burst_rounds);
}

// Four soldiers in a row 10 m off, all seeing the player at once.
constexpr const char* kFiringLine = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "S1", "template": "templates/soldier.json", "position": [-3, 0, 10], "rotation": [0, 180, 0]},
  {"name": "S2", "template": "templates/soldier.json", "position": [-1, 0, 10], "rotation": [0, 180, 0]},
  {"name": "S3", "template": "templates/soldier.json", "position": [1, 0, 10], "rotation": [0, 180, 0]},
  {"name": "S4", "template": "templates/soldier.json", "position": [3, 0, 10], "rotation": [0, 180, 0]}
]})";

TEST_F(EnemyTacticsTest, ACrowdTakesTurnsToOpenFireAndEveryoneGetsHisTurn) {
  add_scene("Line", kFiringLine);
  start("Line");
  run_frames(1);
  auto soldiers = {"S1", "S2", "S3", "S4"};
  auto opened_fire = [&] {
    int n = 0;
    // The comparison counts as 0 or 1, so the sum is the number of soldiers who have fired at all.
    for (const char* s : soldiers) n += get<EnemyBrain>(s).shots_fired > 0;
    return n;
  };
  // Enough hit points for the player to outlast four soldiers; his death would spoil the count.
  get<PlayerController>("Player").set_hit_points(1e6f);
  const EnemyBrain& first = get<EnemyBrain>("S1");
  run_for(first.reaction_time + first.burst_rounds * first.burst_gap + 0.1);
  EXPECT_EQ(opened_fire(), 2) << "two open fire, the others wait their turn";
  // Two more intervals give the waiting soldiers time for their turn.
  run_for(2 * first.fire_interval);
  EXPECT_EQ(opened_fire(), 4);
}

}  // namespace
}  // namespace fw
