/*
 * Drives the main menu as a player would, by pressing its buttons and the back key, and checks the
 * screens, the title, the stored preferences and the navigation state. That state is a static
 * string, main_UI::scene, and back acts on it and not on the screen that is visible, so several
 * tests set or check it apart from the screens. The gun store is told apart by its enabled canvas
 * and the other screens by their active objects. Many tests first let the half second loading
 * screen pass, because the main menu and its music appear only after it.
 */
#include <gtest/gtest.h>

#include <string>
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
  prefs().set(keys::Sound, 0);  // the music manager turned it off on its start
  EXPECT_TRUE(active(kLoading));
  EXPECT_FALSE(active(kMainMenu));
  EXPECT_EQ(main_UI::scene, "main_menu");
  EXPECT_EQ(text(kTitle), "");

  // Looks the bar up on each call, so every use reads the current fill.
  auto progress = [&] { return get<fl::Image>("Overlay/Loading/bar_track/bar").fill_amount(); };
  EXPECT_LT(progress(), 0.1f);
  // With the first frame counted, about 0.467 of the 0.5 seconds has gone at 60 frames a second, a
  // fill of roughly 0.93.
  run_for(0.45);
  EXPECT_TRUE(active(kLoading));
  EXPECT_NEAR(progress(), 0.93f, 0.05f);  // the bar fills over the wait
  EXPECT_FALSE(menu_music_playing());

  run_for(0.1);
  EXPECT_FALSE(active(kLoading));
  EXPECT_TRUE(active(kMainMenu));
  EXPECT_TRUE(menu_music_playing());
}

TEST_F(MenuTest, StartFromTheResultScreensNextOpensTheLevelListAtOnce) {
  // The flag is static and must be set before the start, which reads it and clears it again.
  main_UI::isFromNext = true;
  start_menu();
  prefs().set(keys::Sound, 0);
  // A full second is well past the loading wait, so a delayed switch to the main menu would show
  // up below.
  run_for(1);
  EXPECT_TRUE(active(kLevels));
  EXPECT_FALSE(active(kLoading));
  EXPECT_FALSE(active(kMainMenu));
  EXPECT_EQ(main_UI::scene, "level_select");
  EXPECT_FALSE(main_UI::isFromNext);
  EXPECT_EQ(text(kTitle), "");
  EXPECT_FALSE(menu_music_playing());
}

TEST_F(MenuTest, EveryStartOpensModesTwoAndThreeAndUnpausesTheGame) {
  // Pausing first makes the speed of 1 below the work of the menu's start.
  app->clock().set_game_speed(0);
  start_menu();
  EXPECT_EQ(prefs().get(keys::Mode2_Open), 1);
  EXPECT_EQ(prefs().get(keys::Mode3_Open), 1);
  EXPECT_EQ(app->clock().game_speed(), 1);
}

// A navigation state to begin with and what one press of back should make of it.
struct BackCase {
  std::string state;
  std::string title_after;
  std::string state_after;
  // Only the paths listed are checked; other screens may be in either state.
  std::vector<std::string> shown, hidden;
  bool shop_drawn;
};

class BackButton : public MenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackButton, ActsOnTheNavigationState) {
  const BackCase& c = GetParam();
  open_menu();
  // The store, level list and map screen are all opened together, which the menu itself does not
  // do, so that whatever back closes can be seen to close.
  get<fl::Canvas>("GunSelection").set_enabled(true);
  object(kLevels)->set_active(true);
  object(kMaps)->set_active(true);
  // The state is forced to the case's value, apart from the screens just opened.
  main_UI::scene = c.state;
  // The back control is the Escape key.
  app->input().set_key(fl::Key::Escape, true);
  // The key takes effect when the next frame reads it.
  run_frames(1);
  EXPECT_EQ(main_UI::scene, c.state_after);
  EXPECT_EQ(text(kTitle), c.title_after);
  for (auto& path : c.shown) EXPECT_TRUE(active(path)) << path;
  for (auto& path : c.hidden) EXPECT_FALSE(active(path)) << path;
  EXPECT_EQ(shop_drawn(), c.shop_drawn);
}

