/*
 * Checks how a soldier's fire depends on his reaction time, his spread and the saved difficulty,
 * and what wakes him. Each test calls begin first, then usually wake_near, which lets the near
 * soldier see the player and leaves one number in charge of his spread. Waits and expected damage
 * are worked out from the brain's own fields, so they follow the template when it is tuned. Hits
 * are counted by the hit points the player loses.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/difficulty.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "support/app_test.h"

namespace fw {
namespace {

// The player at the origin facing +z; soldiers that cannot see (sight range 0) until alerted.
constexpr const char* kFireLane = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [200, 1, 200], "center": [0, -0.5, 0]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Near", "template": "templates/soldier.json", "position": [0, 0, 10], "rotation": [0, 180, 0],
   "override": {".": {"EnemyBrain": {"sight_range": 0, "move_speed": 0}}}},
  {"name": "Far", "template": "templates/soldier.json", "position": [60, 0, 40], "rotation": [0, 180, 0],
   "override": {".": {"EnemyBrain": {"sight_range": 0, "move_speed": 0}}}}
]})";

class EnemyAimTest : public fl::testing::AppTest {
 protected:
  void begin(int difficulty = -1) {
    // Saved before the scene starts, so that the soldiers begin under that level; the default of
    // -1 leaves the setting untouched.
    if (difficulty >= 0) prefs().set(DifficultyKey, difficulty);
    add_scene("Lane", kFireLane);
    start("Lane");
    run_frames(1);
  }
  EnemyBrain& near() { return get<EnemyBrain>("Near"); }
  PlayerController& player() { return get<PlayerController>("Player"); }
  // The near soldier sees and attacks the player from now on.
  void wake_near(float spread) {
    near().sight_range = 40;
    // With range and speed adding nothing, a spread of 0 makes every round go where he aims.
    near().spread = spread;
    near().spread_per_metre = 0;
    near().spread_per_speed = 0;
  }
};

TEST_F(EnemyAimTest, TheFirstShotWaitsForTheReactionTime) {
  begin();
  wake_near(0);
  // Stops 0.1 s short of the reaction time, and the next wait ends 0.1 s past it, so the first
  // shot must fall within that window.
  run_for(near().reaction_time - 0.1);
  EXPECT_FLOAT_EQ(player().hit_points, 100);
  run_for(0.2);
  EXPECT_LT(player().hit_points, 100);
}

TEST_F(EnemyAimTest, AimedShotsComeInBurstsAndAllHit) {
  begin();
  wake_near(0);
  near().fire_interval = 10;  // one burst only
  // Time for the reaction and the whole burst, with 0.1 s to spare; the long interval keeps a
  // second burst out of it.
  run_for(near().reaction_time + near().burst_rounds * near().burst_gap + 0.1);
  EXPECT_FLOAT_EQ(player().hit_points, 100 - near().burst_rounds * near().damage);
}

TEST_F(EnemyAimTest, WideShotsMissSometimes) {
  begin();
  wake_near(4);
  // A factor of 1 keeps the spread from narrowing as he holds his aim, so the late bursts are as
  // wide as the first.
  near().settled_spread = 1;
  run_for(near().reaction_time + 12 * near().fire_interval);
  float hits = (100 - player().hit_points) / near().damage;
  EXPECT_GT(hits, 0);
  EXPECT_LT(hits, 12 * near().burst_rounds);
}

TEST_F(EnemyAimTest, SpreadGrowsWithRangeAndThePlayersSpeedAndNarrowsWhileHeHoldsAim) {
  begin();
  near().sight_range = 40;
  run_frames(1);
  float first_sight = near().current_spread();
  run_for(near().settle_time);
  float held = near().current_spread();
  EXPECT_LT(held, first_sight);
  // The full settle time has passed, so the spread is down to the settled fraction of what it was
  // at first sight.
  EXPECT_NEAR(held / first_sight, near().settled_spread, 0.05);

  // Doubles the range from 10 m to 20 m.
  player().teleport({0, 0, -10});
  run_for(1);  // the jump there does not count as running
  float farther = near().current_spread();
  EXPECT_GT(farther, held);
  for (int i = 0; i < 30; ++i) {
    player().teleport(player().transform().position() + fl::Vec3{0.1f, 0, 0});  // 6 m/s sideways
    run_frames(1);
  }
  EXPECT_GT(near().current_spread(), farther);
}

TEST_F(EnemyAimTest, AShotAlertsTheSoldiersWithinHearingRangeOnly) {
  begin();
  run_for(0.5);
  // Neither soldier can see, so only the sound can wake them: Near stands 10 m away, Far about 72
  // m (60 across and 40 ahead).
  ASSERT_TRUE(get<WeaponList>("Player/Camera/Weapons").current_weapon()->fire());
  run_frames(1);
  EXPECT_EQ(near().state(), EnemyBrain::State::Alerted);
  EXPECT_EQ(get<EnemyBrain>("Far").state(), EnemyBrain::State::Idle);
}

// A saved level and the factors it should load; 1 leaves a value as the template has it.
struct DifficultyCase {
  int saved;
  float reaction, spread, damage, sight, patience;
  bool warning_burst;
  float wounding;
};
class DifficultyTest : public EnemyAimTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(DifficultyTest, TheSavedLevelScalesReactionSpreadAndDamage) {
  auto c = GetParam();
  begin(c.saved);
  Difficulty d = Difficulty::load(prefs());
  EXPECT_FLOAT_EQ(d.reaction, c.reaction);
  EXPECT_FLOAT_EQ(d.spread, c.spread);
  EXPECT_FLOAT_EQ(d.damage, c.damage);
  EXPECT_FLOAT_EQ(d.sight, c.sight);
  EXPECT_FLOAT_EQ(d.patience, c.patience);
  EXPECT_EQ(d.warning_burst, c.warning_burst);
  EXPECT_FLOAT_EQ(d.wounding, c.wounding);
  wake_near(0);
  near().fire_interval = 10;
  // The reaction time is scaled by the level, so the wait is too: at level 0 it is 1.6 times as
  // long before the burst.
  run_for(c.reaction * near().reaction_time + near().burst_rounds * near().burst_gap + 0.1);
  EXPECT_FLOAT_EQ(player().hit_points, 100 - near().burst_rounds * near().damage * c.damage);
  // And the player's own round in his body wounds him by the level.
  player().look_at(object("Near/Body")->transform.position());
  ASSERT_TRUE(get<WeaponList>("Player/Camera/Weapons").current_weapon()->fire());
  // A body round of 25 leaves 67.5 at level 0, where wounding is 1.3, and 82.5 at level 2, where
  // it is 0.7.
  EXPECT_FLOAT_EQ(get<EnemyHealth>("Near").hit_points, 100 - 25 * c.wounding);
}
INSTANTIATE_TEST_SUITE_P(Levels, DifficultyTest,
                         ::testing::Values(DifficultyCase{0, 1.6f, 1.5f, 0.6f, 0.85f, 1.6f, true, 1.3f},
                                           DifficultyCase{1, 1, 1, 1, 1, 1, true, 1},
                                           DifficultyCase{2, 0.5f, 0.62f, 1.8f, 1.15f, 0.6f, false, 0.7f}));

TEST_F(EnemyAimTest, ABadSavedDifficultyIsLoggedAndPlaysNormal) {
  begin();
  // The nearest values outside 0..2 on either side.
  for (int bad : {-1, 3}) {
    prefs().set(DifficultyKey, bad);
    EXPECT_EQ(Difficulty::load(prefs()).level, Difficulty::Normal);
    EXPECT_TRUE(fl::log().contains(fmt::format("setting fireline.difficulty = {} is out of range 0..2: using 1", bad)));
  }
  // Stored under the same name but as a float, so the value has the wrong type for the key; 1.5 is
  // not rounded to a level but replaced by the default.
  prefs().set_float(DifficultyKey.name, 1.5f);
  EXPECT_EQ(Difficulty::load(prefs()).level, Difficulty::Normal);
  EXPECT_TRUE(fl::log().contains("setting fireline.difficulty is not a whole number: using 1"));
}

}  // namespace
}  // namespace fw
