/*
 * Claims days from a two-day reward calendar and checks the log, the prize panel, the coin counter
 * and the stored totals. One claim is answered by two listeners: one announces the prize and pays
 * it into TotalCash through AdManager, the other, on the Listener object, adds it to deathcash.
 * The tests move the clock and call claim(), so the time since the last claim decides which day is
 * paid.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/daily_rewards/daily_rewards.h"
#include "framework/daily_rewards/wall_clock.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

using namespace std::chrono_literals;

// Day 1 pays 100 coins, day 2 is a gift of amount 0.
const char* kMenu = R"({"objects": [
  {"name": "Canvas", "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
  {"name": "GameObject", "components": [{"type": "AdManager", "total_cash": ["Canvas/Coins"], "total_health_box": "Canvas/Coins"}]},
  {"name": "Calendar", "components": [
      {"type": "DailyRewards", "rewards": [
          {"unit": "Coins", "reward": 100, "picture": "ui/coins"}, {"unit": "Mystery Gift", "reward": 0, "picture": "ui/gift"}],
       "prize_panel": "Calendar/Prize", "prize_text": "Calendar/Prize/Text", "prize_image": "Calendar/Prize/Image"},
      {"type": "DailyRewardsClaimHandler", "calendar": "Calendar"}],
   "children": [{"name": "Prize", "active": false, "children": [
      {"name": "Text", "components": [{"type": "Text"}]}, {"name": "Image", "components": [{"type": "Image"}]}]}]},
  {"name": "Listener", "components": [{"type": "IntegrationDailyRewards", "calendar": "Calendar", "textReward": "Listener/Text"}],
   "children": [{"name": "Text", "components": [{"type": "Text"}]}]}
]})";

class DailyRewardsClaimTest : public fl::testing::AppTest {
 protected:
  DailyRewardsClaimTest() {
    add_scene("main_menu", kMenu);
    // Set before the scene starts, so the calendar works from a known moment from its first frame
    // on.
    fl::WallClock::set(std::chrono::sys_days{std::chrono::year{2024} / 5 / 1});
    start("main_menu");
  }
  fl::DailyRewards& calendar() { return get<fl::DailyRewards>("Calendar"); }
  // 25 hours is more than one day and less than two, so the claim takes the following day of the
  // sequence. A jump of 49 hours would miss a day and fall back to day 1.
  void claim_next_day() {
    fl::WallClock::advance(25h);
    calendar().claim();
  }
};

TEST_F(DailyRewardsClaimTest, ADayWithCoinsPaysThemAndAnnouncesThePrize) {
  calendar().claim();
  EXPECT_TRUE(fl::log().contains("Day : 1"));
  EXPECT_TRUE(active("Calendar/Prize"));
  EXPECT_EQ(text("Calendar/Prize/Text"), "Congrates You have got 100 Coins!");
  EXPECT_EQ(get<fl::Image>("Calendar/Prize/Image").picture, "ui/coins");
  EXPECT_EQ(prefs().get(keys::TotalCash), 100);
  EXPECT_EQ(text("Canvas/Coins"), "100");
}

TEST_F(DailyRewardsClaimTest, TheBalanceAndTheRunningTotalStopAtTheTopOfTheirRange) {
  // TotalCash has 47 left below the top and deathcash has nothing left, so the prize of 100 would
  // overflow both.
  prefs().set(keys::TotalCash, 2147483600);
  prefs().set(keys::deathcash, 2147483647);
  calendar().claim();
  EXPECT_EQ(prefs().get(keys::TotalCash), 2147483647);
  EXPECT_EQ(prefs().get(keys::deathcash), 2147483647);
}

// Both totals keep the 100 from day 1. An amount of 0 selects the gift wording, which names the
// unit and gives no number.
TEST_F(DailyRewardsClaimTest, ADayOfAmountZeroAnnouncesTheGiftAndPaysNothing) {
  calendar().claim();
  claim_next_day();
  EXPECT_TRUE(fl::log().contains("Day : 2"));
  EXPECT_TRUE(fl::log().contains("Reward2 : 0"));
  EXPECT_EQ(text("Calendar/Prize/Text"), "You got Mystery Gift!");
  EXPECT_EQ(prefs().get(keys::TotalCash), 100);
  EXPECT_EQ(prefs().get(keys::deathcash), 100);
}

TEST_F(DailyRewardsClaimTest, TheSecondListenerKeepsItsOwnTotalWhileEnabled) {
  calendar().claim();
  EXPECT_EQ(text("Listener/Text"), "You got 100 Coins!");
  EXPECT_EQ(prefs().get(keys::deathcash), 100);

  // While its object is inactive the listener hears no claim, so deathcash stays at 100 as
  // TotalCash grows to 200.
  object("Listener")->set_active(false);
  fl::WallClock::advance(49h);  // back to day 1
  calendar().claim();
  EXPECT_EQ(prefs().get(keys::deathcash), 100);
  EXPECT_EQ(prefs().get(keys::TotalCash), 200);

  // The listener goes on from its own 100 and reaches 200, not 300: the claim made while it was
  // off is not made up for later.
  object("Listener")->set_active(true);
  fl::WallClock::advance(49h);
  calendar().claim();
  EXPECT_EQ(prefs().get(keys::deathcash), 200);
}

TEST_F(DailyRewardsClaimTest, WithoutTheMenuCountersThePrizeIsAnnouncedAndTheMissingPayerLogged) {
  // An inactive object is enough to leave the payment without its AdManager. The announcement does
  // not depend on the payment, so the player still sees the prize text.
  object("GameObject")->set_active(false);
  calendar().claim();
  EXPECT_TRUE(fl::log().contains("error: daily rewards: no AdManager on \"GameObject\"; the prize was not paid"));
  EXPECT_EQ(text("Calendar/Prize/Text"), "Congrates You have got 100 Coins!");
}

}  // namespace