// Each row starts with the same open screens. From level_select, for example, back closes the
// level list, leaves the store drawn, sets its title and moves to map_selection; a state that back
// does not know leaves the state and the level list as they were.
INSTANTIATE_TEST_SUITE_P(
    States, BackButton,
    ::testing::Values(BackCase{"main_menu", "EXIT GAME", "main_menu", {kExitPanel}, {}, true},
                      BackCase{"item_selection", "MODE SELECTION", "main_menu", {kModes}, {kExitPanel}, false},
                      BackCase{"map_selection", "", "item_selection", {kMainMenu}, {kModes, kMaps}, true},
                      BackCase{"level_select", "GUN STORE", "map_selection", {}, {kLevels}, true},
                      BackCase{"somewhere_else", "", "somewhere_else", {kLevels}, {kExitPanel}, true}));

TEST_F(MenuTest, PlayThenBackReturnsToTheMainMenuStateAndASecondBackAsksToQuit) {
  open_menu();
  press("Canvas/MainMenu/play");
  EXPECT_EQ(main_UI::scene, "item_selection");
  EXPECT_EQ(text(kTitle), "MODE SELECTION");
  EXPECT_TRUE(active(kModes));

  menu().exit();
  EXPECT_EQ(main_UI::scene, "main_menu");
  // The state already says main_menu while the mode screen is still showing. The next back follows
  // the state and therefore asks about quitting.
  EXPECT_TRUE(active(kModes));
  EXPECT_FALSE(active(kMainMenu));  // the way back does not switch the main menu on
  EXPECT_FALSE(shop_drawn());

  menu().exit();
  EXPECT_TRUE(active(kExitPanel));
  EXPECT_EQ(text(kTitle), "EXIT GAME");
}

// Each press, the title it leaves and the one screen it shows.
struct TitleStep {
  const char* press;
  const char* title;
  const char* shown;
};

TEST_F(MenuTest, EveryScreensTitleNamesTheScreenShown) {
  // The rows form one continuous walk: each press needs the screen that the row before it left
  // open, so a row can't be moved or removed alone.
  const TitleStep steps[] = {
      {"Canvas/MainMenu/play", "MODE SELECTION", kModes},
      {"Canvas/ModeSelection/maps", "MAP SELECTION", kMaps},
      {"Canvas/MapSelection/back", "MODE SELECTION", kModes},
      {"Canvas/ModeSelection/stories", "STORY SELECTION", "Canvas/StorySelection"},
      {"Canvas/StorySelection/back", "MODE SELECTION", kModes},
      {"Canvas/ModeSelection/mode_1", "GUN STORE", "GunSelection"},
      {"GunSelection/select", "MAP SELECTION", kMaps},
      {"Canvas/MapSelection/map_1", "LEVEL SELECTION", kLevels},
      {"Canvas/LevelSelection/back", "GUN STORE", "GunSelection"},
      {"GunSelection/back", "MODE SELECTION", kModes},
      {"Canvas/ModeSelection/back", "", kMainMenu},
      {"Canvas/MainMenu/special_guns", "SPECIAL GUNS", "Canvas/GunShop"},
      {"Canvas/GunShop/back", "", kMainMenu},
      {"Canvas/MainMenu/shop", "GUN STORE", "GunSelection"},
  };
  open_menu();
  for (const TitleStep& step : steps) {
    press(step.press);
    EXPECT_EQ(text(kTitle), step.title) << step.press;
    // The store is missing here because its canvas is checked on its own below. The comparison
    // goes through std::string, as comparing two char pointers would compare addresses and not
    // text.
    for (const char* screen : {kMainMenu, kModes, kMaps, "Canvas/StorySelection", kLevels, "Canvas/GunShop"})
      EXPECT_EQ(active(screen), screen == std::string(step.shown)) << step.press << ": " << screen;
    EXPECT_EQ(shop_drawn(), std::string(step.shown) == "GunSelection") << step.press;
  }
}

