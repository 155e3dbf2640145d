/*
 * Plays through the main menu as a player would, by pressing buttons and Escape, and checks which
 * screens, title, settings and music result. Tests begin with start_menu when the loading screen
 * matters and with open_menu when it should be over. Choices are read back from the preferences,
 * while links, quitting and the settings request are read from the host. The parameterised suites
 * walk each road through the screens backwards and try the modes locked and open.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/clock.h"
#include "engine/host/host.h"
#include "engine/input/input.h"
#include "game/state/keys.h"
#include "menu_fixture.h"

namespace frontend_test {
namespace {

TEST_F(MenuTest, StartShowsTheLoadingScreenForHalfASecondThenTheMenuAndItsMusic) {
  start_menu();
  // A value of 0 means music on. It has to be set before the loading screen ends, which is when
  // the music would start.
  prefs().set(keys::Sound, 0);  // the music manager turned it off on its start
  EXPECT_TRUE(active(kLoading));
  EXPECT_FALSE(active(kMainMenu));
  EXPECT_EQ(text(kTitle), "");

  // Reads the bar afresh on each call, so the same check serves before and after the wait.
  auto progress = [&] { return get<fl::Image>("Overlay/Loading/bar_track/bar").fill_amount(); };
  EXPECT_LT(progress(), 0.1f);
  // With the frame already run this makes about 0.467 s of the 0.5 s wait, hence a bar near 0.93.
  run_for(0.45);
  EXPECT_TRUE(active(kLoading));
  EXPECT_NEAR(progress(), 0.93f, 0.05f);  // the bar fills over the wait
  EXPECT_FALSE(menu_music_playing());

  // Takes the total past half a second, so the change of screens falls between the two waits.
  run_for(0.1);
  EXPECT_FALSE(active(kLoading));
  EXPECT_TRUE(active(kMainMenu));
  EXPECT_EQ(text(kTitle), "MAIN MENU");
  EXPECT_TRUE(menu_music_playing());
}

TEST_F(MenuTest, StartFromTheResultScreensNextOpensTheLevelListAtOnce) {
  prefs().set(keys::DONT_SHOW_AGAIN_, 0);  // no daily bonus over the list
  // This static flag outlives scenes, so it must be set before the start that reads it. That start
  // also clears it, or the next visit to the menu would open the level list again.
  main_UI::isFromNext = true;
  start_menu();
  prefs().set(keys::Sound, 0);
  // Twice the loading time, so a loading screen or main menu that turned up late would be caught.
  run_for(1);
  EXPECT_TRUE(active(kLevels));
  EXPECT_FALSE(active(kLoading));
  EXPECT_FALSE(active(kMainMenu));
  EXPECT_FALSE(main_UI::isFromNext);
  EXPECT_EQ(text(kTitle), "LEVEL SELECTION");
  EXPECT_FALSE(menu_music_playing());

  // Back goes the way a mission is reached: the modes, then the main menu.
  menu().exit();
  EXPECT_TRUE(active(kModes));
  EXPECT_FALSE(active(kLevels));
  EXPECT_EQ(text(kTitle), "MODE SELECTION");
  menu().exit();
  EXPECT_TRUE(active(kMainMenu));
  EXPECT_EQ(text(kTitle), "MAIN MENU");
}

TEST_F(MenuTest, EveryStartOpensModesTwoAndThreeAndUnpausesTheGame) {
  // Stands for a game left paused by a mission. The start itself must bring the speed back to 1.
  app->clock().set_game_speed(0);
  start_menu();
  EXPECT_EQ(prefs().get(keys::Mode2_Open), 1);
  EXPECT_EQ(prefs().get(keys::Mode3_Open), 1);
  EXPECT_EQ(app->clock().game_speed(), 1);
}

constexpr const char* kStories = "Canvas/StorySelection";
constexpr const char* kSpecialGuns = "Canvas/GunShop";
// The gun store is hidden by switching off its canvas while the object stays active, so it is
// checked with shop_drawn and not with active.
constexpr const char* kStore = "GunSelection";

// What a step leaves: the title and the one screen shown ("" for the quit question over the menu).
struct Shown {
  const char* title;
  const char* screen;
};

// A road into the menu, then the screens that back shows one press at a time, down to the quit
// question.
struct BackRoute {
  // Becomes part of the test's name, so it may hold letters and digits but no spaces.
  const char* name;
  // Pressed in order from the open main menu, with a frame after each.
  std::vector<const char*> presses;
  // The first entry is the screen the presses lead to, and each later one is what the next back
  // shows. The last is the quit question.
  std::vector<Shown> backs;
};

enum class BackBy { Escape, ScreensBackButton };

class BackRoutes : public MenuTest, public ::testing::WithParamInterface<std::tuple<BackRoute, BackBy>> {
 protected:
  // Checks every listed screen and not just the expected one, so a screen left on underneath fails
  // too.
  void expect_shown(const Shown& s, const std::string& after) {
    EXPECT_EQ(text(kTitle), s.title) << after;
    for (const char* screen : {kMainMenu, kModes, kMaps, kStories, kLevels, kSpecialGuns})
      EXPECT_EQ(active(screen), screen == std::string(s.screen)) << after << ": " << screen;
    EXPECT_EQ(shop_drawn(), std::string(s.screen) == kStore) << after;
    // The quit question lies over the main menu, so the title is what tells the two apart.
    EXPECT_EQ(active(kExitPanel), std::string(s.title) == "EXIT GAME") << after;
  }
  // Escape, or the BACK button of the screen shown (QUIT on the main menu, NO in the question).
  void back(BackBy by, const Shown& from) {
    if (by == BackBy::ScreensBackButton) {
      std::string screen = from.screen;
      // The question must be tested for first: its entry names the main menu as its screen, and
      // QUIT would be pressed in place of NO. Other screens have their button at their own path,
      // such as Canvas/ModeSelection/back.
      press(active(kExitPanel) ? "Overlay/ExitPanel/box/no"
            : screen == kMainMenu ? "Canvas/MainMenu/exit"
                                  : screen + "/back");
      run_frames(1);
      return;
    }
    app->input().set_key(fl::Key::Escape, true);
    run_frames(1);
    // Released for a frame, so that the next back is a fresh press and not a key still held.
    app->input().set_key(fl::Key::Escape, false);
    run_frames(1);
  }
};

TEST_P(BackRoutes, EveryBackShowsTheScreenBeforeAndItsTitle) {
  const auto& [route, by] = GetParam();
  prefs().set(keys::DONT_SHOW_AGAIN_, 0);  // no daily bonus on the way
  prefs().set(keys::ShowPopUp, 1);         // and no pop-up when the modes close
  open_menu();
  for (const char* p : route.presses) {
    press(p);
    run_frames(1);
  }
  Shown from = route.backs.front();
  expect_shown(from, "the road in");
  // Starts at 1 because the first entry was checked as the road in. ModeTwo has four entries, so
  // it goes back three times here and once more below to answer the question.
  for (size_t i = 1; i < route.backs.size(); ++i) {
    back(by, from);
    from = route.backs[i];
    expect_shown(from, "back " + std::to_string(i));
  }
  back(by, from);  // the question's safe answer
  expect_shown({"MAIN MENU", kMainMenu}, "the quit question answered");
  EXPECT_FALSE(app->host().quit_requested());
}

// The question has the main menu as its screen because the menu stays active beneath it.
const Shown kMenu{"MAIN MENU", kMainMenu}, kQuit{"EXIT GAME", kMainMenu}, kModeScreen{"MODE SELECTION", kModes},
    kStoreScreen{"GUN STORE", kStore}, kMapScreen{"MAP SELECTION", kMaps}, kLevelScreen{"LEVEL SELECTION", kLevels};

// Eight routes by two ways of going back make sixteen tests. The same level list appears in
// several routes on purpose: what back shows from it depends on the road taken, such as the maps
// in one and the stories in another.
INSTANTIATE_TEST_SUITE_P(
    Routes, BackRoutes,
    ::testing::Combine(
        ::testing::Values(
            BackRoute{"MainMenu", {}, {kMenu, kQuit}},
            BackRoute{"Modes", {"Canvas/MainMenu/play"}, {kModeScreen, kMenu, kQuit}},
            BackRoute{"ModeOneThroughTheStore",
                      {"Canvas/MainMenu/play", "Canvas/ModeSelection/mode_1", "GunSelection/select", "Canvas/MapSelection/map_1"},
                      {kLevelScreen, kMapScreen, kStoreScreen, kModeScreen, kMenu, kQuit}},
            BackRoute{"ModeTwo",
                      {"Canvas/MainMenu/play", "Canvas/ModeSelection/mode_next", "Canvas/ModeSelection/mode_2"},
                      {kLevelScreen, kModeScreen, kMenu, kQuit}},
            BackRoute{"Maps", {"Canvas/MainMenu/play", "Canvas/ModeSelection/maps", "Canvas/MapSelection/map_1"},
                      {kLevelScreen, kMapScreen, kModeScreen, kMenu, kQuit}},
            BackRoute{"Stories", {"Canvas/MainMenu/play", "Canvas/ModeSelection/stories", "Canvas/StorySelection/story_2"},
                      {kLevelScreen, {"STORY SELECTION", kStories}, kModeScreen, kMenu, kQuit}},
            BackRoute{"GunStoreFromTheMenu", {"Canvas/MainMenu/shop", "GunSelection/select", "Canvas/MapSelection/map_3"},
                      {kLevelScreen, kMapScreen, kStoreScreen, kMenu, kQuit}},
            BackRoute{"SpecialGuns", {"Canvas/MainMenu/special_guns"}, {{"SPECIAL GUNS", kSpecialGuns}, kMenu, kQuit}}),
        ::testing::Values(BackBy::Escape, BackBy::ScreensBackButton)),
    [](const auto& info) {
      // Gives names such as ModeTwoByEscape, which must differ for every pair.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == BackBy::Escape ? "ByEscape" : "ByBackButton");
    });

TEST_F(MenuTest, APanelOverAScreenClosesBackToItAndItsTitle) {
  open_menu();
  press("Canvas/MainMenu/play");
  // Mode 1 leads to the gun store, so the coin panel opens over a screen other than the main menu.
  press("Canvas/ModeSelection/mode_1");
  press("Overlay/TopBar/coins/add");
  EXPECT_TRUE(active("Overlay/CoinStore"));
  EXPECT_EQ(text(kTitle), "COINS");
  menu().exit();
  EXPECT_FALSE(active("Overlay/CoinStore"));
  EXPECT_TRUE(shop_drawn());
  EXPECT_FALSE(active(kMainMenu)) << "the store closes back to the gun store, not the main menu";
  EXPECT_EQ(text(kTitle), "GUN STORE");
}

TEST_F(MenuTest, YesInTheQuitQuestionQuits) {
  open_menu();
  press("Canvas/MainMenu/exit");
  EXPECT_TRUE(active(kExitPanel));
  press("Overlay/ExitPanel/box/yes");
  // The request is noted by the host and the test goes on running.
  EXPECT_TRUE(app->host().quit_requested());
}

TEST_F(MenuTest, MusicSwitchWritesTheSettingAndStartsOrStopsTheMenuMusic) {
  open_menu();
  press("Canvas/MainMenu/settings");
  press("Overlay/Settings/box/sound_on");
  // 0 stands for on. The button shown afterwards is the one that does the opposite, so soundOff
  // appears while the music plays.
  EXPECT_EQ(prefs().get(keys::Sound), 0);
  EXPECT_TRUE(menu_music_playing());
  EXPECT_TRUE(object("Overlay/Settings/box/soundOff")->active_self());
  EXPECT_FALSE(object("Overlay/Settings/box/sound_on")->active_self());

  menu().sound_off_func();
  EXPECT_EQ(prefs().get(keys::Sound), 1);
  EXPECT_FALSE(menu_music_playing());
  EXPECT_TRUE(object("Overlay/Settings/box/sound_on")->active_self());
  press("Overlay/Settings/box/close");
  EXPECT_FALSE(active("Overlay/Settings"));
}

// A front end with a settings screen of its own (the desktop's) opens that instead of the panel.
TEST_F(MenuTest, SettingsAsksForTheFrontEndsScreenWhenThereIsOne) {
  open_menu();
  // Set after the menu is open, so the choice between screen and panel is made at the press.
  app->host().set_settings_screen(true);
  press("Canvas/MainMenu/settings");
  EXPECT_TRUE(app->host().take_settings_request());
  EXPECT_FALSE(active("Overlay/Settings"));
}

TEST_F(MenuTest, LinksOpenTheStorePagePrivacyPolicyAndMoreGames) {
  open_menu();
  const fl::HostSettings& s = app->host().settings();
  menu().rate_us();
  menu().privacy_policy();
  menu().more_game();
  // The host keeps the links in the order they were opened. The store page is its link with the
  // package id appended.
  EXPECT_EQ(app->host().opened_links(), (std::vector<std::string>{s.store_details_link + s.package_id,
                                                                   s.privacy_policy_link, s.more_games_link}));
}

TEST_F(MenuTest, PrivacyNoticeButtonsCloseItAndShowTheMenuAfterTheLoadingScreen) {
  open_menu();
  // The notice is put up by hand over a hidden menu, so that the press alone has to bring the menu
  // back.
  object("Overlay/GDPR")->set_active(true);
  object(kMainMenu)->set_active(false);
  press("Overlay/GDPR/box/privacy_policy");
  EXPECT_EQ(prefs().get(keys::ShowGDPR), 1);
  EXPECT_FALSE(active("Overlay/GDPR"));
  EXPECT_TRUE(active(kLoading));
  EXPECT_EQ(app->host().opened_links(), std::vector<std::string>{app->host().settings().privacy_policy_link});
  // Just over the half second that the loading screen lasts.
  run_for(0.55);
  EXPECT_FALSE(active(kLoading));
  EXPECT_TRUE(active(kMainMenu));
}

struct LockedCase {
  int mode;
  // The mode counts as locked while this preference is 0.
  fl::PrefKey<int> key;
  const char* message;
};

class LockedMode : public MenuTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(LockedMode, ShowsHowToOpenItAndChangesNothing) {
  open_menu();
  press("Canvas/MainMenu/play");
  // Has to come after the menu has started, because every start writes 1 to both keys and would
  // open the mode again.
  prefs().set(GetParam().key, 0);
  menu().mode_select(GetParam().mode);
  EXPECT_TRUE(active("Overlay/ModePopUp"));
  EXPECT_EQ(text(kModeText), GetParam().message);
  // Asks whether the key exists at all, since a default value could hide a choice that was saved.
  EXPECT_FALSE(prefs().has(keys::SelectMode));
  EXPECT_TRUE(active(kModes));

  press("Overlay/ModePopUp/box/close");
  EXPECT_FALSE(active("Overlay/ModePopUp"));
}

INSTANTIATE_TEST_SUITE_P(Modes, LockedMode,
                         ::testing::Values(LockedCase{2, keys::Mode2_Open, "Complete 5 Level of Mode 1 to unlock this map"},
                                           LockedCase{3, keys::Mode3_Open, "Complete 5 Level of Mode 2 to unlock this map"}));

struct ModeCase {
  int mode;
  // At most one of the two is true: a mode leads either to the gun store or straight to the
  // levels.
  bool shop_shown;
  bool levels_shown;
  const char* title;
};

class ModeChoice : public MenuTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeChoice, SavesTheModeAndOpensItsNextScreen) {
  open_menu();
  press("Canvas/MainMenu/play");
  menu().mode_select(GetParam().mode);
  EXPECT_EQ(prefs().get(keys::SelectMode), GetParam().mode);
  EXPECT_FALSE(active(kModes));
  EXPECT_EQ(shop_drawn(), GetParam().shop_shown);
  EXPECT_EQ(active(kLevels), GetParam().levels_shown);
  EXPECT_EQ(text(kTitle), GetParam().title);
}

// Modes 1 and 3 go by way of the gun store, while mode 2 skips it.
INSTANTIATE_TEST_SUITE_P(Modes, ModeChoice,
                         ::testing::Values(ModeCase{1, true, false, "GUN STORE"}, ModeCase{2, false, true, "LEVEL SELECTION"},
                                           ModeCase{3, true, false, "GUN STORE"}));

TEST_F(MenuTest, AModeNumberOutsideOneToThreeChangesNothing) {
  open_menu();
  press("Canvas/MainMenu/play");
  // 4 is the first number past the last mode.
  menu().mode_select(4);
  EXPECT_FALSE(prefs().has(keys::SelectMode));
  EXPECT_TRUE(active(kModes));
}

TEST_F(MenuTest, CarouselStopsAtBothEndsAndClosesThePopUp) {
  open_menu();
  press("Canvas/MainMenu/play");
  auto shown = [&] {
    std::vector<bool> v;
    // The cards are named from 1 while mode_counter counts from 0, so counter 2 goes with mode_3.
    for (int n = 1; n <= 3; ++n) v.push_back(active(std::string(kModes) + "/mode_" + std::to_string(n)));
    return v;
  };
  press("Canvas/ModeSelection/mode_prev");
  EXPECT_EQ(menu().mode_counter, 0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

  // Opened by hand to show that moving the carousel closes it, whatever put it up.
  object("Overlay/ModePopUp")->set_active(true);
  press("Canvas/ModeSelection/mode_next");
  EXPECT_FALSE(active("Overlay/ModePopUp"));
  press("Canvas/ModeSelection/mode_next");
  // The third press of next would take the counter from 2 to 3, but it stays on the last card.
  press("Canvas/ModeSelection/mode_next");
  EXPECT_EQ(menu().mode_counter, 2);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

  press("Canvas/ModeSelection/mode_prev");
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(MenuTest, MapAndStoryChoiceOpenTheLevelList) {
  open_menu();
  press("Canvas/MainMenu/play");
  press("Canvas/ModeSelection/maps");
  EXPECT_TRUE(active("Canvas/MapSelection"));
  press("Canvas/MapSelection/map_2");
  EXPECT_EQ(prefs().get(keys::SelectMap), 2);
  EXPECT_TRUE(active(kLevels));
  EXPECT_FALSE(active("Canvas/MapSelection"));

  // Goes back to the modes by switching the screens directly, so this half does not depend on how
  // back works.
  object(kLevels)->set_active(false);
  object(kModes)->set_active(true);
  press("Canvas/ModeSelection/stories");
  press("Canvas/StorySelection/story_3");
  EXPECT_EQ(prefs().get(keys::SelectStory), 3);
  EXPECT_TRUE(active(kLevels));
  EXPECT_EQ(text(kTitle), "LEVEL SELECTION");
}

TEST_F(MenuTest, PracticeRangeOpensFromTheMenuAndItsMenuButtonComesBack) {
  open_menu();
  press("Canvas/MainMenu/practice");
  run_frames(1);
  EXPECT_EQ(scene_name(), "game_play");
  press("Canvas/MENU");
  run_frames(2);
  EXPECT_EQ(scene_name(), "main_menu");
  // The loading screen shows that the menu scene was started anew on the way back.
  EXPECT_TRUE(active(kLoading));
}

}  // namespace
}  // namespace frontend_test
