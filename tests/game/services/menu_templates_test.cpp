/*
 * Starts a menu built from the shipped service templates and works it through its buttons, so the
 * templates' object paths and button wiring are tested along with the code behind them. Each test
 * opens a panel, presses what a player would press, and checks the stored values and which panels
 * remain open. The daily bonus, the video offer, the rating pop-up, the reward calendar and the
 * promotion tile are covered. The paths in the tests have to match the templates, so renaming an
 * object there breaks them.
 */
#include <gtest/gtest.h>

#include "framework/daily_rewards/wall_clock.h"
#include "game/services/ad_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/show_pop_ups.h"
#include "game/state/keys.h"
#include "sdk/analytics/analytics.h"
#include "services_fixture.h"

namespace {

// The menu's service templates, placed as the main menu places them.
const char* kMenu = R"({"objects": [
  {"name": "Services", "template": "templates/services/services.json"},
  {"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
    {"name": "coin_text", "components": [{"type": "Text"}]},
    {"name": "health_text", "components": [{"type": "Text"}]},
    {"name": "daily_reward_landscape", "active": false, "children": [
      {"name": "DailyRewards", "template": "templates/services/daily_rewards.json",
       "override": {".": {"DailyRewards": {"window": "../"}}}}]},
    {"name": "CrossPromotion", "template": "templates/services/promo_tile.json"}]},
  {"name": "GameObject", "components": [
    {"type": "AdManager", "total_cash": ["Overlay/coin_text"], "total_health_box": "Overlay/health_text"}]},
  {"name": "DailyBonus", "template": "templates/services/daily_bonus.json"},
  {"name": "PopUps", "template": "templates/services/pop_ups.json"}
]})";

class MenuTemplatesTest : public services_testing::ServicesTest {
 protected:
  MenuTemplatesTest() {
    scene("main_menu", kMenu);
    // The date is fixed before the menu starts, so the daily rewards never depend on the day the
    // tests run.
    fl::WallClock::set(std::chrono::sys_days{std::chrono::year{2024} / 6 / 1});
    start("main_menu");
  }
};

TEST_F(MenuTemplatesTest, TheDailyBonusPanelOffersTheFirstDayAndItsButtonClaimsIt) {
  // The panel does not have to be there at once; this gives it time to open by itself.
  run_for(1.1);
  ASSERT_TRUE(active("DailyBonus/Panel"));
  EXPECT_FALSE(get<fl::Button>("DailyBonus/Panel/box/bonus_2").interactable);
  press("DailyBonus/Panel/box/bonus_1");
  EXPECT_EQ(prefs().get(keys::CashPref), 50);
  EXPECT_FALSE(active("DailyBonus/Panel"));
}

TEST_F(MenuTemplatesTest, TheDailyBonusPanelClosesWithoutAClaim) {
  run_for(1.1);
  press("DailyBonus/Panel/box/close");
  EXPECT_FALSE(active("DailyBonus/Panel"));
  // Asks whether the key exists, since reading a missing number gives 0 and would not show that
  // nothing was written.
  EXPECT_FALSE(prefs().has(keys::DAILY_BONUS_LAST_TIME_));
}

TEST_F(MenuTemplatesTest, TheCoinOfferPlaysAVideoThatCanBeClosedEarlyOrWatchedForCoins) {
  wait_for_video();
  get<show_pop_Ups>("PopUps").show_pop_ups();
  ASSERT_TRUE(active("PopUps/coin_rewardedvideo_pop_up"));
  press("PopUps/coin_rewardedvideo_pop_up/box/watch");
  EXPECT_FALSE(active("PopUps/coin_rewardedvideo_pop_up"));
  // The offer closes with the press, while the video panel is given a frame to appear.
  run_frames(1);
  ASSERT_TRUE(active("Services/VideoPanel"));
  EXPECT_EQ(text("Services/VideoPanel/countdown"), "Reward in 5 s");
  press("Services/VideoPanel/close");
  run_frames(1);
  EXPECT_FALSE(active("Services/VideoPanel"));
  EXPECT_EQ(prefs().get(keys::TotalCash), 0);

  // The video closed early is used up, so another has to load before the next request.
  wait_for_video();
  get<AdManager>("GameObject").ShowAd();
  // Just over the 5 s countdown. No button is pressed, so the reward and the closing of the panel
  // come from time alone.
  run_for(5.2);
  EXPECT_EQ(prefs().get(keys::TotalCash), 500);
  EXPECT_EQ(text("Overlay/coin_text"), "500");
  EXPECT_FALSE(active("Services/VideoPanel"));
}

TEST_F(MenuTemplatesTest, TheRatingPopUpOpensTheStorePageAndCloses) {
  // This stored value makes the same call show the rating pop-up; the coin offer came up with
  // nothing stored.
  prefs().set(keys::ShowPopUp, 2);
  get<show_pop_Ups>("PopUps").show_pop_ups();
  ASSERT_TRUE(active("PopUps/rateUS_popUp"));
  press("PopUps/rateUS_popUp/box/rate");
  EXPECT_EQ(prefs().get(keys::ShowRate_us), 1);
  EXPECT_FALSE(active("PopUps/rateUS_popUp"));
}

TEST_F(MenuTemplatesTest, TheCalendarPaysItsFirstDayAnnouncesItAndCloses) {
  object("Overlay/daily_reward_landscape")->set_active(true);
  EXPECT_EQ(text("Overlay/daily_reward_landscape/DailyRewards/box/day_4/label"), "Day 4");
  EXPECT_EQ(text("Overlay/daily_reward_landscape/DailyRewards/box/status"), "You can claim your reward!");
  press("Overlay/daily_reward_landscape/DailyRewards/box/claim");
  EXPECT_EQ(prefs().get(keys::TotalCash), 100);
  // The claim is written under both keys, and each must hold the full 100.
  EXPECT_EQ(prefs().get(keys::deathcash), 100);
  EXPECT_EQ(text("Overlay/daily_reward_landscape/DailyRewards/Prize/box/text"), "Congrates You have got 100 Coins!");
  EXPECT_EQ(get<fl::Image>("Overlay/daily_reward_landscape/DailyRewards/Prize/box/image").picture, "pictures/coin")
      << "the prize shows its picture, not a bare square";
  press("Overlay/daily_reward_landscape/DailyRewards/Prize/box/ok");
  EXPECT_FALSE(active("Overlay/daily_reward_landscape/DailyRewards/Prize"));
  press("Overlay/daily_reward_landscape/DailyRewards/box/close");
  EXPECT_FALSE(active("Overlay/daily_reward_landscape"));
  // Closing switches off the parent, which the scene names as the window with "../", and not the
  // calendar itself. Switching the parent on again is therefore enough to bring the calendar back.
  object("Overlay/daily_reward_landscape")->set_active(true);
  EXPECT_TRUE(active("Overlay/daily_reward_landscape/DailyRewards"));
}

TEST_F(MenuTemplatesTest, ATapOnTheTileLogsItsAppAndOpensTheStorePage) {
  run_frames(1);
  press("Overlay/CrossPromotion");
  // The event, the link and the picture must all belong to the same app.
  EXPECT_EQ(fl::sdk::analytics_events().back().name, "PROMO_Ad_RIVETRAILS");
  EXPECT_EQ(app->host().opened_links().back(), "market://details?id=net.fireline.rivetrails");
  EXPECT_EQ(get<fl::Image>("Overlay/CrossPromotion/icon").picture, "promo/rivetrails001");
}

}  // namespace
