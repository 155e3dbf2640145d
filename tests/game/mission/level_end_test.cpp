/*
 * Checks the mission result screen by loading a small scene built from JSON and reading back its
 * texts, panels and stored preferences. Each test sets the static counters of level_handeling and
 * the preferences first, then starts the scene and runs a frame, because the screen works from
 * those values once it is loaded. The parameterised suites cover the pay, the unlocking of levels
 * and modes, and the scene each button leads to. Two single tests cover a failed mission and the
 * analytics event.
 */
#include "game/mission/level_end.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/widgets.h"
#include "framework/death_report.h"
#include "game/frontend/main_ui.h"
#include "game/mission/level_handling.h"
#include "game/state/keys.h"
#include "sdk/analytics/analytics.h"
#include "support/app_test.h"

namespace {

using lh = n_level_handeling::level_handeling;

// Complete and Fail both start inactive, so a panel found active was switched on by the screen
// itself. Coins stands outside both, which lets the balance be read after a success or a failure.
// The level_end fields find their objects by path, so renaming an object here means changing its
// path there and in the tests.
constexpr const char* kResultScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Complete", "active": false, "children": [
      {"name": "HeadShots", "components": [{"type": "Text"}]},
      {"name": "Soldiers", "components": [{"type": "Text"}]},
      {"name": "Bonus", "components": [{"type": "Text"}]},
      {"name": "Total", "components": [{"type": "Text"}]}]},
    {"name": "Fail", "active": false, "children": [{"name": "Reason", "components": [{"type": "Text"}]}]},
    {"name": "Coins", "components": [{"type": "Text"}]}]},
  {"name": "Result", "components": [{"type": "level_end",
    "level_complete": "Canvas/Complete", "level_fail": "Canvas/Fail", "total_cash": "Canvas/Coins",
    "t_head_shot": "Canvas/Complete/HeadShots", "t_soldiers": "Canvas/Complete/Soldiers",
    "t_levelScore": "Canvas/Complete/Bonus", "t_totalLevelScore": "Canvas/Complete/Total",
    "t_fail_reason": "Canvas/Fail/Reason"}]}
]})";

class LevelEndTest : public fl::testing::AppTest {
 protected:
  // The scenes a button can lead to hold no objects: the button tests look only at the name of the
  // active scene.
  void SetUp() override {
    add_scene("level_end", kResultScene);
    for (auto* s : {"main_menu", "Mode1", "Mode2"}) add_scene(s, R"({"objects": []})");
  }
  // Outcome, mode and level must be in place before start. The pay counters and the starting
  // balance are not touched here, so a test that depends on them sets them before this call.
  void show_result(bool complete, int mode = 1, int level = 1) {
    lh::is_complete = complete;
    prefs().set(keys::SelectMode, mode);
    prefs().set(keys::SelectLevel, level);
    start("level_end");
    run_frames(1);
  }
  level_end& result() { return get<level_end>("Result"); }
};

