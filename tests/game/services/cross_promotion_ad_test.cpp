/*
 * Covers the promotion tile, which shows the next app of a fixed list each time it is activated,
 * and the text form in which its position is stored. The stored index is read when the tile
 * appears, picks the app, and is written back increased by one, as Base64 of its decimal digits.
 * From then on the tile draws a frame of the icon per update, and a tap logs the app's tag and
 * opens its store link. Tests set the stored index before the start, as the tile reads it there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/services/analytics_manager.h"
#include "game/services/cross_promotion_ad.h"
#include "game/state/keys.h"
#include "sdk/analytics/analytics.h"
#include "support/app_test.h"

namespace {

struct IndexCase {
  int index;
  const char* stored;
};

class PromoIndex : public ::testing::TestWithParam<IndexCase> {};

// Checks both directions. 12 is written as the characters "12" and becomes "MTI=", not the
// encoding of a single byte. Negative numbers also survive the round trip here; refusing them is
// left to the tile.
TEST_P(PromoIndex, TheIndexIsStoredAsBase64OfItsDigits) {
  EXPECT_EQ(promo_index::encode(GetParam().index), GetParam().stored);
  EXPECT_EQ(promo_index::decode(GetParam().stored), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(CrossPromotionAd, PromoIndex,
                         ::testing::Values(IndexCase{0, "MA=="}, IndexCase{1, "MQ=="}, IndexCase{7, "Nw=="},
                                           IndexCase{8, "OA=="}, IndexCase{12, "MTI="}, IndexCase{123, "MTIz"},
                                           IndexCase{-3, "LTM="}));

TEST(PromoIndexDecode, TextsThatAreNotBase64OfADecimalNumberGiveNothing) {
  // Decoding must use the whole text: missing padding, data after the padding and a space behind
  // the digit are each refused instead of being read in part.
  for (const char* bad : {"", "MA=", "MA", "M===", "!!!!", "MA==MA==", "YWJj" /* abc */, "MSA=" /* "1 " */})
    EXPECT_FALSE(promo_index::decode(bad)) << bad;
}

class CrossPromotionAdTest : public fl::testing::AppTest {
 protected:
  CrossPromotionAdTest() {
    add_scene("main_menu", R"({"objects": [
      {"name": "Analytics", "components": [{"type": "AnalyticsManager"}]},
      {"name": "Tile", "components": [{"type": "CrossPromotionAd", "adImage": "Tile/Icon", "lblAppName": "Tile/Name"}],
       "children": [{"name": "Icon", "components": [{"type": "Image"}]}, {"name": "Name", "components": [{"type": "Text"}]}]}
    ]})");
  }
  CrossPromotionAd& tile() { return get<CrossPromotionAd>("Tile"); }
  // Switching the object off and on counts as a new showing, so each call moves the tile one app
  // further.
  void show_again() {
    object("Tile")->set_active(false);
    object("Tile")->set_active(true);
  }
  std::string stored() { return prefs().get(keys::cpaGames); }
};

TEST_F(CrossPromotionAdTest, AnEmptyStoreStartsAtTheFirstAppAndStoresTheNext) {
  start("main_menu");
  EXPECT_EQ(tile().appName, "Rivet Rails");
  EXPECT_EQ(stored(), "MQ==");
  run_frames(1);
  EXPECT_EQ(text("Tile/Name"), "Rivet Rails");
  EXPECT_EQ(get<fl::Image>("Tile/Icon").picture, "promo/rivetrails001");
}

TEST_F(CrossPromotionAdTest, TheIndexWrapsFromTheLastAppToTheFirst) {
  // This is index 7, the last of eight apps. The tile stores 8 without wrapping it, and only the
  // next showing turns 8 into 0 and stores 1.
  prefs().set(keys::cpaGames, "Nw==");
  start("main_menu");
  EXPECT_EQ(tile().appName, "Pebble Orbit");
  EXPECT_EQ(stored(), "OA==");
  show_again();
  EXPECT_EQ(tile().appName, "Rivet Rails");
  EXPECT_EQ(stored(), "MQ==");
}

TEST_F(CrossPromotionAdTest, ShowingTheTileTwiceMoreAdvancesTwoApps) {
  start("main_menu");
  show_again();
  show_again();
  // The start shows app 0 and the two further showings apps 1 and 2, so 3 is stored for the next
  // one.
  EXPECT_EQ(tile().appName, "Kestrel Post");
  EXPECT_EQ(stored(), promo_index::encode(3));
}

// A stored text and the reason expected in the log line for it.
struct UnusableIndexCase {
  const char* stored;
  const char* why;
};

class UnusableIndex : public CrossPromotionAdTest, public ::testing::WithParamInterface<UnusableIndexCase> {};

