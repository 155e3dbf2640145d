/*
 * Exercises the level_handeling component on the "Setup" object: how it starts a mission from the
 * saved SelectLevel, and its own health-box, control and typewriter methods. Each test builds a
 * scene from a list of Level entries with start_mission, lets frames or seconds pass so that the
 * components act, then reads active flags, labels, saved values and the clock. The mission flags
 * are static members, so a value left by one mission is still there when the next scene loads,
 * until that mission resets it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/player_controller.h"
#include "game/mission/play_ui.h"
#include "mission_fixture.h"

namespace mission_test {
namespace {

TEST_F(MissionTest, ChosenLevelLayoutIsOnAtOnceAndItsContentOnlyAfterOk) {
  start_mission({{}, {}}, 2);
  EXPECT_TRUE(object("Map")->active_self());
  EXPECT_FALSE(object("Level1")->active_self());
  EXPECT_TRUE(object("Level2")->active_self());
  EXPECT_FALSE(object("Data1")->active_self());
  EXPECT_FALSE(object("Data2")->active_self());
  run_frames(30);
  EXPECT_FALSE(object("Data2")->active_self()) << "content waits for the instructions";

  playUI::Instance->press_ok();
  // press_ok does not switch the content on itself; the level setup does so in a later frame.
  EXPECT_FALSE(object("Data2")->active_self());
  run_frames(1);
  EXPECT_TRUE(object("Data2")->active_self());
  EXPECT_FALSE(object("Data1")->active_self());
}

TEST_F(MissionTest, ASecondMissionStartsWithItsFlagsClearedWhateverTheFirstLeft) {
  start_mission({{}, {}});
  run_frames(1);
  playUI::Instance->press_ok();
  // Statics outlive the scene, so these values would leak into the next mission if its start did
  // not clear them.
  lh::is_complete = true;
  lh::is_bomb_placed = true;
  lh::i_tot_headShot = 4;
  app->scenes().load("Mode1");
  run_frames(1);
  EXPECT_FALSE(lh::is_complete);
  EXPECT_FALSE(lh::is_bomb_placed);
  EXPECT_EQ(lh::i_tot_headShot, 0);
  EXPECT_FALSE(lh::is_time);
  run_frames(5);
  EXPECT_FALSE(object("Data1")->active_self()) << "the content of the retried level waits for OK again";
}

class SavedLevelOutOfRange : public MissionTest, public ::testing::WithParamInterface<int> {};

TEST_P(SavedLevelOutOfRange, LogsAndGoesBackToTheMainMenu) {
  start_mission({{}, {}}, GetParam());
  run_frames(2);
  EXPECT_EQ(app->scenes().active_scene_name(), "main_menu");
  EXPECT_TRUE(fl::log().contains("level_handeling: saved SelectLevel " + std::to_string(GetParam()) +
                                 " is not a level of this scene (1..2), back to main_menu"));
  EXPECT_TRUE(app->errors().empty());
}
// The scene has two levels, so 0 and -1 lie below the valid range, 3 is the first value above it
// and 11 is well beyond.
INSTANTIATE_TEST_SUITE_P(Setup, SavedLevelOutOfRange, ::testing::Values(0, -1, 3, 11));

struct HealthCase {
  int boxes_before;
  int boxes_after;
  std::string shown;  // health-box label afterwards ("" when untouched)
  bool pop_up;
  float speed;
};
class SetupHealthBox : public MissionTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(SetupHealthBox, SpendsABoxOrStopsTheGameWithThePopUp) {
  const HealthCase& c = GetParam();
  prefs().set(keys::TotalHealthBox, c.boxes_before);
  start_mission({{}});
  run_frames(1);
  get<fl::Image>("Canvas/health_slider").set_fill_amount(0.3f);
  // Emptied so that a label that is still "" afterwards shows that add_health did not write to it.
  get<fl::Text>("Canvas/HealthBoxes").text = "";
  // A wounded player is needed, since a box is not spent at full health.
  get<fw::PlayerController>("Player").hit_points = 40;
  get<lh>("Setup").add_health();
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), c.boxes_after);
  EXPECT_EQ(text("Canvas/HealthBoxes"), c.shown);
  EXPECT_EQ(active("Canvas/HealthPopUp"), c.pop_up);
  EXPECT_EQ(app->clock().game_speed(), c.speed);
  EXPECT_FLOAT_EQ(get<fl::Image>("Canvas/health_slider").fill_amount(), c.pop_up ? 0.3f : 1.0f);

  // Switched on by hand, so back_from_health has to hide both pop-ups even in the cases where none
  // was opened.
  object("Canvas/FullHealthPopUp")->set_active(true);
  get<lh>("Setup").back_from_health();
  EXPECT_EQ(app->clock().game_speed(), 1);
  EXPECT_FALSE(active("Canvas/HealthPopUp"));
  EXPECT_FALSE(active("Canvas/FullHealthPopUp"));
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), c.boxes_after);
}
// With 3 boxes one is spent and the label reads 2; the last box can be spent too, leaving 0; with
// none the pop-up opens and the speed drops to 0.
INSTANTIATE_TEST_SUITE_P(Setup, SetupHealthBox,
                         ::testing::Values(HealthCase{3, 2, "2", false, 1}, HealthCase{1, 0, "0", false, 1},
                                           HealthCase{0, 0, "", true, 0}));

TEST_F(MissionTest, ControlsSwitchOffTogether) {
  start_mission({{}});
  get<lh>("Setup").btn_disable();
  for (auto* c : {"Canvas/Joystick", "Canvas/Jump", "Canvas/GunChange", "Canvas/Run"}) EXPECT_FALSE(active(c)) << c;
}

TEST_F(MissionTest, SetupTypewriterShowsOkTwoSecondsAfterTheLastCharacter) {
  start_mission({{.text = "Go"}});
  run_frames(1);
  auto& setup = get<lh>("Setup");
  setup.str = "Abc";
  setup.showString();
  run_for(0.25);
  EXPECT_EQ(text("Canvas/InstructionPanel/instruction_text"), "Abc");
  // The level's own short briefing types into the same panel, so OK is switched off here to make
  // sure that only the setup's typewriter can bring it back.
  object("Canvas/InstructionPanel/OK")->set_active(false);
  run_for(1.9);
  EXPECT_FALSE(active("Canvas/InstructionPanel/OK"));
  // The waits add up to 2.15 s and then 2.35 s after showString, and OK has to appear between the
  // two.
  run_for(0.2);
  EXPECT_TRUE(active("Canvas/InstructionPanel/OK"));
}

}  // namespace
}  // namespace mission_test
