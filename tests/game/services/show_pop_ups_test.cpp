/*
 * Calls the pop-up scheduler again and again and checks which pop-up opens and how its two stored
 * counters move. CheckCounter flips between 1 and 0 with each call, and the step in ShowPopUp
 * advances on the calls that turn it to 1. Seven steps, 0 to 6, therefore take 14 calls. Tests
 * jump to a step by writing ShowPopUp.
 */
#include <gtest/gtest.h>

#include "game/services/show_pop_ups.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

class ShowPopUpsTest : public fl::testing::AppTest {
 protected:
  ShowPopUpsTest() {
    add_scene("main_menu", R"({"objects": [
      {"name": "Popups", "components": [{"type": "show_pop_Ups", "coin_rewardedvideo_pop_up": "Coin",
        "health_rewardedvideo_pop_up": "Health", "rateUS_popUp": "Rate"}]},
      {"name": "Coin", "active": false}, {"name": "Health", "active": false}, {"name": "Rate", "active": false}
    ]})");
    start("main_menu");
  }
  // Calls the scheduler once with every pop-up closed; returns the one it opened, or "".
  std::string call() {
    // The scheduler does not close what it opened, so a pop-up left from an earlier call would be
    // reported again. Two opened at once would give a joined name such as "CoinRate" and fail the
    // comparison.
    for (const char* p : {"Coin", "Health", "Rate"}) object(p)->set_active(false);
    get<show_pop_Ups>("Popups").show_pop_ups();
    std::string opened;
    for (const char* p : {"Coin", "Health", "Rate"})
      if (active(p)) opened += p;
    return opened;
  }
};

// Calls 1, 3, 5 and so on run steps 0, 1, 2 and onwards, and the even calls show nothing. Steps 0,
// 2 and 4 have a pop-up, which gives calls 1, 5 and 9; call 13 runs step 6 and call 15 is step 0
// again.
TEST_F(ShowPopUpsTest, FourteenCallsOfferCoinsRatingAndHealthThenTheCycleStartsAgain) {
  std::vector<std::string> expected(15, "");
  expected[0] = "Coin";    // call 1
  expected[4] = "Rate";    // call 5
  expected[8] = "Health";  // call 9
  expected[14] = "Coin";   // call 15
  for (int i = 0; i < 15; ++i) EXPECT_EQ(call(), expected[i]) << "call " << i + 1;
}

TEST_F(ShowPopUpsTest, TheFirstCallsStepAndAlternateTheCounter) {
  EXPECT_EQ(call(), "Coin");
  EXPECT_EQ(prefs().get(keys::CheckCounter), 1);
  EXPECT_EQ(prefs().get(keys::ShowPopUp), 1);
  EXPECT_EQ(call(), "");
  EXPECT_EQ(prefs().get(keys::CheckCounter), 0);
  EXPECT_EQ(call(), "");
  EXPECT_EQ(prefs().get(keys::ShowPopUp), 2);
}

TEST_F(ShowPopUpsTest, AfterRatingTheRatingStepShowsNothingButStillAdvances) {
  get<show_pop_Ups>("Popups").rate_us();
  EXPECT_EQ(prefs().get(keys::ShowRate_us), 1);
  auto& s = app->host().settings();
  EXPECT_EQ(app->host().opened_links().back(), s.store_web_details_link + s.package_id);
  // Step 2 is the rating step. It must move on to 3 even with nothing to show, or the schedule
  // would stay there.
  prefs().set(keys::ShowPopUp, 2);
  EXPECT_EQ(call(), "");
  EXPECT_EQ(prefs().get(keys::ShowPopUp), 3);
}

class UnknownStep : public ShowPopUpsTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownStep, AStoredStepOutsideTheScheduleNeverChangesAndShowsNothing) {
  prefs().set(keys::ShowPopUp, GetParam());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(call(), "");
    // The flip goes on regardless of the step: 1 after the first, third and fifth call, 0 after
    // the others.
    EXPECT_EQ(prefs().get(keys::CheckCounter), i % 2 == 0 ? 1 : 0);
  }
  EXPECT_EQ(prefs().get(keys::ShowPopUp), GetParam());
}

// -1 and 7 lie directly outside the steps 0 to 6.
INSTANTIATE_TEST_SUITE_P(Steps, UnknownStep, ::testing::Values(-1, 7, 100));

TEST_F(ShowPopUpsTest, ThePopUpsStayOpenUntilTheirOwnButtonClosesThem) {
  get<show_pop_Ups>("Popups").show_pop_ups();
  EXPECT_TRUE(active("Coin"));
  get<show_pop_Ups>("Popups").show_pop_ups();
  EXPECT_TRUE(active("Coin"));
  get<show_pop_Ups>("Popups").hide_popUp(object("Coin"));
  EXPECT_FALSE(active("Coin"));
}

}  // namespace
