#pragma once
// The daily reward calendar: one prize per day, claimed once a day. Day 1 is claimable with no
// claim stored; the next day becomes claimable when at least one and less than two whole days
// have passed since the last claim; after the last day, or after two or more whole days, the
// calendar starts again at day 1. A claim more than a day ahead of now (a clock set back, a
// tampered value) counts as no claim. A claim is announced to every subscribed listener.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/store/pref_key.h"
#include "engine/ui/widgets.h"
#include "framework/daily_rewards/wall_clock.h"

namespace fl {

// The calendar's own keys in the preference store.
namespace daily_reward_keys {
inline const PrefKey<int> LastReward{"LastReward"};                  // the day last claimed
inline const PrefKey<std::string> LastRewardTime{"LastRewardTime"};  // ISO 8601 claim moment
inline const PrefKey<int> DebugTime{"DebugTime"};                    // hours added to now
}  // namespace daily_reward_keys

// The calendar's texts; {0} is filled in.
namespace daily_reward_texts {
inline constexpr const char* DayLabel = "Day {0}";
inline constexpr const char* Claimable = "You can claim your reward!";
inline constexpr const char* ComeBack = "Come back in {0} for your next reward";
}  // namespace daily_reward_texts

struct DailyReward {
  std::string unit;     // "Coins"
  int reward = 0;       // amount
  std::string picture;  // resource name under assets/
  static void describe(RecordBuilder<DailyReward>& r);
};

// How one day of the calendar is drawn.
struct DailyRewardDay {
  Ref<Text> label;   // "Day n"
  Ref<Text> amount;  // amount and unit
  Ref<Image> image;  // tinted: claimed, claimable or to come
  Ref<Image> icon;   // shows the day's prize picture (optional)
  static void describe(RecordBuilder<DailyRewardDay>& r);
};

class DailyRewards : public Component {
 public:
  using TimePoint = CalendarTime;

  std::vector<DailyReward> rewards;  // day n uses entry n - 1
  std::vector<DailyRewardDay> days;  // matched by position with rewards
  Ref<Text> status_text;
  Ref<Button> claim_button;
  Ref<SceneObject> prize_panel;  // filled by the claim handler
  Ref<Text> prize_text;
  Ref<Image> prize_image;
  Ref<SceneObject> window;  // what close switches off; the calendar's own object when unset

  // The day a claim would take now, or 0; and when nothing is claimable, the wait.
  struct Availability {
    int claimable_day = 0;
    std::chrono::seconds wait{0};
  };
  static Availability availability(int last_day, std::optional<TimePoint> last_claim, TimePoint now, int day_count);

  Availability availability() const;
  // Claims the claimable day, if any: stores it and tells every listener.
  void claim();
  void close_prize();
  void close();
  void refresh();

  // Listeners get the claimed day number, counted from 1, in the order they subscribed.
  using ClaimListener = std::function<void(int day)>;
  static int subscribe_claim(ClaimListener listener);
  static void unsubscribe_claim(int subscription);

  // The stored claim moment as text, and back; a malformed text gives nothing.
  static std::string format_claim_time(TimePoint moment);
  static std::optional<TimePoint> parse_claim_time(const std::string& text);
  // "1:05:09": hours, minutes, seconds.
  static std::string format_wait(std::chrono::seconds wait);

  static void describe(TypeBuilder<DailyRewards>& t);

 protected:
  void on_enable() override;
  void on_frame() override;

 private:
  TimePoint now() const;
  double since_refresh_ = 0;
};

}  // namespace fl
