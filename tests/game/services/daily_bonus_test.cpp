/*
 * Runs a small menu scene against a clock set by the tests and checks which daily bonus is
 * offered, what a claim pays and stores, and how claim times are written as text. Preferences live
 * in a store file, so run_at can rebuild the application and start the menu at a chosen moment
 * while the stored number and claim time carry over. A test over several days therefore repeats
 * run_at, GiveBonus and quit in that order, because a claim blocks further offers until the game
 * quits. The ClaimTime tests call the encoding functions directly and start no game.
 */
#include <gtest/gtest.h>

#include "support/scoped_time_zone.h"

#include <cstdlib>
#include <ctime>

#include "engine/core/log.h"
#include "framework/daily_rewards/wall_clock.h"
#include "game/services/claim_time.h"
#include "game/services/daily_bonus.h"
#include "game/services/time_management.h"
#include "game/state/keys.h"
#include "services_fixture.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::sys_days;
using std::chrono::system_clock;

// Three bonuses: cash 50, gold 5, cash 100; the coin counter shows the balance.
const std::string kMenu = std::string(R"({"objects": [)") + services_testing::kAdsObject + R"(,
  {"name": "GameObject", "components": [{"type": "AdManager", "total_cash": ["GameObject/Coins"], "total_health_box": "GameObject/Health"}],
   "children": [{"name": "Coins", "components": [{"type": "Text"}]}, {"name": "Health", "components": [{"type": "Text"}]}]},
  {"name": "Bonus", "components": [{"type": "DailyBonus", "dailyBonusUIObject": "Bonus/UI", "dailyBonuses": [
      {"bonusType": 0, "bonusAmount": 50, "bonusAmountText": "Bonus/UI/B0/Amount", "bonusButton": "Bonus/UI/B0"},
      {"bonusType": 1, "bonusAmount": 5, "bonusAmountText": "Bonus/UI/B1/Amount", "bonusButton": "Bonus/UI/B1"},
      {"bonusType": 0, "bonusAmount": 100, "bonusAmountText": "Bonus/UI/B2/Amount", "bonusButton": "Bonus/UI/B2"}]}],
   "children": [{"name": "UI", "active": false, "children": [
      {"name": "B0", "components": [{"type": "Button"}, {"type": "Image"}], "children": [
        {"name": "Amount", "components": [{"type": "Text", "text": "50"}]}, {"name": "Icon", "components": [{"type": "Image"}]}]},
      {"name": "B1", "components": [{"type": "Button"}, {"type": "Image"}], "children": [
        {"name": "Amount", "components": [{"type": "Text", "text": "5"}]}, {"name": "Icon", "components": [{"type": "Image"}]}]},
      {"name": "B2", "components": [{"type": "Button"}, {"type": "Image"}], "children": [
        {"name": "Amount", "components": [{"type": "Text", "text": "100"}]}, {"name": "Icon", "components": [{"type": "Image"}]}]}]}]}
]})";

// 2024-03-01 12:00:00 UTC.
const system_clock::time_point kFirstDay = sys_days{std::chrono::year{2024} / 3 / 1} + 12h;

using fl::testing::ScopedTimeZone;

class DailyBonusTest : public services_testing::ServicesTest {
 protected:
  // With a zero offset, a gap on the local clock equals the elapsed hours, so the hour counts in
  // the tests can be read directly.
  DailyBonusTest() : tz_("UTC0") {
    scene("main_menu", kMenu);
    // Rebuilds the application on an empty store file. The scene registered above is added again
    // by that restart.
    use_store_file();
  }
  // One run of the game at `now`: starts the menu and lets the check routine finish.
  void run_at(system_clock::time_point now) {
    // The application is rebuilt first, so the components start anew and what they know of earlier
    // runs comes from the store file.
    restart();
    fl::WallClock::set(now);
    start("main_menu");
    run_for(1.1);
  }
  // The extra frame lets the game handle the quit. After a claim has left DONT_SHOW_AGAIN_ at 0,
  // this brings it back to 1 in the store for the next run.
  void quit() {
    app->host().quit();
    run_frames(1);
  }
  DailyBonus& bonus() { return get<DailyBonus>("Bonus"); }
  bool offered() { return active("Bonus/UI"); }
  // Checks the panel and all three buttons: the offered one must be usable with white images, the
  // others unusable with black images at alpha 0.67. A failed ASSERT_TRUE leaves this helper but
  // not the test that called it.
  void expect_offered(int index) {
    ASSERT_TRUE(offered());
    EXPECT_EQ(bonus().currentBonus, index);
    for (int i = 0; i < 3; ++i) {
      std::string b = "Bonus/UI/B" + std::to_string(i);
      bool on = i == index;
      EXPECT_EQ(get<fl::Button>(b).interactable, on) << b;
      fl::Color want = on ? fl::Color{1, 1, 1, 1} : fl::Color{0, 0, 0, 0.67f};
      for (auto* image : object(b)->get_components_in_children<fl::Image>(true)) {
        EXPECT_FLOAT_EQ(image->color.a, want.a) << b;
        EXPECT_FLOAT_EQ(image->color.r, want.r) << b;
      }
    }
  }
  // A member, so that the zone holds during the set-up of the scene and the whole test body.
  ScopedTimeZone tz_;
};

