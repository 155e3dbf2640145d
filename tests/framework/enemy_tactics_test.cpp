// How soldiers fight: stepping aside, cover and peeking, going round a player who holds a spot,
// taking turns, and never a shot through a wall.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "framework/cover_search.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "soldier_test.h"

namespace fw {
namespace {

using State = EnemyBrain::State;

// The player at the origin; a soldier 12 m ahead in the open, with a wall 3 m to one side of him
// that hides whoever stands behind it, and the floor's edge 1 m to the other.
constexpr const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [19, 0, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 60], "center": [0, -0.5, 0]}]},
  {"name": "Wall", "position": [3, 1.5, 10], "components": [{"type": "BoxCollider", "size": [2, 3, 0.5]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [0, 0, 12], "rotation": [0, 180, 0]}
]})";

// Puts soldiers and a player into a small scene and judges the outcome by where the soldiers
// stand, their state and their shot count. Each test calls begin() first, because the other
// helpers read the objects it loads. threat() is worked out afresh on each call and handed to
// hides(), the tests' measure of being behind cover. Several deadlines are built from the brain's
// own timings, so retuning those moves the limits too.
class EnemyTacticsTest : public testing::SoldierTest {
 protected:
  // The count is written after the scene has loaded, since the brains exist only then, and it
  // replaces whatever the template or the scene gave them. Only the test of cover after a number
  // of bursts passes something other than 0.
  void begin(const char* scene = kYard, int bursts_before_cover = 0) {
    SoldierTest::begin(scene);
    for (auto& root : app->scenes().roots())
      for (auto* brain : root->get_components_in_children<EnemyBrain>()) brain->bursts_before_cover = bursts_before_cover;
  }
  Threat threat() { return {player().eye_position(), player().transform().position() + fl::Vec3{0, 1.08f, 0}}; }
  // A round from the player's gun past the soldier at `metres` to his side.
  void shoot_past(const char* name, float metres) {
    // The offset runs along the world's x axis, which is sideways only while the soldier stands
    // roughly along z from the player. In the yard, 1.5 m aims at x = 1.5, z = 12; that line
    // crosses z = 10 at x = 1.25 and so clears the wall, which begins at x = 2.
    fl::Vec3 target = at(name) + fl::Vec3{metres, 1.2f, 0};
    player().look_at(target);
    // The target was taken before this wait, so a soldier who strafes meanwhile is missed by a
    // little more or less than `metres`.
    run_for(0.3);
    ASSERT_TRUE(get<WeaponList>("Player/Camera/Weapons").current_weapon()->fire());
  }
};

// The player stays at the origin throughout, so the soldier's own position gives both his distance
// and the direction he should face.
TEST_F(EnemyTacticsTest, BetweenBurstsHeStepsSidewaysFacingThePlayerAndNeverOffTheGround) {
  begin();
  ASSERT_TRUE(run_until(State::Engage, 2));
  float lowest_x = at().x, highest_x = at().x;
  // Counted from here so that only shots fired while he is being watched prove that he still
  // fires.
  int shots = brain().shots_fired;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    run_frames(1);
    lowest_x = std::min(lowest_x, at().x);
    highest_x = std::max(highest_x, at().x);
    // Height is dropped from the direction to the player. The 0.99 below is a cosine and allows
    // about 8 degrees of error, checked on each frame rather than once at the end.
    fl::Vec3 forward = object("Soldier")->transform.forward(), to_player = fl::Vec3{-at().x, 0, -at().z}.normalized();
    ASSERT_GT(fl::dot(forward, to_player), 0.99f) << "he keeps his aim on the player";
  }
  EXPECT_GT(brain().shots_fired, shots) << "he still fires";
  EXPECT_GT(highest_x - lowest_x, 0.5f) << "he strafes";
  // The floor is 40 m wide and centred on x = 19, so its edge lies at 19 - 20 = -1.
  EXPECT_GT(lowest_x, -1.0f) << "he stepped off the ground's edge";
  EXPECT_NEAR(std::hypot(at().x, at().z), 12, 1.5f) << "sideways, not at the player";
}

