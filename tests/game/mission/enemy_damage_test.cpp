/*
 * Fires hits at soldiers and at the player in a small mission and follows the consequences:
 * wounds, kill and head-shot counts, HUD text, and finally the change to the result scene. A hit
 * enters through a body part, lowers the soldier's health and, when it kills, updates the static
 * counters in lh. The last kill or the player's death starts a delay in game time before level_end
 * loads. start_fight has to run first in a test, because the helpers look up soldiers by their
 * path in the running scene.
 */
#include "game/mission/enemy_damage.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/player_controller.h"
#include "game/mission/mission_body_part.h"
#include "game/mission/mission_fader.h"
#include "game/mission/mission_health_readout.h"
#include "game/mission/play_ui.h"
#include "game/objects/soldier_running.h"
#include "mission_fixture.h"

namespace mission_test {
namespace {

class DamageTest : public MissionTest {
 protected:
  // One level with `soldiers` soldier objects in a single wave, confirmed and running.
  void start_fight(int soldiers, int drums = 0) {
    // The same number is the level total, the wave threshold and the size of the only wave, so all
    // soldiers are present from the start and no later wave interferes.
    start_mission({{.soldiers = soldiers,
                    .next_wave = {soldiers},
                    .drums = drums > 0,
                    .drum_count = drums,
                    .soldiers_per_wave = {soldiers}}});
    run_frames(1);
    playUI::Instance->press_ok();
    run_frames(2);
  }
  static std::string soldier_path(int i) { return "Data1/Wave0/Soldier" + std::to_string(i); }
  EnemyDamage& enemy(int i) { return get<EnemyDamage>(soldier_path(i)); }
  MissionBodyPart& head(int i) { return get<MissionBodyPart>(soldier_path(i) + "/Head"); }
  MissionBodyPart& body(int i) { return get<MissionBodyPart>(soldier_path(i) + "/Body"); }