// Does the steps of run_at by hand, because it has to look before the check fires: 0.9 s is short
// of the one second delay, and 0.9 + 0.2 = 1.1 s is past it.
TEST_F(DailyBonusTest, AFreshStoreOffersTheFirstBonusOneSecondAfterThePanelStarts) {
  restart();
  fl::WallClock::set(kFirstDay);
  start("main_menu");
  run_for(0.9);
  EXPECT_FALSE(offered());
  run_for(0.2);
  expect_offered(0);
}

TEST_F(DailyBonusTest, ClaimingACashBonusRecordsItAndNothingMoreIsOfferedThisRun) {
  run_at(kFirstDay);
  // The balance starts at 30 so that the two amounts can be told apart: the claim of 50 makes
  // TotalCash 80, while CashPref holds just the 50 claimed.
  prefs().set(keys::TotalCash, 30);
  bonus().GiveBonus(0);
  EXPECT_EQ(prefs().get(keys::CashPref), 50);
  EXPECT_EQ(prefs().get(keys::TotalCash), 80);
  EXPECT_EQ(text("GameObject/Coins"), "80");
  // The stored number is the index of the bonus to offer next, so claiming index 0 leaves 1.
  EXPECT_EQ(prefs().get(keys::DAILY_BONUS_NUMBER_), 1);
  EXPECT_EQ(prefs().get(keys::DONT_SHOW_AGAIN_), 0);
  EXPECT_EQ(prefs().get(keys::DAILY_BONUS_LAST_TIME_), claim_time::encode_text(kFirstDay));
  EXPECT_FALSE(get<fl::Button>("Bonus/UI/B0").interactable);
  EXPECT_FALSE(offered());

  // Thirty hours would make the next bonus due in a new run. Here the object is merely switched
  // off and on in the same run, with the flag still at 0, so nothing may appear.
  fl::WallClock::advance(30h);
  object("Bonus")->set_active(false);
  object("Bonus")->set_active(true);
  run_for(1.1);
  EXPECT_FALSE(offered());
}

TEST_F(DailyBonusTest, TheBalanceAndTheRunningTotalStopAtTheTopOfTheirRange) {
  run_at(kFirstDay);
  // TotalCash has 47 left below the largest 32-bit value and CashPref has 27, so adding 50 would
  // overflow both. Each must end at 2147483647 and not wrap to a negative amount.
  prefs().set(keys::TotalCash, 2147483600);
  prefs().set(keys::CashPref, 2147483620);
  bonus().GiveBonus(0);
  EXPECT_EQ(prefs().get(keys::TotalCash), 2147483647);
  EXPECT_EQ(prefs().get(keys::CashPref), 2147483647);
}

// One return to the game after claiming bonus 0: the hours since the claim and the index expected
// then.
struct NextRunCase {
  const char* name;
  std::chrono::hours after_claim;
  int offered;  // -1: nothing
};

// Each case runs as a test of its own name, which gives it its own store file, so no case sees the
// claim of another.
class NextRun : public DailyBonusTest, public ::testing::WithParamInterface<NextRunCase> {};

// A day here is 24 full hours on the local clock, not a change of date. After a claim at 12:00, a
// return 23 h later falls on the next date but still counts as the same day; 24 h to 47 h is the
// next day, and 48 h means a day was missed.
TEST_P(NextRun, TheNextBonusComesOnlyOnTheFollowingDay) {
  run_at(kFirstDay);
  bonus().GiveBonus(0);
  quit();
  run_at(kFirstDay + GetParam().after_claim);
  if (GetParam().offered < 0) {
    EXPECT_FALSE(offered());
  } else {
    if (!offered()) run_for(1.1);  // a missed day restarts the sequence a second later
    expect_offered(GetParam().offered);
  }
}

