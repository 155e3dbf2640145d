/*
 * Checks that the menu's coin counters agree with the balance saved under keys::TotalCash. Both
 * tests save a starting balance, open the menu, then change the balance through button presses,
 * and in one case through direct component calls too. The counter texts are compared with what the
 * preferences hold at that moment. Steps share one running game, so each starts from the coins the
 * last one left.
 */
#include "game/state/wallet.h"

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/main_ui.h"
#include "game/services/ad_manager.h"
#include "game/state/keys.h"
#include "sdk/ads/rewarded_ad.h"
#include "../services/services_fixture.h"

namespace {

// Every coin counter of the shipped menu.
constexpr const char* kCounters[] = {"Overlay/TopBar/coins/coin_text", "Canvas/GunShop/coins/value"};

class CoinCounters : public services_testing::ServicesTest {
 protected:
  void open_menu(int coins) {
    prefs().set(keys::TotalCash, coins);
    start("main_menu");
    run_for(0.6);
  }
  void expect_counters_show_the_saved_balance(const std::string& after) {
    // The expected text is read from the store, so the check also fits rewards whose size the test
    // does not fix.
    const std::string saved = std::to_string(prefs().get(keys::TotalCash));
    for (const char* counter : kCounters) EXPECT_EQ(text(counter), saved) << counter << " after " << after;
  }
};

TEST_F(CoinCounters, EveryCounterShowsTheSavedBalanceAfterEveryKindOfChange) {
  open_menu(1600);
  press("Canvas/MainMenu/special_guns");
  press("Canvas/GunShop/gun_1/buy");
  ASSERT_EQ(prefs().get(keys::TotalCash), 600);
  expect_counters_show_the_saved_balance("a special gun");
  press("Canvas/GunShop/back");

  press("Canvas/MainMenu/shop");
  press("GunSelection/Grid/gun_2");
  press("GunSelection/buyBtn");
  ASSERT_EQ(prefs().get(keys::TotalCash), 100);
  expect_counters_show_the_saved_balance("a gun of the store");
  press("GunSelection/back");

  // The video has to be loaded before ShowAd; finishing it pays 500 coins, so 100 becomes 600.
  wait_for_video();
  get<AdManager>("GameObject").ShowAd();
  fl::sdk::AdNetwork::showing()->finish();
  ASSERT_EQ(prefs().get(keys::TotalCash), 600);
  expect_counters_show_the_saved_balance("a video");

  press("DailyBonus/Panel/box/bonus_1");
  ASSERT_GT(prefs().get(keys::TotalCash), 600);
  expect_counters_show_the_saved_balance("the daily bonus");

  const int before_reward = prefs().get(keys::TotalCash);
  get<main_UI>("Menu").showDailyReward();
  press("Overlay/daily_reward_landscape/DailyRewards/box/claim");
  ASSERT_GT(prefs().get(keys::TotalCash), before_reward);
  expect_counters_show_the_saved_balance("the daily reward");
}

TEST_F(CoinCounters, ASpecialGunIsRefusedByTheSavedBalanceWhichItsCounterShows) {
  open_menu(1600);
  // This first visit happens at 1600 coins: a balance remembered from it would still cover the
  // 1500 coin gun below, while the saved 1100 does not.
  press("Canvas/MainMenu/special_guns");
  press("Canvas/GunShop/back");
  press("Canvas/MainMenu/shop");
  press("GunSelection/Grid/gun_2");
  press("GunSelection/buyBtn");  // 500 coins: 1100 left
  press("GunSelection/back");
  press("Canvas/MainMenu/special_guns");
  EXPECT_EQ(text("Canvas/GunShop/coins/value"), "1100");
  press("Canvas/GunShop/gun_2/buy");  // 1500 coins
  EXPECT_TRUE(active("Canvas/GunShop/not_enough_cash"));
  EXPECT_EQ(prefs().get(keys::TotalCash), 1100);
  EXPECT_EQ(prefs().get(keys::UnlockGun(2)), 0);
}

}  // namespace