// The first four numbers go in; the lines and cash_after are what the screen must show and save.
struct RewardCase {
  int head_shots, soldiers, bonus, cash_before;
  std::string head_line, soldier_line, bonus_line, total_line;
  int cash_after;
};
class Reward : public LevelEndTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Reward, SuccessItemisesThePayAndAddsItToTheBalance) {
  const RewardCase& c = GetParam();
  lh::i_tot_headShot = c.head_shots;
  lh::i_TotalLevelSoldires = c.soldiers;
  lh::i_score = c.bonus;
  prefs().set(keys::TotalCash, c.cash_before);
  show_result(true);
  EXPECT_TRUE(active("Canvas/Complete"));
  EXPECT_FALSE(active("Canvas/Fail"));
  EXPECT_EQ(text("Canvas/Complete/HeadShots"), c.head_line);
  EXPECT_EQ(text("Canvas/Complete/Soldiers"), c.soldier_line);
  EXPECT_EQ(text("Canvas/Complete/Bonus"), c.bonus_line);
  EXPECT_EQ(text("Canvas/Complete/Total"), c.total_line);
  EXPECT_EQ(text("Canvas/Coins"), std::to_string(c.cash_after));
  EXPECT_EQ(prefs().get(keys::TotalCash), c.cash_after);
}
// In the first row 3 head shots at 20 make 60, 12 soldiers at 10 make 120, and the bonus of 100
// brings the total to 280. The last row earns 130 on top of 2147483600, which would pass the
// largest 32-bit int, so the balance must stop at 2147483647 while the total line still reads 130.
INSTANTIATE_TEST_SUITE_P(
    Result, Reward,
    ::testing::Values(RewardCase{3, 12, 100, 0, "3 \u00d7 20 = 60", "12 \u00d7 10 = 120", "100", "280", 280},
                      RewardCase{0, 5, 50, 1000, "0 \u00d7 20 = 0", "5 \u00d7 10 = 50", "50", "100", 1100},
                      RewardCase{2, 0, 300, 7, "2 \u00d7 20 = 40", "0 \u00d7 10 = 0", "300", "340", 347},
                      RewardCase{25, 40, 1500, 123456, "25 \u00d7 20 = 500", "40 \u00d7 10 = 400", "1500", "2400", 125856},
                      RewardCase{1, 1, 100, 2147483600, "1 \u00d7 20 = 20", "1 \u00d7 10 = 10", "100", "130", 2147483647}));

TEST_F(LevelEndTest, FailureShowsAndSavesTheUnchangedBalance) {
  // These counters would be worth 100 + 100 + 200 = 400 on a success, so a failure that paid out
  // would show 1040 instead of 640.
  lh::i_tot_headShot = 5;
  lh::i_TotalLevelSoldires = 10;
  lh::i_score = 200;
  prefs().set(keys::TotalCash, 640);
  // The stored record lies below the failed level 3, so recording that level by mistake would
  // change it.
  prefs().set(keys::HighestLevelM(1), 2);
  fw::DeathReport killed;
  killed.cause = fw::DeathReport::Cause::Shot;
  killed.side = fw::DeathReport::Side::Left;
  killed.distance = 32;
  killed.by_soldier = true;
  // Recorded before the scene starts, since the reason line is made from this report.
  fw::record_death(killed);
  show_result(false, 1, 3);
  EXPECT_FALSE(active("Canvas/Complete"));
  EXPECT_TRUE(active("Canvas/Fail"));
  EXPECT_EQ(text("Canvas/Fail/Reason"), "Shot from your left at 32 m by a soldier you had not seen");
  EXPECT_EQ(text("Canvas/Coins"), "640");
  EXPECT_EQ(prefs().get(keys::TotalCash), 640);
  EXPECT_EQ(prefs().get(keys::HighestLevelM(1)), 2) << "a failed level records nothing";
  EXPECT_FALSE(prefs().has(keys::Mode2_Open));
}

// Starts its own scene, a copy of the result scene with an AdsManager added, so it sets the
// outcome and level itself instead of calling show_result.
TEST_F(LevelEndTest, SuccessSendsTheLevelCompletedEventWhenTheAdsServiceRuns) {
  auto scene = nlohmann::json::parse(kResultScene);
  scene["objects"].push_back(nlohmann::json::parse(R"({"name": "Ads", "components": [{"type": "AdsManager"}]})"));
  add_scene("level_end_with_ads", scene.dump());
  lh::is_complete = true;
  prefs().set(keys::SelectLevel, 4);
  start("level_end_with_ads");
  run_frames(1);
  const auto& events = fl::sdk::analytics_events();
  // Must stop the test here when it fails: back() on an empty list is undefined.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "Level 4 Completed");
}

