/*
 * Checks the daily rewards calendar at three levels: the pure rule that says which day can be
 * claimed, the text form of claim times and waits, and the component running in a scene. The scene
 * tests set a fake wall clock, claim, move the clock on and claim again, then read the stored
 * preferences, the shown texts and the days a subscriber heard. Time in the scene and time on the
 * wall clock are separate, so a test moves each one itself.
 */
#include <gtest/gtest.h>

#include "support/scoped_time_zone.h"

#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/core/log.h"
#include "framework/daily_rewards/daily_rewards.h"
#include "framework/daily_rewards/wall_clock.h"
#include "support/app_test.h"

namespace fl {
namespace {

using namespace std::chrono_literals;
using TimePoint = DailyRewards::TimePoint;

// 1 May 2024, 09:00 UTC, the moment that claims and clock offsets are counted from.
const TimePoint kStart = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 9h;

// One row of the rule: the last day claimed, how long ago, and the expected answer. A claimable
// day of 0 means nothing can be claimed yet, and the wait then says how long is left.
struct AvailabilityCase {
  const char* name;
  int last_day;
  bool claimed;
  std::chrono::minutes since;
  int claimable;
  std::chrono::seconds wait;
};

class Availability : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(Availability, OneClaimADayTheNextBetweenOneAndTwoDaysAfter) {
  const auto& c = GetParam();
  std::optional<TimePoint> last;
  // Without a claim the time stays empty, which is different from a claim made at some early date.
  if (c.claimed) last = kStart;
  auto a = DailyRewards::availability(c.last_day, last, kStart + c.since, 7);
  EXPECT_EQ(a.claimable_day, c.claimable);
  EXPECT_EQ(a.wait, c.wait);
}

// The wait is 24 h less the time since the claim: 1 h later leaves 23 h, and a clock set back 2 h
// leaves 26 h. From 24 h up to but not including 48 h the next day is offered, so 47:59 after day
// 3 gives day 4, while 48 h gives day 1. Day 7 is the last, so day 1 follows it. A claim 25 h in
// the future is not waited for but starts again at day 1.
INSTANTIATE_TEST_SUITE_P(
    DailyRewards, Availability,
    ::testing::Values(AvailabilityCase{"NoClaim", 0, false, 0min, 1, 0s},
                      AvailabilityCase{"JustClaimed", 1, true, 0min, 0, 24h},
                      AvailabilityCase{"AnHourLater", 1, true, 60min, 0, 23h},
                      AvailabilityCase{"OneDayLater", 1, true, 24h, 2, 0s},
                      AvailabilityCase{"AlmostTwoDaysLater", 3, true, 47h + 59min, 4, 0s},
                      AvailabilityCase{"TwoDaysLater", 3, true, 48h, 1, 0s},
                      AvailabilityCase{"AfterTheLastDay", 7, true, 30h, 1, 0s},
                      AvailabilityCase{"ClockSetBack", 2, true, -2h, 0, 26h},
                      AvailabilityCase{"ClaimMoreThanADayAhead", 2, true, -25h, 1, 0s}),
    [](const auto& info) { return std::string(info.param.name); });

using fl::testing::ScopedTimeZone;

TEST(ClaimTimeText, IsIso8601WithSevenFractionDigitsAndTheOffsetAndReadsBack) {
  // The zone is fixed so the result does not depend on the machine. On 1 May its summer time
  // applies, two hours ahead of UTC, so 09:00 UTC is written as 11:00 with +02:00.
  ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
  // One tick is 100 ns, the last of the seven fraction digits, so 1234567 ticks print as .1234567.
  TimePoint moment = kStart + CalendarTicks{1'234'567};
  std::string text = DailyRewards::format_claim_time(moment);
  EXPECT_EQ(text, "2024-05-01T11:00:00.1234567+02:00");
  EXPECT_EQ(DailyRewards::parse_claim_time(text), moment);
  EXPECT_EQ(DailyRewards::parse_claim_time("2024-05-01T09:00:00.0000000+00:00"), kStart);
  // A negative offset is added back: 04:30 plus 4:30 is 09:00 UTC.
  EXPECT_EQ(DailyRewards::parse_claim_time("2024-05-01T04:30:00.0000000-04:30"), kStart);
}

// The format is strict: the fraction needs exactly seven digits, the offset is required and a
// trailing space is refused. Values must exist too, so month 13, 30 February, 29 February 2023 and
// hour 24 all fail.
TEST(ClaimTimeText, MalformedTextsGiveNothing) {
  for (const char* bad : {"", "yesterday", "2024-05-01T09:00:00+00:00", "2024-05-01T09:00:00.0000000",
                          "2024-05-01T09:00:00.0000000+00:00 ", "2024-13-01T09:00:00.0000000+00:00",
                          "2024-05-01T09:00:00.000000+00:00", "2024-02-30T09:00:00.0000000+00:00",
                          "2023-02-29T09:00:00.0000000+00:00", "2024-05-01T24:00:00.0000000+00:00"})
    EXPECT_FALSE(DailyRewards::parse_claim_time(bad)) << bad;
}

TEST(ClaimTimeText, FarDatesReadBackWithoutOverflow) {
  // With the local zone at UTC the text is written with +00:00 and can be compared with the input
  // as it is.
  ScopedTimeZone tz("UTC0");
  using namespace std::chrono;
  // A 64-bit count of nanoseconds from 1970 reaches only about 292 years each way, so a conversion
  // through it would overflow on both of these dates.
  for (const char* text : {"0001-01-01T00:00:00.0000000+00:00", "9999-12-31T23:59:59.9999999+00:00"}) {
    const auto moment = DailyRewards::parse_claim_time(text);
    ASSERT_TRUE(moment) << text;
    EXPECT_EQ(DailyRewards::format_claim_time(*moment), text);
  }
  EXPECT_EQ(DailyRewards::parse_claim_time("2024-02-29T00:00:00.0000000+00:00"), TimePoint{sys_days{year{2024} / 2 / 29}});
}

TEST(ClaimWait, IsShownAsHoursMinutesSeconds) {
  EXPECT_EQ(DailyRewards::format_wait(23h + 5min + 9s), "23:05:09");
  // The hours are not padded, unlike the minutes and seconds.
  EXPECT_EQ(DailyRewards::format_wait(0s), "0:00:00");
}

class DailyRewardsTest : public fl::testing::AppTest {
 protected:
  DailyRewardsTest() {
    add_scene("calendar", R"({"objects": [
      {"name": "Calendar", "components": [{"type": "Canvas"}, {"type": "DailyRewards",
          "rewards": [{"unit": "Coins", "reward": 100}, {"unit": "Coins", "reward": 200}, {"unit": "Gift", "reward": 0}],
          "days": [{"label": "Calendar/D1", "amount": "Calendar/A1"}, {"label": "Calendar/D2"}, {"label": "Calendar/D3"}],
          "status_text": "Calendar/Status", "claim_button": "Calendar/Claim"}],
       "children": [
          {"name": "D1", "components": [{"type": "Text"}]}, {"name": "A1", "components": [{"type": "Text"}]},
          {"name": "D2", "components": [{"type": "Text"}]}, {"name": "D3", "components": [{"type": "Text"}]},
          {"name": "Status", "components": [{"type": "Text"}]},
          {"name": "Claim", "components": [{"type": "Button", "on_press": [
              {"target": "Calendar", "component": "DailyRewards", "operation": "claim"}]}]}]}
    ]})");
    // Set before the scene starts, so the calendar never sees the machine's real time.
    WallClock::set(kStart);
    start("calendar");
    subscription = DailyRewards::subscribe_claim([this](int day) { claims.push_back(day); });
  }
  // The days announced to the fixture's own subscriber, in order.
  std::vector<int> claims;
  int subscription = 0;
};