// The limits are tried from both sides, 23 h against 24 h and 47 h against 48 h. A clock five
// hours before the claim must offer nothing, so setting it back does not bring the first bonus
// again.
INSTANTIATE_TEST_SUITE_P(DailyBonus, NextRun,
                         ::testing::Values(NextRunCase{"SameDay", 23h, -1}, NextRunCase{"NextDay", 24h, 1},
                                           NextRunCase{"LateNextDay", 47h, 1}, NextRunCase{"DayMissed", 48h, 0},
                                           NextRunCase{"ClockSetBack", -5h, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The runs start at 0, 25, 50 and 51 hours. The gaps of 25 h are one day each, so the index goes
// 0, 1, 2, and the cash claims add up to 50 + 100 = 150.
TEST_F(DailyBonusTest, ASequenceOverDaysEndsWithTheLastBonusAndStartsAgain) {
  run_at(kFirstDay);
  bonus().GiveBonus(0);
  quit();
  run_at(kFirstDay + 25h);
  expect_offered(1);
  bonus().GiveBonus(1);  // gold: no saved amount changes
  EXPECT_EQ(prefs().get(keys::CashPref), 50);
  EXPECT_EQ(prefs().get(keys::TotalCash), 50);
  quit();
  run_at(kFirstDay + 50h);
  expect_offered(2);
  bonus().GiveBonus(2);
  EXPECT_EQ(prefs().get(keys::CashPref), 150);
  EXPECT_EQ(prefs().get(keys::DAILY_BONUS_NUMBER_), 0);
  // With the claim time gone there is no day to wait for, which is why the run just one hour later
  // already offers the first bonus.
  EXPECT_FALSE(prefs().has(keys::DAILY_BONUS_LAST_TIME_));
  quit();
  run_at(kFirstDay + 51h);
  expect_offered(0);
}

TEST_F(DailyBonusTest, AStoredClaimTimeThatDoesNotDecodeCountsAsNoClaim) {
  // The text is written in one run and read in the next: run_at rebuilds the application, and the
  // store file carries the value over.
  restart();
  prefs().set(keys::DAILY_BONUS_LAST_TIME_, "yesterday");
  run_at(kFirstDay);
  expect_offered(0);
  EXPECT_TRUE(fl::log().contains("daily bonus: stored claim time \"yesterday\" does not decode; taken as no claim"));
  EXPECT_EQ(prefs().get(keys::DAILY_BONUS_LAST_TIME_), "yesterday");  // kept until the next claim
}

// A claim time that cannot count (undecodable, or far ahead of now) restarts the series at day 1,
// and the claim then leads to day 2, whatever bonus number was stored with it.
class UnusableClaim : public DailyBonusTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableClaim, RestartsTheSeriesAtTheFirstBonus) {
  restart();
  // 400 days ahead is treated as unusable, whereas a claim five hours ahead, as in ClockSetBack,
  // counts and blocks the offer.
  const std::string stored = std::string(GetParam()) == "ahead" ? claim_time::encode_text(kFirstDay + 24h * 400) : "yesterday";
  prefs().set(keys::DAILY_BONUS_LAST_TIME_, stored);
  // Number 1 would select the second bonus if it were kept, so offering index 0 shows that it is
  // dropped together with the claim time.
  prefs().set(keys::DAILY_BONUS_NUMBER_, 1);
  run_at(kFirstDay);
  expect_offered(0);
  EXPECT_EQ(prefs().get(keys::DAILY_BONUS_NUMBER_), 0);
  bonus().GiveBonus(0);
  quit();
  run_at(kFirstDay + 25h);
  expect_offered(1);
}

INSTANTIATE_TEST_SUITE_P(DailyBonus, UnusableClaim, ::testing::Values("undecodable", "ahead"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(DailyBonusTest, AStoredBonusNumberOutsideTheSequenceStartsItAgain) {
  run_at(kFirstDay);
  bonus().GiveBonus(0);
  // With three bonuses the usable numbers are 0 to 2. The claim time stays valid, so the 25 h gap
  // would have offered index 1 had the number not been changed to 9.
  prefs().set(keys::DAILY_BONUS_NUMBER_, 9);
  quit();
  run_at(kFirstDay + 25h);
  expect_offered(0);
  EXPECT_EQ(prefs().get(keys::DAILY_BONUS_NUMBER_), 0);
  bonus().GiveBonus(0);
  quit();
  run_at(kFirstDay + 50h);
  expect_offered(1);
}

TEST_F(DailyBonusTest, QuittingAllowsTheNextBonusAgain) {
  run_at(kFirstDay);
  bonus().GiveBonus(0);
  quit();
  // The claim left this flag at 0, so the 1 comes from quit().
  EXPECT_EQ(prefs().find(keys::DONT_SHOW_AGAIN_), 1);
}

TEST_F(DailyBonusTest, ResetStartsTheSequenceAgainASecondLater) {
  run_at(kFirstDay);
  // Two claims move the sequence past its start. The flag is then put back to 1 by hand, because
  // no quit happens before the reset and a 0 would block the offer.
  bonus().GiveBonus(0);
  bonus().GiveBonus(1);
  prefs().set(keys::DONT_SHOW_AGAIN_, 1);
  bonus().ResetDailyBonus();
  EXPECT_EQ(prefs().get(keys::DAILY_BONUS_NUMBER_), 0);
  EXPECT_FALSE(prefs().has(keys::DAILY_BONUS_LAST_TIME_));
  run_for(1.1);
  expect_offered(0);
}

// The stored form: two top bits 1 and 0, then UTC ticks of 100 ns since 0001-01-01.
TEST(ClaimTime, AKnownMomentEncodesToItsTickValueAndDecodesToLocalTime) {
  ScopedTimeZone tz("UTC0");
  // Noon on 2024-03-01 is tick 638448912000000000. Setting the top bit makes the signed 64-bit
  // value 638448912000000000 - 9223372036854775808 = -8584923124854775808.
  EXPECT_EQ(claim_time::encode(kFirstDay), -8584923124854775808LL);
  EXPECT_EQ(claim_time::encode_text(kFirstDay), "-8584923124854775808");
  EXPECT_EQ(claim_time::decode_local("-8584923124854775808")->count(), 638448912000000000LL);
}

TEST(ClaimTime, DecodingUsesTheOffsetInForceAtTheStoredMoment) {
  // Central European time: +1 h in winter, +2 h in summer (from the last Sunday of March).
  ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
  // One hour in ticks of 100 ns. The text holds UTC, and the offset is added on decoding, so the
  // winter value comes back one hour later than the UTC ticks.
  constexpr long long kHour = 36'000'000'000LL;
  std::string winter = claim_time::encode_text(kFirstDay);
  EXPECT_EQ(claim_time::decode_local(winter)->count(), 638448912000000000LL + kHour);
  // 60 days after 1 March is 30 April, in summer time, so the local clock has moved by 60 days and
  // one extra hour.
  auto summer = kFirstDay + std::chrono::days{60};
  EXPECT_EQ(claim_time::decode_local(claim_time::encode_text(summer))->count(),
            claim_time::local_ticks(summer).count());
  EXPECT_EQ(claim_time::local_ticks(summer).count() - claim_time::local_ticks(kFirstDay).count(),
            60 * 24 * kHour + kHour);
}

// The whole text must be one signed 64-bit number with the right top bits and a date in range. The
// fourth case is a valid value with a space after it, and the twenty nines do not fit into 64
// bits. The last case has correct top bits, but its other 62 bits are all set, which is more ticks
// than the calendar holds.
TEST(ClaimTime, TextsThatAreNotALocalTickValueDoNotDecode) {
  for (const char* bad : {"", "abc", "12x", "-8584923124854775808 ", "638448336000000000" /* no kind bits */,
                          "4611686018427387904" /* kind bits 0 and 1 */, "99999999999999999999",
                          "-4611686018427387905" /* past 9999-12-31 */}) {
    EXPECT_FALSE(claim_time::decode_local(bad)) << bad;
  }
}

TEST_F(DailyBonusTest, AcrossTheSpringClockChangeTheLocalDayCounts) {
  // Replaces the fixture's UTC for this test and, being local, is destroyed before it.
  ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
  // 2024-03-30 12:00 CET, then 2024-03-31 12:00 CEST: 23 hours apart, one local day.
  auto claim = sys_days{std::chrono::year{2024} / 3 / 30} + 11h;
  run_at(claim);
  bonus().GiveBonus(0);
  quit();
  // The same 23 h offer nothing in UTC, as the SameDay case shows. Here the local clock has gone
  // forward 24 h, which makes the second bonus due.
  run_at(claim + 23h);
  expect_offered(1);
}

}  // namespace