  // A hit fired from `distance` units straight in front of the part.
  static fw::Hit shot(MissionBodyPart& part, float damage, float distance, bool is_player = true,
                      bool is_explosion = false) {
    fw::Hit h;
    h.damage = damage;
    // Range comes from the attacker's position alone: it is moved back along z by the distance,
    // and the direction points forward to the part. A shot is therefore built from where the part
    // stands at that moment.
    h.attacker_position = part.transform().position() + fl::Vec3{0, 0, -distance};
    h.attack_direction = {0, 0, 1};
    h.is_player = is_player;
    h.is_explosion = is_explosion;
    return h;
  }
  std::string scene() { return app->scenes().active_scene_name(); }
};

struct ShotCase {
  std::string name;
  bool at_head;
  float damage, distance;
  bool is_player, is_explosion;
  int kills, head_shots;
  friend void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }
};
class Shot : public DamageTest, public ::testing::WithParamInterface<ShotCase> {};

// Two soldiers are used so that one kill leaves the mission running. Soldiers start with 100
// health, and a player's hit on the head is multiplied: 40 kills while 20 only wounds. The same 40
// from an enemy does not kill, as it is not multiplied. kills and head_shots are separate results,
// since a head hit from too far away still kills.
TEST_P(Shot, CountsKillsAndHeadShotsByWhoFiredFromWhereAndHow) {
  const ShotCase& c = GetParam();
  start_fight(2);
  MissionBodyPart& part = c.at_head ? head(0) : body(0);
  part.hit(shot(part, c.damage, c.distance, c.is_player, c.is_explosion));
  EXPECT_EQ(lh::i_totSoldier, 2 - c.kills);
  EXPECT_EQ(lh::i_tot_headShot, c.head_shots);
  EXPECT_EQ(text("Canvas/t_soldierText"), std::to_string(2 - c.kills));
  // The log line is expected exactly when a head shot counts.
  EXPECT_EQ(fl::log().contains("HeadShoot 1"), c.head_shots == 1);
}
// The distance limit is exclusive: 14.9 counts as a head shot and 15 does not, although both kill.
INSTANTIATE_TEST_SUITE_P(
    Damage, Shot,
    ::testing::Values(ShotCase{"HeadFrom14Units", true, 40, 14, true, false, 1, 1},
                      ShotCase{"HeadFromJustUnder15", true, 40, 14.9f, true, false, 1, 1},
                      ShotCase{"HeadFrom15UnitsIsNoHeadShot", true, 40, 15, true, false, 1, 0},
                      ShotCase{"ExplosionKillsButNeverHeadShots", true, 500, 2, true, true, 1, 0},
                      ShotCase{"EnemyFireKillsButNeverHeadShots", true, 500, 2, false, false, 1, 0},
                      ShotCase{"BodyShotKillsWithoutHeadShot", false, 100, 2, true, false, 1, 0},
                      ShotCase{"WoundingHeadShotCountsNothing", true, 20, 2, true, false, 0, 0},
                      ShotCase{"EnemyHitOnTheHeadIsNotMultiplied", true, 40, 2, false, false, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(DamageTest, HealthBarFollowsEveryHitAndGoesWithTheKill) {
  start_fight(2);
  body(0).hit(shot(body(0), 30, 5));
  // 100 - 30 leaves 70, so the next hit of 80 is more than enough to kill.
  EXPECT_FLOAT_EQ(get<fl::Slider>(soldier_path(0) + "/HealthBar").value(), 70);
  EXPECT_TRUE(fl::log().contains("Damage"));
  body(0).hit(shot(body(0), 80, 5));
  // The bar is looked up after a frame has passed, so a removal carried out at the end of the
  // frame also counts.
  run_frames(1);
  EXPECT_EQ(object(soldier_path(0) + "/HealthBar"), nullptr);
  EXPECT_TRUE(lh::is_first_shoot);
  EXPECT_EQ(text("Canvas/t_soldierText"), "1");
  EXPECT_FALSE(lh::is_complete);
}

TEST_F(DamageTest, ARunningSoldierStopsWhereHeFalls) {
  start_fight(1);
  auto& runner =
      static_cast<soldier_running&>(object(soldier_path(0))->add_component(fl::ComponentType::of<soldier_running>()));
  // A speed other than zero makes sure that the 0 checked afterwards comes from the kill.
  runner.speed = 4;
  body(0).hit(shot(body(0), 500, 5));
  EXPECT_EQ(runner.speed, 0);
}

// The body hit kills and lowers the count from 2 to 1. A later head hit on the same soldier still
// raises the head-shot count from 0 to 1 but leaves the soldier count alone, and another one
// changes neither.
TEST_F(DamageTest, AHeadHitOnADeadSoldierCountsOnceAndKillsNobodyTwice) {
  start_fight(2);
  body(0).hit(shot(body(0), 500, 5));
  ASSERT_EQ(lh::i_totSoldier, 1);
  head(0).hit(shot(head(0), 10, 5));
  EXPECT_EQ(lh::i_totSoldier, 1) << "the hit on the dead soldier is ignored";
  EXPECT_EQ(lh::i_tot_headShot, 1);
  head(0).hit(shot(head(0), 10, 5));
  EXPECT_EQ(lh::i_tot_headShot, 1) << "a head counts once";
}

// Only running time counts towards the three seconds: 1.5 + 1.4 = 2.9 s is too early and another
// 0.2 s passes the limit. The ten paused seconds in between add nothing.
TEST_F(DamageTest, TheLastKillEndsTheMissionThreeSecondsOfGameTimeLater) {
  start_fight(2);
  body(0).hit(shot(body(0), 500, 5));
  head(1).hit(shot(head(1), 500, 5));
  // Success is recorded with the kill itself, well before the scene changes.
  EXPECT_TRUE(lh::is_complete);
  EXPECT_EQ(lh::i_tot_headShot, 1);
  run_for(1.5);
  playUI::Instance->pause();
  run_for(10);
  EXPECT_EQ(scene(), "Mode1") << "pause holds the delay";
  playUI::Instance->resume();
  run_for(1.4);
  EXPECT_EQ(scene(), "Mode1");
  run_for(0.2);
  EXPECT_EQ(scene(), "level_end");
  EXPECT_TRUE(lh::is_complete);
}

TEST_F(DamageTest, TheLastSoldierWithDrumsLeftDoesNotEndTheMission) {
  start_fight(1, 2);
  body(0).hit(shot(body(0), 500, 5));
  EXPECT_EQ(text("Canvas/t_soldierText"), "0");
  EXPECT_FALSE(lh::is_complete);
  // Five seconds is longer than the three-second delay, so a mission end started by mistake would
  // have shown by now.
  run_for(5);
  EXPECT_EQ(scene(), "Mode1");
}

TEST_F(DamageTest, WithoutTheSoldierCounterTheLastKillStillWins) {
  start_fight(1);
  // Winning must not depend on the counter's text object being active.
  object("Canvas/t_soldierText")->set_active(false);
  body(0).hit(shot(body(0), 500, 5));
  EXPECT_TRUE(lh::is_complete);
  run_for(3.1);
  EXPECT_EQ(scene(), "level_end");
}

// The count goes from 1 to 0 with the first kill and to -1 with the second. The text shows the
// negative number as it is, and the mission still ends.
TEST_F(DamageTest, KillsBeyondTheCountShowNegativeCounts) {
  start_fight(2);
  lh::i_totSoldier = 1;  // one more soldier in the scene than the level counts
  body(0).hit(shot(body(0), 500, 5));
  body(1).hit(shot(body(1), 500, 5));
  EXPECT_EQ(text("Canvas/t_soldierText"), "-1");
  run_for(3.1);
  EXPECT_EQ(scene(), "level_end");
}

TEST_F(DamageTest, ThePlayersDeathFadesForOnePointTwoSecondsOfGameTimeThenFails) {
  start_fight(2);
  auto& player = get<fw::PlayerController>("Player");
  // 150 is more than the player's 100 hit points, so a single hit is fatal.
  player.apply_damage(150, nullptr, false);
  EXPECT_TRUE(active("Canvas/Fade"));
  run_for(0.6);
  playUI::Instance->pause();
  run_for(10);
  EXPECT_EQ(scene(), "Mode1") << "pause holds the fade";
  // 0.6 s is half of the 1.2 s fade, hence an alpha near 0.5; the tolerance absorbs the frame
  // steps. After resuming, 1.1 s is still too early and 1.3 s is past the end.
  EXPECT_NEAR(get<fl::Image>("Canvas/Fade").color.a, 0.5f, 0.05f);
  playUI::Instance->resume();
  run_for(0.5);
  EXPECT_EQ(scene(), "Mode1");
  run_for(0.2);
  EXPECT_EQ(scene(), "level_end");
  EXPECT_FALSE(lh::is_complete);
}

TEST_F(DamageTest, TheFrameworksRestartAlsoEndsInTheResultScene) {
  start_fight(1);
  // Restarting from a pause shows that the fader sets the game speed back to 1 itself; otherwise
  // its own delay, counted in game time, would stand still.
  playUI::Instance->pause();
  get<MissionFader>("Fader").restart_level(1.2f);
  EXPECT_EQ(app->clock().game_speed(), 1) << "the restart runs the game again first";
  run_for(1.3);
  EXPECT_EQ(scene(), "level_end");
}

// The death fade of 1.2 s finishes before the three seconds of the kill are over, so the scene
// changes early. The success recorded by the kill must survive that.
TEST_F(DamageTest, DyingRightAfterTheLastKillStillEndsInSuccess) {
  start_fight(1);
  body(0).hit(shot(body(0), 500, 5));
  get<fw::PlayerController>("Player").apply_damage(150, nullptr, false);
  run_for(1.3);
  EXPECT_EQ(scene(), "level_end");
  EXPECT_TRUE(lh::is_complete);
}

struct ReadoutCase {
  std::string name;
  int value;
  bool show_negative;
  std::string text;
  float fill;  // bar afterwards; it starts at 0.42
  friend void PrintTo(const ReadoutCase& c, std::ostream* os) { *os << c.name; }
};
class Readout : public DamageTest, public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(Readout, ShowsTheHealthAndFillsTheBar) {
  const ReadoutCase& c = GetParam();
  start_fight(1);
  auto& readout = get<MissionHealthReadout>("Canvas/HealthText");
  readout.show_negative = c.show_negative;
  // 0.42 matches none of the other expected fills, so a bar left untouched can be told from one
  // set to 0. With -5 and show_negative off, the text reads 0 and the bar stays at 0.42; with it
  // on, the text reads -5 and the bar empties.
  get<fl::Image>("Canvas/health_slider").set_fill_amount(0.42f);
  readout.set_health(c.value);
  run_frames(1);
  EXPECT_EQ(text("Canvas/HealthText"), c.text);
  EXPECT_FLOAT_EQ(get<fl::Image>("Canvas/health_slider").fill_amount(), c.fill);
}
INSTANTIATE_TEST_SUITE_P(Hud, Readout,
                         ::testing::Values(ReadoutCase{"Wounded", 57, false, "57", 0.57f},
                                           ReadoutCase{"Zero", 0, false, "0", 0},
                                           ReadoutCase{"HiddenNegativeKeepsTheBar", -5, false, "0", 0.42f},
                                           ReadoutCase{"ShownNegativeEmptiesTheBar", -5, true, "-5", 0}),
                         [](const auto& info) { return info.param.name; });

// Damage of 60 leaves 40. The box restores 100 hit points and a full bar, but the text keeps 40
// until the next hit of 10 writes 90. One of the two stored boxes is used up.
TEST_F(DamageTest, AHealthBoxRestoresTheHitPointsAndTheBarAtOnceAndTheNumberWithTheNextHit) {
  prefs().set(keys::TotalHealthBox, 2);
  start_fight(1);
  auto& player = get<fw::PlayerController>("Player");
  player.apply_damage(60, nullptr, false);
  run_frames(1);
  EXPECT_EQ(text("Canvas/HealthText"), "40");
  playUI::Instance->add_health();
  run_frames(1);
  EXPECT_EQ(player.hit_points, 100);
  EXPECT_FLOAT_EQ(get<fl::Image>("Canvas/health_slider").fill_amount(), 1);
  EXPECT_EQ(text("Canvas/HealthText"), "40");
  player.apply_damage(10, nullptr, false);
  run_frames(1);
  EXPECT_EQ(text("Canvas/HealthText"), "90");
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 1);
}

}  // namespace
}  // namespace mission_test