TEST_P(UnusableIndex, IsLoggedAndTheTileStartsAgainFromTheFirstApp) {
  prefs().set(keys::cpaGames, GetParam().stored);
  // One start has to recover fully: the bad text is logged, app 0 is shown, and the store is
  // overwritten with a valid 1.
  start("main_menu");
  EXPECT_TRUE(fl::log().contains(
      fmt::format("promotion tile: stored index \"{}\" {}; starting from 0", GetParam().stored, GetParam().why)));
  EXPECT_EQ(tile().appName, "Rivet Rails");
  EXPECT_EQ(stored(), "MQ==");
}

INSTANTIATE_TEST_SUITE_P(CrossPromotionAd, UnusableIndex,
                         ::testing::Values(UnusableIndexCase{"not base64", "is not Base64 of a number"},
                                           UnusableIndexCase{"LTQ=" /* -4 */, "is negative"},
                                           UnusableIndexCase{"LTE=" /* -1 */, "is negative"}));

// The stored index selects the app; `prefix` and `frames` must agree with that app's row in the
// tile's table.
struct AnimationCase {
  const char* stored;
  std::string prefix;
  int frames;
};

class Animation : public CrossPromotionAdTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(Animation, AnAnimatedIconRunsThroughItsFramesAndStartsAgain) {
  prefs().set(keys::cpaGames, GetParam().stored);
  start("main_menu");
  const int n = GetParam().frames;
  // Runs one frame past the end to see the wrap: with 68 pictures, frame 68 shows "068" and frame
  // 69 shows "001" again.
  for (int frame = 1; frame <= n + 1; ++frame) {
    run_frames(1);
    int expected = frame > n ? 1 : frame;
    ASSERT_EQ(get<fl::Image>("Tile/Icon").picture, GetParam().prefix + fmt::format("{:03}", expected)) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(CrossPromotionAd, Animation,
                         ::testing::Values(AnimationCase{"Mg==", "promo/kestrelpost/kestrelpost_", 68},
                                           AnimationCase{"Nw==", "promo/pebbleorbit/pebbleorbit_", 85}));

TEST_F(CrossPromotionAdTest, FrameNamesHaveAtLeastThreeDigits) {
  start("main_menu");
  tile().currFileName = "P";
  // Set high enough for a four-digit number to be a valid frame, since three is the least number
  // of digits and not a limit: 5 gives "P005" and 1000 gives "P1000".
  tile().currMaxImage = 1000;
  tile().counter = 5;
  EXPECT_EQ(tile().imageFile(), "P005");
  tile().counter = 1000;
  EXPECT_EQ(tile().imageFile(), "P1000");
  // Without any pictures there is no file name, and the counter goes back to 1 instead of staying
  // at 1000.
  tile().currMaxImage = 0;
  EXPECT_EQ(tile().imageFile(), "");
  EXPECT_EQ(tile().counter, 1);
}

TEST_F(CrossPromotionAdTest, AMissingFrameLeavesTheIconWithoutAPicture) {
  start("main_menu");
  // No picture has this prefix. The icon must lose its old picture rather than keep showing the
  // previous app's.
  tile().currFileName = "promo/none_";
  run_frames(1);
  EXPECT_EQ(get<fl::Image>("Tile/Icon").picture, "");
}

TEST_F(CrossPromotionAdTest, ATapLogsTheAppsTagAndOpensItsStoreLink) {
  prefs().set(keys::cpaGames, "Mg==");
  start("main_menu");
  run_frames(1);  // the analytics service starts before the tile can be tapped
  tile().tapOnAd();
  auto& last = fl::sdk::analytics_events().back();
  EXPECT_EQ(last.service, fl::sdk::EventAnalytics::kService);
  EXPECT_EQ(last.name, "PROMO_Ad_KESTRELPOST");
  EXPECT_EQ(app->host().opened_links().back(), "market://details?id=net.fireline.kestrelpost");
}

// The tile's table and the shipped icons come from the same list.
TEST_F(CrossPromotionAdTest, TheTableMatchesTheShippedPromotionList) {
  start("main_menu");
  std::ifstream in(app->host().assets_dir() / "promo" / "apps.json");
  auto apps = nlohmann::json::parse(in);
  // Equal sizes are required before the loop, which indexes the tile's parallel lists by the
  // position in the shipped file.
  ASSERT_EQ(apps.size(), tile().appNames.size());
  for (size_t i = 0; i < apps.size(); ++i) {
    EXPECT_EQ(apps[i]["name"], tile().appNames[i]);
    EXPECT_EQ(apps[i]["tag"], tile().analyticNames[i]);
    EXPECT_EQ(apps[i]["prefix"], tile().filename[i]);
    EXPECT_EQ(apps[i]["frames"], tile().totalImages[i]);
    EXPECT_EQ(apps[i]["android_url"], tile().androiAppUrls[i]);
    EXPECT_EQ(apps[i]["ios_url"], tile().iOSAppUrls[i]);
  }
  // Spelled out as well, because the animation cases above rely on 68 frames at index 2 and 85 at
  // index 7.
  EXPECT_EQ(tile().totalImages, (std::vector<int>{1, 1, 68, 1, 1, 1, 1, 85}));
}

}  // namespace
