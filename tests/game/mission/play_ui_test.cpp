/*
 * Checks the playUI component on the "HUD" object: instructions, music, pause, leaving the
 * mission, the minimap toggle and health boxes. The tests reach it through the static
 * playUI::Instance, which changes with the loaded scene, and judge it by clock speed, global
 * volume, saved box count and active flags. Both a pause and a missing health box stop the game by
 * setting its speed to 0, so the tests also check that the ways out of them set it back to 1.
 */
#include "game/mission/play_ui.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "framework/minimap.h"
#include "framework/player_controller.h"
#include "game/mission/health_boxes.h"
#include "game/state/sound_manager.h"
#include "mission_fixture.h"

namespace mission_test {
namespace {

class HudTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    // A second mission scene, so that tests can tell a return to the current mission from a return
    // to "Mode1".
    add_scene("Mode2", mission_scene({{}}));
  }
  // Looks the instance up on each call, so it stays right after a scene change. A mission scene
  // has to be loaded, because the instance is null in the menu.
  playUI& hud() { return *playUI::Instance; }
  // A box is only spent on a wounded player.
  void wound() { get<fw::PlayerController>("Player").hit_points = 40; }
  float volume() { return app->audio().global_volume(); }
  float speed() { return app->clock().game_speed(); }
};

TEST_F(HudTest, RegistersAndShowsTheInstructionsWithTheMinimapTogglesHidden) {
  prefs().set(keys::TotalHealthBox, 3);
  start_mission({{}});
  ASSERT_NE(playUI::Instance, nullptr);
  EXPECT_EQ(playUI::Instance, &get<playUI>("HUD"));
  run_frames(1);
  EXPECT_EQ(text("Canvas/HealthBoxes"), "3");
  EXPECT_TRUE(active("Canvas/InstructionPanel"));
  EXPECT_FALSE(active("Canvas/PausePanel"));
  EXPECT_FALSE(active("Canvas/ShowMap"));
  EXPECT_FALSE(active("Canvas/HideMap"));
}

TEST_F(HudTest, RegistrationFollowsTheLoadedSceneAndNeverOutlivesIt) {
  start_mission({{}});
  playUI* first = playUI::Instance;
  app->scenes().load("main_menu");
  run_frames(1);
  EXPECT_EQ(playUI::Instance, nullptr) << "no HUD in the menu";
  app->scenes().load("Mode2");
  run_frames(1);
  EXPECT_NE(playUI::Instance, nullptr);
  EXPECT_EQ(playUI::Instance, &get<playUI>("HUD"));
  (void)first;
}

TEST_F(HudTest, OkHidesTheInstructionsAndStartsTheLevelAndTheMinimap) {
  start_mission({{}});
  run_frames(1);
  // The reference can be kept through the test because the scene is not reloaded.
  auto& minimap = get<fw::MapSystem>("Canvas/MiniMap");
  EXPECT_FALSE(minimap.enabled()) << "the minimap stands still under the instructions";
  hud().press_ok();
  EXPECT_FALSE(active("Canvas/InstructionPanel"));
  // This flag is how OK reaches the level setup, which then switches the content on.
  EXPECT_TRUE(lh::is_time);
  EXPECT_TRUE(minimap.enabled());
  hud().show_inst();
  EXPECT_TRUE(active("Canvas/InstructionPanel"));
  EXPECT_FALSE(minimap.enabled());
  EXPECT_EQ(speed(), 1) << "showing the instructions again does not pause";
}

TEST_F(HudTest, MissionMusicStartsOnOkAndStopsForTheMenuAndTheResult) {
  // The common scene has no sound manager, so its JSON is parsed again and one is added with a
  // separate source for menu, mission and click.
  json scene = json::parse(mission_scene({{}}));
  scene["objects"].push_back(json::parse(R"({"name": "SoundManager",
    "components": [{"type": "SoundManager", "mainmenuBgMusic": "SoundManager/menu",
                    "gamePlayBgMusic": "SoundManager/mission", "clickSound": "SoundManager/click"}],
    "children": [{"name": "menu", "components": [{"type": "AudioSource", "clip": "menu_music", "loop": true}]},
                 {"name": "mission", "components": [{"type": "AudioSource", "clip": "mission_music", "loop": true}]},
                 {"name": "click", "components": [{"type": "AudioSource", "clip": "click"}]}]})"));
  add_scene("Mode1", scene.dump());
  prefs().set(keys::SelectLevel, 1);
  start("Mode1");
  run_frames(1);
  ASSERT_NE(SoundManager::Instance, nullptr);
  // The music is expected to play with this setting, so a saved Sound of 0 must not be read as
  // muted.
  prefs().set(keys::Sound, 0);
  auto& mission_music = get<fl::AudioSource>("SoundManager/mission");
  EXPECT_FALSE(mission_music.is_playing()) << "no music under the instructions";
  hud().press_ok();
  EXPECT_TRUE(mission_music.is_playing());
  hud().menu();
  // No frame has run since menu(), so the mission scene's sources are still there to be checked.
  EXPECT_FALSE(mission_music.is_playing());
  EXPECT_TRUE(get<fl::AudioSource>("SoundManager/click").is_playing());
}