TEST_F(EnemyTacticsTest, UnderFireFromTheFrontHeRunsToCoverThatHidesHimThenShootsFromBesideIt) {
  begin();
  ASSERT_TRUE(run_until(State::Engage, 2));
  shoot_past("Soldier", 1.5f);
  ASSERT_TRUE(run_until(State::Cover, 1));
  ASSERT_TRUE(run_until([&] { return hides(at(), brain().eye_height, threat()); }, 4)) << "never got behind the wall";
  // The wall is 0.5 m thick and centred on z = 10, so its far face is at 10.25.
  EXPECT_GT(at().z, 10.25f) << "behind the wall, at " << at().x << ", " << at().z;
  // Taken on the first frame that finds him hidden, when he may still be moving; the distances
  // below therefore leave some slack.
  fl::Vec3 hidden = at();
  int shots = brain().shots_fired;
  // The wait ends on the frame that sees the count rise, so the checks after it look at him where
  // he fired from. The deadline leaves room for cover_time spent behind the wall first.
  ASSERT_TRUE(run_until([&] { return brain().shots_fired > shots; }, brain().cover_time + 4)) << "never peeked out";
  EXPECT_EQ(brain().state(), State::Cover);
  EXPECT_FALSE(hides(at(), brain().eye_height, threat())) << "shot from where he is hidden";
  EXPECT_LT(fl::distance(at(), hidden), 1.5f) << "a step aside, not out in the open";
  EXPECT_TRUE(run_until([&] { return fl::distance(at(), hidden) < 0.4f; }, 6)) << "never went back behind the wall";
}

// Nothing is fired at him here, so the number of bursts is what sends him off. The exact count
// below also rules out a third burst on the way.
TEST_F(EnemyTacticsTest, AfterHisBurstsInTheOpenHeSeeksCoverUnhurt) {
  begin(kYard, 2);
  ASSERT_TRUE(run_until(State::Cover, brain().reaction_time + 2 * brain().fire_interval + 0.5f));
  EXPECT_EQ(brain().shots_fired, 2 * brain().burst_rounds);
}

TEST_F(EnemyTacticsTest, AnEmptyMagazineIsReloadedBehindCover) {
  std::string one_burst = kYard;
  // The last "0]}" in the scene text ends the soldier's rotation and closes his object. The
  // override is spliced in there, and its fourth closing brace closes the object again. An object
  // added after the soldier, or another field after his rotation, would put the override in the
  // wrong place.
  one_burst.replace(one_burst.rfind("0]}"), 3, R"(0], "override": {".": {"EnemyBrain": {"magazine": 2}}}})");
  begin(one_burst.c_str());
  ASSERT_TRUE(run_until([&] { return brain().shots_fired == 2; }, 3));
  ASSERT_TRUE(run_until(State::Cover, 1));
  // The Cover state begins before he is hidden, so he gets time to reach the wall before his place
  // is checked.
  run_for(2.5);
  EXPECT_TRUE(hides(at(), brain().eye_height, threat()));
  EXPECT_EQ(brain().shots_fired, 2) << "no shot before the reload";
  EXPECT_TRUE(run_until([&] { return brain().shots_fired > 2; }, brain().reload_time + 4)) << "never fired again";
}

TEST_F(EnemyTacticsTest, BadlyHurtHeFallsBackToCoverFartherOff) {
  begin();
  ASSERT_TRUE(run_until(State::Engage, 2));
  // With the player at the origin this is his distance over the ground, taken before the hit so
  // that the retreat can be measured against it.
  float before = std::hypot(at().x, at().z);
  Hit h;
  h.damage = 75;
  h.attacker_position = player().eye_position();
  get<EnemyHealth>("Soldier").hit(h);
  ASSERT_TRUE(run_until(State::Retreat, 2));
  run_for(4);
  EXPECT_GT(std::hypot(at().x, at().z), before + 0.5f);
  EXPECT_TRUE(hides(at(), brain().eye_height, threat()));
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

// The four share one template and stand in plain view, so only taking turns can keep two of them
// from firing in the first burst's time.
TEST_F(EnemyTacticsTest, ACrowdTakesTurnsToOpenFireAndEveryoneGetsHisTurn) {
  begin(kFiringLine);
  auto soldiers = {"S1", "S2", "S3", "S4"};
  // Counts soldiers who have fired at least once, not rounds, so a second burst from the same man
  // adds nothing.
  auto opened_fire = [&] {
    int n = 0;
    for (const char* s : soldiers) n += get<EnemyBrain>(s).shots_fired > 0;
    return n;
  };
  // Any of the four would do, as their timings are the same. The first wait covers the reaction
  // and one whole burst, plus 0.2 s to spare.
  const EnemyBrain& first = get<EnemyBrain>("S1");
  run_for(first.reaction_time + first.burst_rounds * first.burst_gap + 0.2);
  EXPECT_EQ(opened_fire(), 2) << "two open fire, the others wait their turn";
  run_for(2 * first.fire_interval);
  EXPECT_EQ(opened_fire(), 4);
}

// The player holds the middle of a walled courtyard with a gate to the west and one to the south;
// two soldiers of one squad start north-west of it, out of sight.
constexpr const char* kCourtyard = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [80, 1, 80], "center": [0, -0.5, 0]}]},
  {"name": "North", "position": [0, 1.5, 6], "components": [{"type": "BoxCollider", "size": [12.4, 3, 0.4]}]},
  {"name": "East", "position": [6, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.4, 3, 12.4]}]},
  {"name": "WestA", "position": [-6, 1.5, 3.75], "components": [{"type": "BoxCollider", "size": [0.4, 3, 4.5]}]},
  {"name": "WestB", "position": [-6, 1.5, -3.75], "components": [{"type": "BoxCollider", "size": [0.4, 3, 4.5]}]},
  {"name": "SouthA", "position": [3.75, 1.5, -6], "components": [{"type": "BoxCollider", "size": [4.5, 3, 0.4]}]},
  {"name": "SouthB", "position": [-3.75, 1.5, -6], "components": [{"type": "BoxCollider", "size": [4.5, 3, 0.4]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Squad", "children": [
    {"name": "A", "template": "templates/soldier.json", "position": [-14, 0, 12], "rotation": [0, 135, 0]},
    {"name": "B", "template": "templates/soldier.json", "position": [-16, 0, 12], "rotation": [0, 135, 0]}
  ]}
]})";

