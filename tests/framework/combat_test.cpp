/*
 * Plays out a fight between the player and one soldier on the range, and checks what each shot,
 * hit, reload and step leaves behind. A test usually turns the player with aim_at, then calls
 * shoot, and the round's ray finds a body part, which passes the hit on to the soldier's health
 * and so to his brain. Other tests hand a Hit straight to the health or the part, to check the
 * reaction without aiming. Hit points, ammunition and sight range are set directly on the
 * components to bring about the case wanted.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/body_part.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/health_readout.h"
#include "framework/minimap.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "range_scene.h"
#include "support/app_test.h"

namespace fw {
namespace {

// On the range (see range_scene.h).
class CombatTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("Range", testing::kRangeScene);
    start("Range");
    run_frames(1);
  }
  PlayerController& player() { return get<PlayerController>("Player"); }
  EnemyHealth& soldier() { return get<EnemyHealth>("Soldier"); }
  // Looked up afresh on each call, so it follows a change of slot; a reference kept by a test does
  // not.
  Weapon& gun() { return *get<WeaponList>("Player/Camera/Weapons").current_weapon(); }
  void aim_at(const std::string& path) { player().look_at(object(path)->transform.position()); }
  // The wait comes before the shot, so game time passes between aiming and firing. A failed
  // assertion here leaves only this helper: the test that called it carries on.
  void shoot() {
    run_for(0.3);  // past the fire rate
    ASSERT_TRUE(gun().fire());
  }
};

struct PartCase {
  const char* part;
  float hit_points_after;
};

class BodyPartHitTest : public CombatTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(BodyPartHitTest, TheRayFindsThePartAndItsMultiplier) {
  aim_at(std::string("Soldier/") + GetParam().part);
  shoot();
  EXPECT_FLOAT_EQ(soldier().hit_points, GetParam().hit_points_after);
  EXPECT_EQ(gun().rounds_in_clip, 9);
}

// A round takes 25 from the soldier's 100, three times that in the head: 25 are left after a head
// shot and 75 after one in the body.
INSTANTIATE_TEST_SUITE_P(Parts, BodyPartHitTest,
                         ::testing::Values(PartCase{"Head", 100 - 25 * 3}, PartCase{"Body", 100 - 25}));

struct HeadShotCase {
  float distance;
  bool counted;
};

class HeadShotTest : public CombatTest, public ::testing::WithParamInterface<HeadShotCase> {};

TEST_P(HeadShotTest, AKillingHeadShotCountsOnlyFromCloserThanFifteenUnits) {
  object("Soldier")->transform.set_position({0, 0, GetParam().distance});
  // A head shot takes 75, so the soldier has to start below that to be killed by one round; from
  // 100 he would live with 25.
  soldier().hit_points = 50;
  aim_at("Soldier/Head");
  shoot();
  EXPECT_TRUE(soldier().dead());
  EXPECT_EQ(get<BodyPart>("Soldier/Head").head_shot_counted, GetParam().counted);
}

// Distances from the part to the camera, which is the attacker position.
INSTANTIATE_TEST_SUITE_P(Ranges, HeadShotTest,
                         ::testing::Values(HeadShotCase{13.9f, true}, HeadShotCase{15.1f, false}));

TEST_F(CombatTest, ADeadSoldiersHeadStillCountsAHeadShotButHisBodyNever) {
  // Low enough for a single body round of 25 to kill.
  soldier().hit_points = 10;
  soldier().fall_time = 100;  // keeps the head where it was aimed at
  aim_at("Soldier/Body");
  shoot();
  EXPECT_TRUE(soldier().dead());
  EXPECT_FALSE(get<BodyPart>("Soldier/Body").head_shot_counted);
  aim_at("Soldier/Head");
  shoot();  // the dead soldier's head still counts, once
  EXPECT_TRUE(get<BodyPart>("Soldier/Head").head_shot_counted);
  EXPECT_LE(soldier().hit_points, 0);
}

TEST_F(CombatTest, ADeadSoldierIgnoresHitsAndHisBodyFallsAndStays) {
  Hit h;
  h.damage = 150;
  soldier().hit(h);
  EXPECT_TRUE(soldier().dead());
  // Hit points are not clamped at zero: 100 - 150 gives -50. The second hit would make it -200 if
  // the dead still took damage.
  EXPECT_FLOAT_EQ(soldier().hit_points, -50);
  soldier().hit(h);
  EXPECT_FLOAT_EQ(soldier().hit_points, -50);
  EXPECT_EQ(get<EnemyBrain>("Soldier").state(), EnemyBrain::State::Dead);
  run_for(2);
  EXPECT_NEAR(object("Soldier")->transform.up().y, 0.0f, 0.01f);  // lying down
  EXPECT_NE(object("Soldier/Head"), nullptr);
}

TEST_F(CombatTest, AnUnlinkedBodyPartLogsAndLosesTheHit) {
  auto& part = get<BodyPart>("Soldier/Body");
  // The part has only this link to find whose health to lower, so without it the hit is logged and
  // dropped.
  part.enemy = nullptr;
  Hit h;
  h.damage = 30;
  h.is_player = true;
  part.hit(h);
  EXPECT_FLOAT_EQ(soldier().hit_points, 100);
  EXPECT_TRUE(fl::log().contains(
      "error: body part \"Soldier/Body\" is not linked to an enemy with EnemyHealth; the hit is lost"));
}

TEST_F(CombatTest, AShotIntoAWallHitsNobodyBehindIt) {
  auto& wall = app->scenes().create_object("Wall");
  // Halfway between the player at the origin and the soldier 10 m off, so the ray meets the wall
  // first.
  wall.transform.set_position({0, 1, 5});
  wall.add_component<fl::BoxCollider>().size = {4, 4, 0.5f};
  aim_at("Soldier/Body");
  shoot();
  EXPECT_FLOAT_EQ(soldier().hit_points, 100);
}

TEST_F(CombatTest, WalkingForwardStopsAtAWall) {
  auto& wall = app->scenes().create_object("Wall");
  wall.transform.set_position({0, 1, 3});
  wall.add_component<fl::BoxCollider>().size = {4, 4, 0.5f};
  player().look_at({0, 1.6f, 10});
  app->input().set_key(fl::Key::W, true);
  run_for(0.5);
  EXPECT_NEAR(object("Player")->transform.position().z, 2.0f, 0.1f);  // 4 m/s
  run_for(2);
  // The wall's near face is at 3 - 0.25 = 2.75, and the player is held 0.4 short of it, at 2.35.
  // The check at 2.0 above is therefore made before he touches it.
  EXPECT_NEAR(object("Player")->transform.position().z, 3 - 0.25f - 0.4f, 0.1f);
  EXPECT_NEAR(object("Player")->transform.position().y, 0.0f, 0.01f);
}

TEST_F(CombatTest, ReloadNeedsASpareBulletAndAClipThatIsNotFull) {
  Weapon& w = gun();
  EXPECT_FALSE(w.reload());  // full clip
  shoot();
  EXPECT_TRUE(w.reload());
  EXPECT_FALSE(w.fire());  // busy reloading
  run_for(1.1);
  EXPECT_EQ(w.rounds_in_clip, 10);
  // Only the round that was missing is taken from the spare ammunition: 150 becomes 149 as the
  // clip goes from 9 to 10.
  EXPECT_EQ(w.spare_ammo, 149);
  w.spare_ammo = 0;
  // Leaves room in the clip, so the refusal that follows can only come from having no spare
  // rounds.
  shoot();
  EXPECT_FALSE(w.reload());
}

TEST_F(CombatTest, NothingFiresOrTurnsWhileThePauseHoldsTheGame) {
  aim_at("Soldier/Body");
  // Gets past the fire rate first, so that the refused shot is due to the pause and not to the gun
  // still being busy.
  run_for(0.3);
  app->clock().set_game_speed(0);
  EXPECT_FALSE(gun().fire());
  fl::Quat facing = object("Player")->transform.rotation();
  app->input().look_x = 30;
  run_frames(1);
  EXPECT_EQ(object("Player")->transform.rotation(), facing);
  EXPECT_FLOAT_EQ(soldier().hit_points, 100);
}

TEST_F(CombatTest, AnEmptyClipReloadsByItselfFromTheSpareAmmunition) {
  Weapon& w = gun();
  // The shot takes the last round, and with nobody calling reload the 4 spare ones go in: a clip
  // is filled as far as they reach, not only to its full 10.
  w.rounds_in_clip = 1;
  w.spare_ammo = 4;
  shoot();
  run_for(1.2);
  EXPECT_EQ(w.rounds_in_clip, 4);
  EXPECT_EQ(w.spare_ammo, 0);
}

TEST_F(CombatTest, SelectingASlotSwitchesOnlyItsWeaponOn) {
  auto& list = get<WeaponList>("Player/Camera/Weapons");
  EXPECT_EQ(list.current_slot(), 0);
  EXPECT_TRUE(active("Player/Camera/Weapons/Slot0"));
  EXPECT_FALSE(active("Player/Camera/Weapons/Slot1"));
  list.select_weapon(4);
  EXPECT_EQ(list.current_slot(), 4);
  EXPECT_FALSE(active("Player/Camera/Weapons/Slot0"));
  EXPECT_TRUE(active("Player/Camera/Weapons/Slot4"));
  // Slots count from 0, so with 14 of them the last is 13. A slot out of range is logged and
  // leaves the current one selected.
  list.select_weapon(14);
  EXPECT_EQ(list.current_slot(), 4);
  EXPECT_TRUE(fl::log().contains("error: weapon list \"Player/Camera/Weapons\" has no slot 14 (it has 14)"));
}

TEST_F(CombatTest, AnAlertedSoldierShootsThePlayerWhoHeCanSee) {
  auto& brain = get<EnemyBrain>("Soldier");
  brain.sight_range = 25;
  brain.spread = brain.spread_per_metre = 0;  // dead aim: how often he hits is the aim tests' business
  run_for(3.5);
  EXPECT_EQ(get<EnemyBrain>("Soldier").state(), EnemyBrain::State::Engage);
  EXPECT_LE(player().hit_points, 80);
  // The readout shows whole points, with the fraction cut off rather than rounded.
  EXPECT_EQ(get<HealthReadout>("Player").value(), static_cast<int>(player().hit_points));
}

TEST_F(CombatTest, ASoldierBehindAWallStaysIdleUntilHit) {
  auto& wall = app->scenes().create_object("Wall");
  wall.transform.set_position({0, 1, 5});
  wall.add_component<fl::BoxCollider>().size = {6, 4, 0.5f};
  // Far enough to reach the player, so it is the wall that keeps the soldier from seeing him.
  get<EnemyBrain>("Soldier").sight_range = 25;
  run_for(2);
  EXPECT_EQ(get<EnemyBrain>("Soldier").state(), EnemyBrain::State::Idle);
  EXPECT_FLOAT_EQ(player().hit_points, 100);
  Hit h;
  h.damage = 10;
  // Where the hit came from gives the soldier a place to look into: he walks towards the origin,
  // so his z falls, though he still cannot see the player.
  h.attacker_position = {0, 1.6f, 0};
  soldier().hit(h);
  EXPECT_EQ(get<EnemyBrain>("Soldier").state(), EnemyBrain::State::Investigate);
  float z = object("Soldier")->transform.position().z;
  run_for(0.5);
  EXPECT_LT(object("Soldier")->transform.position().z, z);
}

TEST_F(CombatTest, AClickShorterThanAFrameStillFires) {
  run_for(0.3);
  int rounds = gun().rounds_in_clip;
  // Down and up both arrive before the next frame, so the key is no longer held when the frame
  // runs; the shot has to come from the press itself.
  app->input().set_key(fl::Key::MouseLeft, true);
  app->input().set_key(fl::Key::MouseLeft, false);
  run_frames(1);
  EXPECT_EQ(gun().rounds_in_clip, rounds - 1);
}

TEST_F(CombatTest, TheMinimapShowsALivingSoldierAndNotADeadOne) {
  auto& map = app->scenes().create_object("Map").add_component<MapSystem>();
  // The blips are gathered as frames run, so one has to pass after the map is added, and again
  // after the soldier dies.
  run_frames(1);
  ASSERT_EQ(map.blips().size(), 1u);
  EXPECT_NEAR(map.blips()[0].offset.z, 10, 0.1);
  Hit h;
  h.damage = 1000;
  soldier().hit(h);
  run_frames(1);
  EXPECT_TRUE(map.blips().empty());
}

}  // namespace
}  // namespace fw