TEST_F(DailyRewardsTest, ShowsItsDaysAndWhetherADayCanBeClaimed) {
  EXPECT_EQ(text("Calendar/D1"), "Day 1");
  EXPECT_EQ(text("Calendar/D3"), "Day 3");
  // The text joins the reward's number and its unit. Only the first day names an amount text in
  // this scene.
  EXPECT_EQ(text("Calendar/A1"), "100 Coins");
  EXPECT_EQ(text("Calendar/Status"), "You can claim your reward!");
  EXPECT_TRUE(get<Button>("Calendar/Claim").interactable);
}

TEST_F(DailyRewardsTest, AClaimIsStoredAnnouncedAndTheNextWaitsADay) {
  press("Calendar/Claim");
  EXPECT_EQ(claims, (std::vector<int>{1}));
  EXPECT_EQ(prefs().get(daily_reward_keys::LastReward), 1);
  EXPECT_EQ(DailyRewards::parse_claim_time(prefs().get(daily_reward_keys::LastRewardTime)), kStart);
  EXPECT_EQ(text("Calendar/Status"), "Come back in 24:00:00 for your next reward");
  EXPECT_FALSE(get<Button>("Calendar/Claim").interactable);

  get<DailyRewards>("Calendar").claim();  // same day: nothing
  EXPECT_EQ(claims.size(), 1u);

  WallClock::advance(1h);
  // The status text is brought up to date as frames run, and a little over a second is enough. The
  // frames do not move the wall clock, so the text reads exactly 23:00:00.
  run_for(1.1);
  EXPECT_EQ(text("Calendar/Status"), "Come back in 23:00:00 for your next reward");
  // Together with the hour above this makes exactly 24 h, the first moment at which day 2 can be
  // claimed.
  WallClock::advance(23h);
  get<DailyRewards>("Calendar").claim();
  EXPECT_EQ(claims, (std::vector<int>{1, 2}));
}