TEST_F(HudTest, PauseStopsTheGameAndMutesResumeRestoresBoth) {
  start_mission({{}});
  run_frames(1);
  hud().pause();
  EXPECT_EQ(speed(), 0);
  EXPECT_EQ(volume(), 0);
  EXPECT_TRUE(active("Canvas/PausePanel"));
  hud().resume();
  EXPECT_EQ(speed(), 1);
  EXPECT_EQ(volume(), 1);
  EXPECT_FALSE(active("Canvas/PausePanel"));
}

struct LeaveCase {
  std::string name;
  std::string mission;  // scene the mission runs in
  bool retry;           // retry, else menu
  std::string next_scene;
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};
class HudLeave : public HudTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(HudLeave, LeavingFromPauseStartsTheNextSceneAtFullSpeedAndVolume) {
  const LeaveCase& c = GetParam();
  // These tests start the scene named by the case instead of using start_mission, so "Mode1" has
  // to be registered and the level saved here.
  add_scene("Mode1", mission_scene({{}}));
  prefs().set(keys::SelectLevel, 1);
  start(c.mission);
  run_frames(1);
  hud().pause();
  c.retry ? hud().retry() : hud().menu();
  // Checked before a frame runs, so it is the leaving itself that restores speed and volume, not
  // the start of the next scene.
  EXPECT_EQ(speed(), 1);
  EXPECT_EQ(volume(), 1);
  run_frames(1);
  EXPECT_EQ(app->scenes().active_scene_name(), c.next_scene);
}
// The second case matters most for retry: a mission started in "Mode2" has to come back to "Mode2"
// and not to "Mode1".
INSTANTIATE_TEST_SUITE_P(Hud, HudLeave,
                         ::testing::Values(LeaveCase{"RetryMode1", "Mode1", true, "Mode1"},
                                           LeaveCase{"RetryMode2", "Mode2", true, "Mode2"},
                                           LeaveCase{"MenuFromMode2", "Mode2", false, "main_menu"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HudTest, MinimapToggleSwapsItsButtons) {
  start_mission({{}});
  run_frames(1);
  // After each call exactly one of the two buttons is visible, the one that undoes it.
  hud().hide_map();
  EXPECT_TRUE(fl::log().contains("hide_map"));
  EXPECT_TRUE(hud().is_hide_map);
  EXPECT_FALSE(active("Canvas/MiniMap"));
  EXPECT_TRUE(active("Canvas/ShowMap"));
  EXPECT_FALSE(active("Canvas/HideMap"));
  hud().show_map();
  EXPECT_FALSE(hud().is_hide_map);
  EXPECT_TRUE(active("Canvas/MiniMap"));
  EXPECT_FALSE(active("Canvas/ShowMap"));
  EXPECT_TRUE(active("Canvas/HideMap"));
}

TEST_F(HudTest, HealthBoxSpentFillsTheBar) {
  prefs().set(keys::TotalHealthBox, 2);
  start_mission({{}});
  run_frames(1);
  // A bar that is visibly not full makes the later value of 1 proof that the box refilled it.
  get<fl::Image>("Canvas/health_slider").set_fill_amount(0.2f);
  wound();
  hud().add_health();
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 1);
  EXPECT_EQ(text("Canvas/HealthBoxes"), "1");
  EXPECT_FLOAT_EQ(get<fl::Image>("Canvas/health_slider").fill_amount(), 1);
  EXPECT_EQ(speed(), 1);
}

TEST_F(HudTest, AtFullHealthABoxIsRefusedWithAShortMessageAndTheGameRunsOn) {
  prefs().set(keys::TotalHealthBox, 2);
  start_mission({{}});
  run_frames(1);
  // wound() is left out on purpose: the player is at full health, so the box is refused and both
  // count and label stay at 2.
  hud().add_health();
  EXPECT_TRUE(active("Canvas/FullHealthPopUp"));
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 2);
  EXPECT_EQ(text("Canvas/HealthBoxes"), "2");
  EXPECT_EQ(speed(), 1);
  run_for(mission::kFullHealthMessageSeconds + 0.1);
  EXPECT_FALSE(active("Canvas/FullHealthPopUp")) << "the message goes by itself";
}

