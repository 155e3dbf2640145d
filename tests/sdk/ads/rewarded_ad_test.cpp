/*
 * Takes rewarded ads through loading, showing, paying and closing in a running application. A
 * typical test creates an ad, hooks the recorder to its callbacks, requests a load and steps
 * frames until it is ready; show() then makes it the network's showing ad, and the panel in the
 * scene counts the video down. The recorded reports are compared as a list, so their order matters
 * as well as their content.
 */
#include <gtest/gtest.h>

#include "sdk/ads/rewarded_ad.h"
#include "sdk/ads/rewarded_video_panel.h"
#include "support/app_test.h"

namespace fl::sdk {
namespace {

constexpr const char* kUnit = "fireline-ads-0000000000000000/0000000000";

// Records what an ad reports, in order.
struct Events {
  std::vector<std::string> seen;
  // The callbacks keep a pointer to this object, so it must stay in place for as long as the ad
  // can still report.
  void watch(RewardedAd& ad) {
    ad.user_earned_reward.push_back([this](RewardedAd&, const Reward& r) { seen.push_back("reward " + r.type); });
    ad.closed.push_back([this](RewardedAd&) { seen.push_back("closed"); });
    ad.failed_to_load.push_back([this](RewardedAd&, const std::string& why) { seen.push_back("failed: " + why); });
  }
};

class RewardedAdTest : public fl::testing::AppTest {
 protected:
  // The panel component sits on the parent, which stays active, so it can switch on the child
  // "Panel" that starts inactive. The Close button reaches it through its on_press entry.
  RewardedAdTest() {
    add_scene("ads", R"({"objects": [
      {"name": "Ads", "components": [{"type": "Canvas"}, {"type": "RewardedVideoPanel", "panel": "Ads/Panel", "countdown": "Ads/Panel/Countdown"}],
       "children": [{"name": "Panel", "active": false, "children": [
         {"name": "Countdown", "components": [{"type": "Text"}]},
         {"name": "Close", "components": [{"type": "Button", "on_press": [
             {"target": "Ads", "component": "RewardedVideoPanel", "operation": "close_video"}]}]}]}]}
    ]})");
    start("ads");
  }
  // Watches before loading so that a failed load is recorded too; after a failure the returned ad
  // is simply not loaded. The caller's pointer keeps the ad alive.
  std::shared_ptr<RewardedAd> loaded_ad() {
    auto ad = RewardedAd::create(kUnit);
    events.watch(*ad);
    ad->load(AdRequest{});
    run_frames(AdNetwork::config().load_frames);
    return ad;
  }
  Events events;
};

TEST_F(RewardedAdTest, ALoadFinishesAfterItsFramesAndShowingClearsTheLoadedFlag) {
  auto ad = RewardedAd::create(kUnit);
  ad->load(AdRequest{});
  run_frames(AdNetwork::config().load_frames - 1);
  EXPECT_FALSE(ad->is_loaded());
  run_frames(1);
  EXPECT_TRUE(ad->is_loaded());
  ad->show();
  EXPECT_FALSE(ad->is_loaded());
  EXPECT_TRUE(ad->showing());
  EXPECT_EQ(AdNetwork::showing(), ad);
}

// The countdown rounds up: one frame into a 5 s video it still says 5, and 3 s later, with just
// under 2 s left, it says 2. Another 2.1 s passes the end.
TEST_F(RewardedAdTest, AVideoShowsItsPanelCountsDownInRealTimeAndPaysAtTheEnd) {
  auto ad = loaded_ad();
  ad->show();
  app->clock().set_game_speed(0);  // a paused game does not stop the video
  run_frames(1);
  EXPECT_TRUE(active("Ads/Panel"));
  EXPECT_EQ(text("Ads/Panel/Countdown"), "Reward in 5 s");
  run_for(3);
  EXPECT_EQ(text("Ads/Panel/Countdown"), "Reward in 2 s");
  EXPECT_TRUE(events.seen.empty());
  run_for(2.1);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"reward coins", "closed"}));
  // The reports come as the video ends, but the panel is checked only after one more frame.
  run_frames(1);
  EXPECT_FALSE(active("Ads/Panel"));
}

TEST_F(RewardedAdTest, ClosingEarlyReportsOnlyTheClose) {
  auto ad = loaded_ad();
  ad->show();
  // The panel needs a frame to appear before its Close button can be pressed.
  run_frames(1);
  press("Ads/Panel/Close");
  EXPECT_EQ(events.seen, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(AdNetwork::showing());
}

TEST_F(RewardedAdTest, FinishingAtOncePaysThenCloses) {
  auto ad = loaded_ad();
  ad->show();
  ad->finish();
  ad->finish();  // a finished video reports nothing more
  EXPECT_EQ(events.seen, (std::vector<std::string>{"reward coins", "closed"}));
}

// Covers both early cases: before any load was requested, and while one is pending because no
// frame has run since.
TEST_F(RewardedAdTest, ShowingAVideoThatHasNotLoadedDoesNothing) {
  auto ad = RewardedAd::create(kUnit);
  ad->show();
  ad->load(AdRequest{});
  ad->show();
  EXPECT_FALSE(ad->showing());
}

TEST_F(RewardedAdTest, TestsCanMakeTheNextLoadsFail) {
  AdNetwork::fail_next_loads(1);
  auto first = loaded_ad();
  EXPECT_FALSE(first->is_loaded());
  EXPECT_EQ(events.seen, (std::vector<std::string>{"failed: no fill"}));
  auto second = loaded_ad();
  EXPECT_TRUE(second->is_loaded());
}

TEST_F(RewardedAdTest, AnAdUnitOutsideTheNetworksFormNeverLoads) {
  auto ad = RewardedAd::create("my-ad-unit");
  events.watch(*ad);
  ad->load(AdRequest{});
  run_frames(AdNetwork::config().load_frames);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"failed: the ad unit identifier is not in the network's form"}));
}

TEST(AdUnitId, TheNetworksFormIsPublisherAndUnitDigits) {
  EXPECT_TRUE(AdNetwork::is_valid_ad_unit_id(kUnit));
  // Besides the empty string, the bad forms are a missing unit part, 15 publisher digits instead
  // of 16, a letter among the unit digits, another prefix, and 11 unit digits instead of 10.
  for (const char* bad : {"", "fireline-ads-0000000000000000", "fireline-ads-000000000000000/0000000000",
                          "fireline-ads-0000000000000000/000000000a", "xx-ads-unit-0000000000000000/0000000000",
                          "fireline-ads-0000000000000000/00000000000"})
    EXPECT_FALSE(AdNetwork::is_valid_ad_unit_id(bad)) << bad;
}

TEST_F(RewardedAdTest, SteppingTwiceInOneFrameMovesAdsOnOnce) {
  auto ad = RewardedAd::create(kUnit);
  ad->load(AdRequest{});
  // Passing the same first argument each time makes these calls count as one frame. The check
  // needs load_frames to be at least 2, as a single step would otherwise finish the load.
  for (int i = 0; i < AdNetwork::config().load_frames; ++i) AdNetwork::step(1000, 1.0 / 60);
  EXPECT_FALSE(ad->is_loaded());
}

TEST_F(RewardedAdTest, ADroppedAdIsForgottenAndReportsNothing) {
  auto ad = loaded_ad();
  ad->show();
  std::weak_ptr<RewardedAd> gone = ad;
  ad.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_FALSE(AdNetwork::showing());
  // Longer than the 5 s video, so a reward or close still pending would have been recorded.
  run_for(6);
  EXPECT_TRUE(events.seen.empty());
}

}  // namespace
}  // namespace fl::sdk
