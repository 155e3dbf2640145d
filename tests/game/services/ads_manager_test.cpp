/*
 * Runs the ads and coin services in small scenes with a simulated ad network, and checks what ends
 * up in the preferences and on the counters. A test starts the menu first, which creates the
 * AdsManager and hands out the first health boxes, and then loads another scene if it needs one. A
 * video has to be loaded before it can be shown, so tests call wait_for_video before asking for
 * one. What a finished video pays depends on the scene that is active at that moment.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/mission/level_handling.h"
#include "game/mission/play_ui.h"
#include "game/services/ad_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/time_management.h"
#include "game/state/keys.h"
#include "sdk/analytics/analytics.h"
#include "services_fixture.h"

namespace {

using services_testing::kAdsObject;

// The shared ads object is spliced in as JSON text, which is why the string is built at run time.
// Two coin texts are listed so that a test can tell redrawing every counter from redrawing just
// one.
const std::string kMenu = std::string(R"({"objects": [)") + kAdsObject + R"(,
  {"name": "Canvas", "children": [
    {"name": "coins1", "components": [{"type": "Text"}]},
    {"name": "coins2", "components": [{"type": "Text"}]},
    {"name": "boxes", "components": [{"type": "Text"}]}]},
  {"name": "GameObject", "components": [
    {"type": "AdManager", "total_cash": ["Canvas/coins1", "Canvas/coins2"], "total_health_box": "Canvas/boxes"}]}
]})";

// Serves as both Mode1 and Mode2. It holds the parts the reward touches: the box counter and the
// pop-up that closes once a box is granted.
const std::string kMission = R"({"objects": [
  {"name": "HUD", "components": [{"type": "playUI", "pause_panel": "Pause", "instructional_panel": "Inst",
    "show_map_btn": "ShowMap", "hide_map_btn": "HideMap", "total_health_box": "Boxes", "health_box_pop_up": "NoBoxes"}]},
  {"name": "Pause"}, {"name": "Inst"}, {"name": "ShowMap"}, {"name": "HideMap"},
  {"name": "Boxes", "components": [{"type": "Text"}]},
  {"name": "NoBoxes"}
]})";

class AdsManagerTest : public services_testing::ServicesTest {
 protected:
  AdsManagerTest() {
    scene("main_menu", kMenu);
    scene("Mode1", kMission);
    scene("Mode2", kMission);
    scene("level_end", R"({"objects": [{"name": "Result"}]})");
  }
  // Counts over the whole list of recorded events, so a second login event sent at any point of a
  // test shows up.
  int login_events() {
    int n = 0;
    for (auto& e : fl::sdk::analytics_events()) n += e.name == fl::sdk::VisitAnalytics::kLoginEvent;
    return n;
  }
};

TEST_F(AdsManagerTest, FirstStartHandsOutThreeHealthBoxesOnceAndDrawsTheCounters) {
  start("main_menu");
  EXPECT_EQ(prefs().get(keys::FirstStart), 1);
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 3);
  EXPECT_EQ(text("Canvas/boxes"), "3");
  EXPECT_EQ(text("Canvas/coins1"), "0");
  EXPECT_EQ(text("Canvas/coins2"), "0");

  // A count below three shows that the second start neither adds boxes nor tops them up.
  prefs().set(keys::TotalHealthBox, 1);
  load("main_menu");
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 1);
  EXPECT_EQ(text("Canvas/boxes"), "1");
}

TEST_F(AdsManagerTest, CoinsAddUpFromTheStoredBalanceAndRedrawEveryCounter) {
  start("main_menu");
  AdManager::Instance->show_coin_text(500);
  // 500 + 7 + 40 = 547. A total remembered from the first call would give 540 instead, so the
  // second call has to read the stored balance again.
  prefs().set(keys::TotalCash, prefs().get(keys::TotalCash) + 7);  // paid elsewhere meanwhile
  AdManager::Instance->show_coin_text(40);
  EXPECT_EQ(prefs().get(keys::TotalCash), 547);
  EXPECT_EQ(text("Canvas/coins1"), "547");
  EXPECT_EQ(text("Canvas/coins2"), "547");
}

TEST_F(AdsManagerTest, AHugeAmountStopsAtTheLargestBalanceInsteadOfWrapping) {
  start("main_menu");
  // The sum would be 2,500,000,000, more than a 32-bit int can hold, so the balance stops at
  // 2,147,483,647.
  prefs().set(keys::TotalCash, 2'000'000'000);
  AdManager::Instance->show_coin_text(500'000'000);
  EXPECT_EQ(prefs().get(keys::TotalCash), 2'147'483'647);
}

// A scene and what one finished video adds there.
struct RewardCase {
  std::string scene;
  int coins_added;
  int boxes_added;
};

class RewardByScene : public AdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardByScene, AVideoWatchedToTheEndPaysWhatTheActiveSceneGrants) {
  const RewardCase& c = GetParam();
  start("main_menu");  // hands out the first three boxes
  if (c.scene != "main_menu") load(c.scene);
  // The cases that grant a box are the missions; the result screen grants nothing and skips the
  // mission checks.
  bool mission = c.boxes_added > 0;
  if (mission) app->clock().set_game_speed(0);  // the no-box pop-up pauses the mission
  // Taken after the scenes have loaded, so the differences below leave out the three boxes of the
  // first start.
  int coins = prefs().get(keys::TotalCash), boxes = prefs().get(keys::TotalHealthBox);
  wait_for_video();
  AdsManager::Instance->ShowRewardedAd();
  ASSERT_TRUE(fl::sdk::AdNetwork::showing());
  run_for(fl::sdk::AdNetwork::config().video_seconds + 0.1);  // real time: plays on while paused
  ASSERT_FALSE(fl::sdk::AdNetwork::showing());
  EXPECT_EQ(prefs().get(keys::TotalCash) - coins, c.coins_added);
  EXPECT_EQ(prefs().get(keys::TotalHealthBox) - boxes, c.boxes_added);
  if (c.scene == "main_menu") {
    EXPECT_EQ(text("Canvas/coins1"), std::to_string(coins + 500));
  }
  if (mission) {
    // The reward also ends the pause: the game runs at normal speed again and the pop-up is gone.
    EXPECT_EQ(app->clock().game_speed(), 1);
    EXPECT_EQ(text("Boxes"), std::to_string(boxes + 1));
    EXPECT_FALSE(active("NoBoxes"));
  }
}

// The scene's name becomes part of the test's name, so it must be unique among the cases and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, RewardByScene,
                         ::testing::Values(RewardCase{"main_menu", 500, 0}, RewardCase{"Mode1", 0, 1},
                                           RewardCase{"Mode2", 0, 1}, RewardCase{"level_end", 0, 0}),
                         [](const auto& info) { return info.param.scene; });

TEST_F(AdsManagerTest, AfterAPaidVideoTheNextOneLoads) {
  start("main_menu");
  wait_for_video();
  AdsManager::Instance->ShowRewardedAd();
  // Ends the video at once as watched to the end, without running the clock through its length.
  fl::sdk::AdNetwork::showing()->finish();
  EXPECT_EQ(prefs().get(keys::TotalCash), 500);
  EXPECT_FALSE(AdsManager::Instance->rewardedAd->is_loaded());
  wait_for_video();
  EXPECT_TRUE(AdsManager::Instance->rewardedAd->is_loaded());
}

TEST_F(AdsManagerTest, AVideoWatchedOnTheResultScreenChangesNothingSaved) {
  start("main_menu");
  load("level_end");
  // Compares everything stored, not just coins and boxes. The sizes are asserted first because the
  // loop uses the same index in both lists.
  auto before = prefs().entries();
  wait_for_video();
  AdsManager::Instance->ShowRewardedAd();
  fl::sdk::AdNetwork::showing()->finish();
  auto after = prefs().entries();
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].value, after[i].value) << before[i].key;
}

TEST_F(AdsManagerTest, AVideoAfterALevelWonPaysItsCoinsOnceMoreAndSaysSo) {
  // Takes the place of the bare result scene from the fixture, this time with the component that
  // pays for the level.
  scene("level_end", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Won", "children": [{"name": "Video", "components": [{"type": "Text"}]}]},
      {"name": "Lost"}, {"name": "Coins", "components": [{"type": "Text"}]}, {"name": "Line", "components": [{"type": "Text"}]}]},
    {"name": "Result", "components": [{"type": "level_end", "level_complete": "Canvas/Won", "level_fail": "Canvas/Lost",
      "total_cash": "Canvas/Coins", "double_cash": "Canvas/Won/Video", "t_head_shot": "Canvas/Line", "t_soldiers": "Canvas/Line",
      "t_levelScore": "Canvas/Line", "t_totalLevelScore": "Canvas/Line"}]}]})");
  // The result screen takes the outcome and score from these statics, so they are set before it
  // loads. Loading pays 100, the first video another 100, and the second leaves the balance at
  // 200.
  n_level_handeling::level_handeling::is_complete = true;
  n_level_handeling::level_handeling::i_score = 100;
  start("main_menu");
  load("level_end");
  ASSERT_EQ(prefs().get(keys::TotalCash), 100);
  EXPECT_EQ(text("Canvas/Won/Video"), "WATCH A VIDEO: +100 COINS");
  for (int video = 0; video < 2; ++video) {  // the second pays nothing: once only
    wait_for_video();
    AdsManager::Instance->ShowRewardedAd();
    fl::sdk::AdNetwork::showing()->finish();
    EXPECT_EQ(prefs().get(keys::TotalCash), 200);
    EXPECT_EQ(text("Canvas/Coins"), "200");
    EXPECT_FALSE(active("Canvas/Won/Video"));
  }
}

TEST_F(AdsManagerTest, AVideoClosedEarlyPaysNothingAndLoadsAnother) {
  start("main_menu");
  wait_for_video();
  get<AdManager>("GameObject").ShowAd();
  // Closing, unlike finishing, ends the video without its reward.
  fl::sdk::AdNetwork::showing()->close();
  EXPECT_EQ(prefs().get(keys::TotalCash), 0);
  wait_for_video();
  EXPECT_TRUE(AdsManager::Instance->rewardedAd->is_loaded());
}

TEST_F(AdsManagerTest, AskingBeforeAVideoHasLoadedDoesNothing) {
  start("main_menu");
  get<AdManager>("GameObject").ShowAd();
  AdsManager::Instance->ShowRewardedAd();
  EXPECT_FALSE(fl::sdk::AdNetwork::showing());
  // Neither request may be kept and paid later, so time passes before the balance is checked.
  run_for(10);
  EXPECT_EQ(prefs().get(keys::TotalCash), 0);
}

TEST_F(AdsManagerTest, AFailedLoadIsLoggedAndTriedAgainLater) {
  // Set before the menu starts, because the manager's first load begins there and is the one that
  // has to fail.
  fl::sdk::AdNetwork::fail_next_loads(1);
  start("main_menu");
  wait_for_video();
  EXPECT_FALSE(AdsManager::Instance->rewardedAd->is_loaded());
  EXPECT_TRUE(fl::log().contains("Rewarded video failed to load: no fill"));
  // Long enough for both the pause before the next attempt and the loading itself.
  run_for(31);
  EXPECT_TRUE(AdsManager::Instance->rewardedAd->is_loaded());
}

TEST_F(AdsManagerTest, AFailedLoadIsTriedAgainWhileThePopUpHoldsTheGame) {
  fl::sdk::AdNetwork::fail_next_loads(1);
  start("main_menu");
  wait_for_video();
  // Game time stands still at speed 0, so the next attempt has to be timed by real time.
  app->clock().set_game_speed(0);
  run_for(31);
  EXPECT_TRUE(AdsManager::Instance->rewardedAd->is_loaded());
}

TEST_F(AdsManagerTest, LoadingTheMenuAgainKeepsTheFirstManagerAndItsOneLoginEvent) {
  start("main_menu");
  AdsManager* first = AdsManager::Instance;
  TimeManagement* first_clock = TimeManagement::instance;
  EXPECT_TRUE(fl::log().contains("Enabling data collection."));
  load("Mode1");
  load("main_menu");
  load("main_menu");
  EXPECT_EQ(AdsManager::Instance, first);
  EXPECT_EQ(TimeManagement::instance, first_clock);
  // Comparing the pointers would not reveal a second manager left alive beside the first, so the
  // live ones are counted too. A handle may be empty, hence the check before the cast.
  int managers = 0;
  for (auto& h : app->scenes().live_components())
    if (h.get() && dynamic_cast<AdsManager*>(h.get())) ++managers;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(login_events(), 1);
  EXPECT_EQ(fl::sdk::VisitAnalytics::user_property(fl::sdk::VisitAnalytics::kSignUpMethodProperty), "Google");
  EXPECT_EQ(fl::sdk::VisitAnalytics::visit_timeout(), std::chrono::minutes(30));
}

TEST_F(AdsManagerTest, SetEventPassesTheNameUnchangedToTheSecondService) {
  start("main_menu");
  AdsManager::Instance->SetEvent("Level 3 Completed");
  auto& last = fl::sdk::analytics_events().back();
  EXPECT_EQ(last.service, fl::sdk::VisitAnalytics::kService);
  EXPECT_EQ(last.name, "Level 3 Completed");
}

TEST_F(AdsManagerTest, VolumeFollowsTheStoredValueAndStopLeavesItStored) {
  start("main_menu");
  auto& source = get<fl::AudioSource>("AdsManager");
  // Starts from a volume other than 0, so that the silence after play must come from the stored
  // value and not from the source.
  source.volume = 0.8f;
  AdsManager::Instance->play_bgMusic();
  EXPECT_EQ(source.volume, 0.0f);  // nothing stored yet
  AdsManager::Instance->set_vol_bgMusic(0.4f);
  EXPECT_FLOAT_EQ(prefs().get(keys::Volume), 0.4f);
  // Stopping silences the source alone; the stored 0.4 is what the next play goes back to.
  AdsManager::Instance->stop_bgMusic();
  EXPECT_EQ(source.volume, 0.0f);
  EXPECT_FLOAT_EQ(prefs().get(keys::Volume), 0.4f);
  AdsManager::Instance->play_bgMusic();
  EXPECT_FLOAT_EQ(source.volume, 0.4f);
}

TEST_F(AdsManagerTest, RateUsOpensThisAppsStorePage) {
  start("main_menu");
  AdsManager::Instance->rateUs();
  auto& s = app->host().settings();
  EXPECT_EQ(app->host().opened_links().back(), s.store_web_details_link + s.package_id);
}

}  // namespace