TEST_F(MenuTest, BackFromTheMapScreenReachedThroughTheShopLeavesOnlyTheMainMenu) {
  open_menu();
  // This way to the map screen does not pass the mode screen, and back goes to the main menu
  // instead of opening the modes.
  press("Canvas/MainMenu/shop");
  press("GunSelection/select");
  EXPECT_TRUE(active(kMaps));
  menu().exit();
  EXPECT_TRUE(active(kMainMenu));
  for (const char* screen : {kModes, kMaps, kLevels, "Canvas/GunShop"}) EXPECT_FALSE(active(screen)) << screen;
  EXPECT_FALSE(shop_drawn());
  EXPECT_EQ(text(kTitle), "");
}

TEST_F(MenuTest, ExitConfirmationNoHidesItAndYesQuits) {
  open_menu();
  menu().exit();
  press("Overlay/ExitPanel/box/no");
  EXPECT_FALSE(active(kExitPanel));
  EXPECT_TRUE(active(kMainMenu));
  EXPECT_EQ(text(kTitle), "");
  // Opening the question and answering no must not have asked the host to quit.
  EXPECT_FALSE(app->host().quit_requested());

  menu().exit();
  press("Overlay/ExitPanel/box/yes");
  // Quitting is a request kept by the host, so the test carries on and can read it.
  EXPECT_TRUE(app->host().quit_requested());
}

TEST_F(MenuTest, BackFromTheShopOpenedFromTheMenuAsksToQuit) {
  open_menu();
  press("Canvas/MainMenu/shop");
  EXPECT_TRUE(shop_drawn());
  EXPECT_FALSE(active(kMainMenu));
  // Opening the store from the main menu leaves the state at main_menu, so back brings up the quit
  // question even though the store is on screen.
  menu().exit();
  EXPECT_TRUE(active(kExitPanel));
  EXPECT_EQ(main_UI::scene, "main_menu");
}

// The stored value runs against intuition: 0 is sound on and 1 is sound off. Pressing either
// switch hides it and shows the other one.
TEST_F(MenuTest, MusicSwitchWritesTheSettingAndStartsOrStopsTheMenuMusic) {
  open_menu();
  press("Canvas/MainMenu/settings");
  press("Overlay/Settings/box/sound_on");
  EXPECT_EQ(prefs().get(keys::Sound), 0);
  EXPECT_TRUE(menu_music_playing());
  EXPECT_TRUE(object("Overlay/Settings/box/soundOff")->active_self());
  EXPECT_FALSE(object("Overlay/Settings/box/sound_on")->active_self());

  // Called directly, this does the opposite of the press above: it stores 1, stops the music and
  // brings the first switch back.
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
  // The host announces its own screen before the press, since the button decides at that moment
  // where to go.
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
  // The links are compared in the order of the calls. The store address is put together from a
  // fixed part and the package id.
  EXPECT_EQ(app->host().opened_links(), (std::vector<std::string>{s.store_details_link + s.package_id,
                                                                   s.privacy_policy_link, s.more_games_link}));
}

TEST_F(MenuTest, PrivacyNoticeButtonsCloseItAndShowTheMenuAfterTheLoadingScreen) {
  open_menu();
  // The notice is opened by hand and the main menu hidden, so that its return after the loading
  // screen can be observed.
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

// A mode, the preference that unlocks it and the message shown while it is locked.
struct LockedCase {
  int mode;
  fl::PrefKey<int> key;
  const char* message;
};

class LockedMode : public MenuTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(LockedMode, ShowsHowToOpenItAndChangesNothing) {
  open_menu();
  press("Canvas/MainMenu/play");
  // This has to follow open_menu, because every start of the menu writes 1 to both unlock keys and
  // would undo it.
  prefs().set(GetParam().key, 0);
  menu().mode_select(GetParam().mode);
  EXPECT_TRUE(active("Overlay/ModePopUp"));
  EXPECT_EQ(text(kModeText), GetParam().message);
  // The key must be absent altogether, which also rules out a default having been written.
  EXPECT_FALSE(prefs().has(keys::SelectMode));
  EXPECT_EQ(main_UI::scene, "item_selection");
  EXPECT_TRUE(active(kModes));

  press("Overlay/ModePopUp/box/close");
  EXPECT_FALSE(active("Overlay/ModePopUp"));
}

// Each message names the mode before the locked one: mode 2 is opened through mode 1, and mode 3
// through mode 2.
INSTANTIATE_TEST_SUITE_P(Modes, LockedMode,
                         ::testing::Values(LockedCase{2, keys::Mode2_Open, "Complete 5 Level of Mode 1 to unlock this map"},
                                           LockedCase{3, keys::Mode3_Open, "Complete 5 Level of Mode 2 to unlock this map"}));

// A mode and the screen that choosing it should lead to.
struct ModeCase {
  int mode;
  bool shop_shown;
  bool levels_shown;
  const char* title;
};

class ModeChoice : public MenuTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeChoice, SavesTheModeAndEntersTheLevelSelectionState) {
  open_menu();
  press("Canvas/MainMenu/play");
  menu().mode_select(GetParam().mode);
  EXPECT_EQ(prefs().get(keys::SelectMode), GetParam().mode);
  EXPECT_FALSE(active(kModes));
  EXPECT_EQ(shop_drawn(), GetParam().shop_shown);
  EXPECT_EQ(active(kLevels), GetParam().levels_shown);
  // The state is the same for all three modes, even where the store is shown first.
  EXPECT_EQ(main_UI::scene, "level_select");
  EXPECT_EQ(text(kTitle), GetParam().title);
}