// The west gate is the gap from z = -1.5 to 1.5, and the player looks out through it. Both
// soldiers are alerted by hand because the walls hide him from where they start.
TEST_F(EnemyTacticsTest, TwoSoldiersFacingAPlayerWhoHoldsASpotTakeDifferentRoutes) {
  begin(kCourtyard);
  player().look_at({-10, 1.6f, 0});
  const char* names[] = {"Squad/A", "Squad/B"};
  for (const char* s : names) brain(s).alert(player().eye_position());
  // Until the first of them has gone round: where each has been.
  bool south[2] = {false, false};
  // The index of the first soldier seen in Flank, or -1 while there is none; the ASSERT_GE below
  // stops the test before -1 can be used as an index.
  int flanker = -1;
  for (int frame = 0; frame < 40 * 60; ++frame) {
    run_frames(1);
    for (int i = 0; i < 2; ++i) {
      fl::Vec3 p = at(names[i]);
      south[i] |= p.z < -7;
      if (flanker < 0 && brain(names[i]).state() == State::Flank) flanker = i;
    }
    // Stopping once he leaves Flank keeps later wandering out of `south`, which stays set after a
    // single frame beyond the south wall.
    if (flanker >= 0 && brain(names[flanker]).state() != State::Flank) break;
  }
  ASSERT_GE(flanker, 0) << "nobody went round";
  EXPECT_TRUE(south[flanker]) << "the one who went round came by the south";
  EXPECT_FALSE(south[1 - flanker]) << "the other held the west";
  EXPECT_LT(at(names[1 - flanker]).x, -4) << "by the west gate";
}

// A soldier who knows where the player is but cannot move, with a wall between them.
constexpr const char* kWall = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
  {"name": "Wall", "position": [4, 1.5, 5], "components": [{"type": "BoxCollider", "size": [4, 3, 0.4]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [0, 0, 10], "rotation": [0, 180, 0],
   "override": {".": {"EnemyBrain": {"move_speed": 0, "spread": 0, "spread_per_metre": 0}}}}
]})";

// From the soldier at (0, 10) to the player's new place at (4, 3), the straight line crosses z = 5
// at x = 2.86, inside the wall's span of 2 to 6.
TEST_F(EnemyTacticsTest, NoShotGoesThroughAWall) {
  begin(kWall);
  player().set_hit_points(100);
  // A first shot shows that he can and does fire in this scene; without it, unchanged health would
  // prove nothing.
  ASSERT_TRUE(run_until([&] { return brain().shots_fired > 0; }, 3));
  // Mid-burst the player steps behind the wall: the rest of the burst finds the wall.
  player().teleport({4, 0, 3});
  // Read after the move, so a round that hit him in the open does not count.
  float health = player().hit_points;
  brain().alert(player().eye_position());
  run_for(10);
  EXPECT_FLOAT_EQ(player().hit_points, health);
}

}  // namespace
}  // namespace fw