TEST_F(HudTest, NoBoxStopsTheGameUntilAVideoEarnsOneWhichStaysUnspent) {
  start_mission({{}});
  run_frames(1);
  // No box count was saved, so it reads as 0, and a wounded player gets the pop-up instead of the
  // refusal for full health.
  wound();
  hud().add_health();
  EXPECT_EQ(speed(), 0);
  EXPECT_TRUE(active("Canvas/HealthPopUp"));
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 0);

  // Called directly, this gives the reward of a watched video: the count goes from 0 to 1, the
  // pop-up closes and the game runs again. The new box is kept for a later add_health.
  hud().HealthAddonVideo();
  EXPECT_EQ(speed(), 1);
  EXPECT_FALSE(active("Canvas/HealthPopUp"));
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 1);
  EXPECT_EQ(text("Canvas/HealthBoxes"), "1");
}

TEST_F(HudTest, AVideoAtTheTopOfTheBoxCountKeepsTheCountInsteadOfWrapping) {
  // Adding one to the largest int would overflow, so the count has to stay where it is while the
  // game still goes on.
  prefs().set(keys::TotalHealthBox, std::numeric_limits<int>::max());
  start_mission({{}});
  run_frames(1);
  hud().HealthAddonVideo();
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), std::numeric_limits<int>::max());
  EXPECT_EQ(text("Canvas/HealthBoxes"), std::to_string(std::numeric_limits<int>::max()));
  EXPECT_EQ(speed(), 1);
}

TEST_F(HudTest, AWatchedVideoEarnsABoxThroughTheAdsService) {
  fl::AppConfig config;
  config.settings.ad_unit_id =
      "fireline-ads-0000000000000000/0000000000";  // the ads stand-in only serves a well-formed one
  // The ad unit is part of the configuration an application is built from, so the fixture's one is
  // replaced. Resetting first destroys the old application before the new one is built; assignment
  // alone would have both alive for a moment.
  app.reset();
  app = std::make_unique<fl::Application>(std::move(config));
  json scene = json::parse(mission_scene({{}}));
  // The common scene has neither the ads service nor a video panel, and the watch button needs
  // both to earn a box.
  scene["objects"].push_back(json::parse(R"({"name": "Ads", "components": [{"type": "AdsManager"}]})"));
  scene["objects"].push_back(json::parse(R"({"name": "Video",
    "components": [{"type": "RewardedVideoPanel", "panel": "Video/Panel", "countdown": "Video/Panel"}],
    "children": [{"name": "Panel", "active": false, "components": [{"type": "Text"}]}]})"));
  add_scene("Mode1", scene.dump());
  prefs().set(keys::SelectLevel, 1);
  start("Mode1");
  run_for(1);  // the first video loads
  wound();
  hud().add_health();
  ASSERT_EQ(speed(), 0);
  // Pressing the real button also covers the link from its named operation to WatchVideoForHealth.
  press("Canvas/HealthPopUp/WatchVideo");
  run_for(6);  // videos play in real time, the game stands still meanwhile
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 1);
  EXPECT_EQ(speed(), 1);
  EXPECT_FALSE(active("Canvas/HealthPopUp"));
}

TEST_F(HudTest, NoBoxThenCloseRestartsTheGameWithNothingEarned) {
  start_mission({{}});
  run_frames(1);
  wound();
  hud().add_health();
  hud().WatchVideoForHealth();  // no video service in this scene: nothing happens
  EXPECT_EQ(speed(), 0);
  // This is what the pop-up's Close button calls. It restarts the clock without adding a box,
  // unlike the end of a video.
  hud().back_from_health();
  EXPECT_EQ(speed(), 1);
  EXPECT_FALSE(active("Canvas/HealthPopUp"));
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 0);
}

}  // namespace
}  // namespace mission_test