TEST_F(DailyRewardsTest, HugeDebugHoursOrAFarClaimDateNeverOverflowTheClock) {
  // Both ends of the int range are tried, since hours added to a time point can overflow in either
  // direction.
  for (int hours : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    prefs().set(daily_reward_keys::DebugTime, hours);
    prefs().set(daily_reward_keys::LastRewardTime, "9999-12-31T23:59:59.9999999+00:00");
    prefs().set(daily_reward_keys::LastReward, 1);
    get<DailyRewards>("Calendar").refresh();  // the sanitizer build reports any overflow here
    // Emptied on each pass, so the size below counts this pass's claim alone.
    claims.clear();
    get<DailyRewards>("Calendar").claim();
    EXPECT_EQ(claims.size(), 1u) << hours;  // the far claim is more than a day ahead: day 1 again
  }
}

TEST_F(DailyRewardsTest, AfterItsLastDayTheCalendarStartsAgain) {
  for (int i = 0; i < 4; ++i) {
    get<DailyRewards>("Calendar").claim();
    // 25 h falls between one and two days, so each claim follows on from the last. With three
    // rewards the fourth claim is day 1 again.
    WallClock::advance(25h);
  }
  EXPECT_EQ(claims, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(DailyRewardsTest, TheDebugHoursMoveItsNow) {
  get<DailyRewards>("Calendar").claim();
  // The wall clock stays where it was; the 24 debug hours alone bring day 2 within reach.
  prefs().set(daily_reward_keys::DebugTime, 24);
  get<DailyRewards>("Calendar").claim();
  EXPECT_EQ(claims, (std::vector<int>{1, 2}));
}

TEST_F(DailyRewardsTest, AnUnsubscribedListenerHearsNoMoreClaims) {
  int other = 0;
  int id = DailyRewards::subscribe_claim([&other](int) { ++other; });
  get<DailyRewards>("Calendar").claim();
  // The id removes just this listener, so the fixture's own still hears the second claim.
  DailyRewards::unsubscribe_claim(id);
  WallClock::advance(25h);
  get<DailyRewards>("Calendar").claim();
  EXPECT_EQ(other, 1);
  EXPECT_EQ(claims.size(), 2u);
}

TEST_F(DailyRewardsTest, AStoredClaimTimeThatIsNotADateOffersDayOne) {
  // A last reward of 2 would lead to day 3 if its time could be read; without a time the count is
  // dropped.
  prefs().set(daily_reward_keys::LastReward, 2);
  prefs().set(daily_reward_keys::LastRewardTime, "garbage");
  get<DailyRewards>("Calendar").claim();
  EXPECT_EQ(claims, (std::vector<int>{1}));
  EXPECT_TRUE(log().contains("daily rewards: stored claim time \"garbage\" is not a date; day 1 is offered"));
}

}  // namespace
}  // namespace fl