// The two written flags say whether the key exists at all afterwards, not what it holds. PrintTo
// makes GoogleTest print the case's name.
struct UnlockCase {
  std::string name;
  int mode, level, highest_before, highest_after;
  bool mode2_written, mode3_written;
  friend void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }
};
class Unlock : public LevelEndTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, RecordsTheHighestLevelAndOpensTheNextModeAfterLevelFive) {
  const UnlockCase& c = GetParam();
  // Mode 4 has no record to seed or compare, so the highest values in its row go unused.
  if (c.mode >= 1 && c.mode <= 3) prefs().set(keys::HighestLevelM(c.mode), c.highest_before);
  show_result(true, c.mode, c.level);
  if (c.mode >= 1 && c.mode <= 3) {
    EXPECT_EQ(prefs().get(keys::HighestLevelM(c.mode)), c.highest_after);
  }
  EXPECT_EQ(prefs().has(keys::Mode2_Open), c.mode2_written);
  EXPECT_EQ(prefs().has(keys::Mode3_Open), c.mode3_written);
  if (c.mode2_written) {
    EXPECT_EQ(prefs().get(keys::Mode2_Open), 1);
  }
  if (c.mode3_written) {
    EXPECT_EQ(prefs().get(keys::Mode3_Open), 1);
  }
  // A record must appear under the played mode only; for mode 4 this checks all three.
  for (int other = 1; other <= 3; ++other) {
    if (other != c.mode) {
      EXPECT_FALSE(prefs().has(keys::HighestLevelM(other)));
    }
  }
}
// Level 5 played again with a record of 7 keeps the 7 but still writes Mode2_Open, so opening a
// mode depends on the level played and not on a new record. Level 8 after a record of 2 moves it
// to 8 yet opens nothing, and level 10 leaves a record of 9 alone.
INSTANTIATE_TEST_SUITE_P(Result, Unlock,
                         ::testing::Values(UnlockCase{"FirstLevelOfMode1", 1, 1, 0, 1, false, false},
                                           UnlockCase{"Mode1Level5OpensMode2", 1, 5, 4, 5, true, false},
                                           UnlockCase{"Mode1Level5AgainStillWritesMode2", 1, 5, 7, 7, true, false},
                                           UnlockCase{"LowerLevelLeavesTheRecord", 2, 3, 6, 6, false, false},
                                           UnlockCase{"SameLevelLeavesTheRecord", 2, 4, 4, 4, false, false},
                                           UnlockCase{"Mode2Level5OpensMode3", 2, 5, 0, 5, false, true},
                                           UnlockCase{"Level10IsNeverRecorded", 2, 10, 9, 9, false, false},
                                           UnlockCase{"Mode3Level5OpensNothing", 3, 5, 2, 5, false, false},
                                           UnlockCase{"SkippedLevelsStillRecord", 1, 8, 2, 8, false, false},
                                           UnlockCase{"UnknownModeUnlocksNothing", 4, 5, 0, 0, false, false}),
                         [](const auto& info) { return info.param.name; });

// The button text is the method name handed to call on the level_end component.
struct ButtonCase {
  std::string name;
  int mode;
  std::string button;  // next, retry, menu
  std::string next_scene;
  bool from_next;
  friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
};
class ResultButton : public LevelEndTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ResultButton, LeavesForTheRightScene) {
  const ButtonCase& c = GetParam();
  show_result(false, c.mode, 3);
  result().call(c.button);
  // Gives the scene change a frame to happen before the active scene is read.
  run_frames(1);
  EXPECT_EQ(app->scenes().active_scene_name(), c.next_scene);
  EXPECT_EQ(main_UI::isFromNext, c.from_next);
  EXPECT_EQ(prefs().get(keys::SelectLevel), 3) << "the saved level never moves";
}
// Retry goes back to the scene of the selected mode. For mode 3, which SetUp gives no scene, the
// result screen must stay active. Only next may leave isFromNext set, though menu leads to the
// same main_menu.
INSTANTIATE_TEST_SUITE_P(Result, ResultButton,
                         ::testing::Values(ButtonCase{"NextOpensTheLevelList", 1, "next", "main_menu", true},
                                           ButtonCase{"RetryMode1", 1, "retry", "Mode1", false},
                                           ButtonCase{"RetryMode2", 2, "retry", "Mode2", false},
                                           ButtonCase{"RetryMode3StaysPut", 3, "retry", "level_end", false},
                                           ButtonCase{"Menu", 2, "menu", "main_menu", false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