// Modes 1 and 3 go to the gun store, while mode 2 goes straight to the level list.
INSTANTIATE_TEST_SUITE_P(Modes, ModeChoice,
                         ::testing::Values(ModeCase{1, true, false, "GUN STORE"}, ModeCase{2, false, true, "LEVEL SELECTION"},
                                           ModeCase{3, true, false, "GUN STORE"}));

TEST_F(MenuTest, AModeNumberOutsideOneToThreeChangesNothing) {
  open_menu();
  press("Canvas/MainMenu/play");
  // 4 is the first number above the valid range. Nothing is stored and the mode screen stays open.
  menu().mode_select(4);
  EXPECT_FALSE(prefs().has(keys::SelectMode));
  EXPECT_TRUE(active(kModes));
  EXPECT_EQ(main_UI::scene, "item_selection");
}

TEST_F(MenuTest, CarouselStopsAtBothEndsAndClosesThePopUp) {
  open_menu();
  press("Canvas/MainMenu/play");
  // Reads which of the three mode cards are active, in order.
  auto shown = [&] {
    std::vector<bool> v;
    for (int n = 1; n <= 3; ++n) v.push_back(active(std::string(kModes) + "/mode_" + std::to_string(n)));
    return v;
  };
  press("Canvas/ModeSelection/mode_prev");
  // The counter starts at 0 while the cards are numbered from 1, so 0 stands for mode_1. Going
  // back from there changes nothing.
  EXPECT_EQ(menu().mode_counter, 0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

  // The pop-up is opened by hand to show that turning the carousel closes it.
  object("Overlay/ModePopUp")->set_active(true);
  press("Canvas/ModeSelection/mode_next");
  EXPECT_FALSE(active("Overlay/ModePopUp"));
  press("Canvas/ModeSelection/mode_next");
  // This third step forward is one more than the list allows: the counter goes 1, 2 and then stays
  // at 2.
  press("Canvas/ModeSelection/mode_next");
  EXPECT_EQ(menu().mode_counter, 2);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

  press("Canvas/ModeSelection/mode_prev");
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(MenuTest, MapAndStoryChoiceOpenTheLevelListAndKeepTheNavigationState) {
  open_menu();
  press("Canvas/MainMenu/play");
  press("Canvas/ModeSelection/maps");
  EXPECT_TRUE(active("Canvas/MapSelection"));
  press("Canvas/MapSelection/map_2");
  EXPECT_EQ(prefs().get(keys::SelectMap), 2);
  EXPECT_TRUE(active(kLevels));
  EXPECT_FALSE(active("Canvas/MapSelection"));
  // The level list is on screen, yet the state still names the step before, so back would act as
  // it does from the mode screen.
  EXPECT_EQ(main_UI::scene, "item_selection");

  // Puts the mode screen back by hand, since the story route starts from there.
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
  // Returning loads the menu afresh, and two frames are far less than its half second wait, so the
  // loading screen is up again.
  run_frames(2);
  EXPECT_EQ(scene_name(), "main_menu");
  EXPECT_TRUE(active(kLoading));
}

}  // namespace
}  // namespace frontend_test
