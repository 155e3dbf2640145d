/*
 * Covers the level list of the menu: which level buttons the stored record opens, how the two
 * pages turn, and what pressing a level starts. The record and the mode go into the preferences
 * before the menu starts, and the list is then read from the buttons and lock marks. A level press
 * saves the choice, reports an event and, after a wait of half a second, loads the scene of the
 * chosen mode; a mode without a scene leaves the player in the menu.
 */
#include "game/frontend/level_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/services/ads_manager.h"
#include "game/state/keys.h"
#include "sdk/analytics/analytics.h"
#include "menu_fixture.h"

namespace frontend_test {
namespace {

// Builds the button's path. Levels 1 to 5 are on the first page and 6 to 10 on the second, so
// level(6) ends in /Page2/level_6.
std::string level(int n) { return std::string(kLevels) + (n <= 5 ? "/Page1" : "/Page2") + "/level_" + std::to_string(n); }

// One stored record and the list it should produce.
struct RecordCase {
  int mode;
  int record;        // stored under the mode's HighestLevelM key
  int playable;      // listed levels (2, 3, ...) that are playable
  int locks_from;    // first level showing a lock mark; 11 for none
};

class LevelList : public MenuTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(LevelList, PlayableButtonsAndLockMarksFollowTheRecord) {
  const RecordCase& c = GetParam();
  prefs().set(keys::SelectMode, c.mode);
  prefs().set(keys::HighestLevelM(c.mode), c.record);
  start_menu();
  EXPECT_TRUE(interactable(level(1)));  // the first level is always playable
  for (int n = 2; n <= 10; ++n) {
    // Level 2 is the first one counted, hence n - 2. With a record of 4, levels 2 to 5 are
    // playable and level 6 is the first with a lock.
    EXPECT_EQ(interactable(level(n)), n - 2 < c.playable) << "level " << n;
    // This asks for the mark's own switch, because the list screen around it is not shown at this
    // point.
    EXPECT_EQ(object(level(n) + "/lock")->active_self(), n >= c.locks_from) << "level " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Records, LevelList,
                         ::testing::Values(RecordCase{1, 0, 0, 2}, RecordCase{2, 4, 4, 6}, RecordCase{1, 9, 9, 11},
                                           // A record beyond the list opens every listed level.
                                           RecordCase{2, 25, 9, 11},
                                           // Mode 3 keeps no level list: nothing listed is playable or locked.
                                           RecordCase{3, 5, 0, 11}));

TEST_F(MenuTest, ChoosingAModeRefreshesTheListForThatMode) {
  prefs().set(keys::HighestLevelM(1), 2);
  prefs().set(keys::HighestLevelM(2), 7);
  open_menu();
  press("Canvas/MainMenu/play");
  menu().mode_select(2);
  // Mode 2's record of 7 opens levels 2 to 8. Mode 1's record of 2 would have stopped at level 3,
  // so this fails if the list still follows the other mode.
  EXPECT_TRUE(interactable(level(8)));
  EXPECT_FALSE(interactable(level(10)));
  EXPECT_EQ(level_selection::Instance, &get<level_selection>("GameObject"));
}

TEST_F(MenuTest, PageArrowsTurnPagesAndGuardTheirEnds) {
  start_menu();
  // The list is switched on by hand, so the test does not depend on the way through the other
  // screens.
  object(kLevels)->set_active(true);
  const std::string prev = std::string(kLevels) + "/prev_btn", next = std::string(kLevels) + "/next_btn";
  EXPECT_TRUE(active(std::string(kLevels) + "/Page1"));
  EXPECT_FALSE(active(std::string(kLevels) + "/Page2"));
  EXPECT_FALSE(interactable(prev));
  EXPECT_TRUE(interactable(next));

  press(next);
  EXPECT_FALSE(active(std::string(kLevels) + "/Page1"));
  EXPECT_TRUE(active(std::string(kLevels) + "/Page2"));
  EXPECT_TRUE(interactable(prev));
  EXPECT_FALSE(interactable(next));  // two pages: page 1 is the last

  press(prev);
  EXPECT_TRUE(active(std::string(kLevels) + "/Page1"));
  EXPECT_FALSE(interactable(prev));
  EXPECT_TRUE(interactable(next));
}

// Starts the menu with a level list ready and presses one level.
class LevelChoice : public MenuTest {
 protected:
  // Each mission scene holds one marker object, enough to tell which of them was loaded.
  void SetUp() override {
    add_scene("Mode1", R"({"objects": [{"name": "Mission1"}]})");
    add_scene("Mode2", R"({"objects": [{"name": "Mission2"}]})");
  }
  void choose(int mode, int level_no) {
    prefs().set(keys::SelectMode, mode);
    // A record of 9 opens the whole list for modes 1 and 2; mode 3 is tried with level 1, which is
    // playable whatever the record.
    prefs().set(keys::HighestLevelM(mode), 9);
    start_menu();
    app->scenes().create_object("Ads").add_component<AdsManager>();
    object(kLevels)->set_active(true);
    // 0 means that sound is on. The music is started by hand because the loading wait, which would
    // start it, has not passed; the tests can then see whether the choice stops it.
    prefs().set(keys::Sound, 0);
    get<fl::AudioSource>("SoundManager/menu_music").play();
    // Levels above 5 are on the second page, which has to be shown before its buttons can be
    // pressed.
    if (level_no > 5) press(std::string(kLevels) + "/next_btn");
    press(level(level_no));
  }
};

// Looks through the events recorded so far for an exact name.
bool event_sent(const std::string& name) {
  for (auto& e : fl::sdk::analytics_events())
    if (e.name == name) return true;
  return false;
}

TEST_F(LevelChoice, LoadsTheModesMissionHalfASecondAfterTheLevelButton) {
  choose(1, 3);
  EXPECT_TRUE(event_sent("Level 3 Selected"));
  EXPECT_EQ(prefs().get(keys::SelectLevel), 3);
  EXPECT_TRUE(active(kLoading));
  EXPECT_FALSE(menu_music_playing());
  // 0.45 s is still inside the half second, and the 0.1 s that follows passes it. The extra frame
  // gives the new scene time to come in.
  run_for(0.45);
  EXPECT_EQ(scene_name(), "main_menu");
  run_for(0.1);
  run_frames(1);
  EXPECT_EQ(scene_name(), "Mode1");
  EXPECT_NE(object("Mission1"), nullptr);
}

TEST_F(LevelChoice, ModeTwoLoadsItsOwnMission) {
  choose(2, 7);
  EXPECT_EQ(prefs().get(keys::SelectLevel), 7);
  EXPECT_TRUE(event_sent("Level 7 Selected"));
  run_for(0.6);
  EXPECT_EQ(scene_name(), "Mode2");
}

TEST_F(LevelChoice, ModeThreeHasNoMissionSaysSoAndKeepsTheMenuAndItsMusic) {
  choose(3, 1);
  EXPECT_TRUE(active("Overlay/ModePopUp"));
  EXPECT_EQ(text(kModeText), "Mode 3 has no missions yet: choose mode 1 or 2");
  EXPECT_TRUE(menu_music_playing());
  // Waiting beyond the usual half second shows that no delayed load follows.
  run_for(0.6);
  EXPECT_EQ(scene_name(), "main_menu");
  EXPECT_FALSE(active(kLoading));
  EXPECT_TRUE(menu_music_playing());
  EXPECT_TRUE(active(kLevels));
  EXPECT_TRUE(fl::log().contains("No mission scene for mode 3: staying on the level selection"));
}

// No mode is chosen on this route, so the level button itself has to settle on mode 1 and store
// it.
TEST_F(LevelChoice, TheShopRouteOnAFreshSavePlaysModeOne) {
  open_menu();
  press("Canvas/MainMenu/shop");
  press("GunSelection/select");
  press("Canvas/MapSelection/map_1");
  EXPECT_EQ(text(kTitle), "LEVEL SELECTION");
  press(level(1));
  EXPECT_EQ(prefs().get(keys::SelectMode), 1);
  run_for(0.6);
  EXPECT_EQ(scene_name(), "Mode1");
}

}  // namespace
}  // namespace frontend_test
