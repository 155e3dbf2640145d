// The two stored claim moments: the daily bonus's tick number and the calendar's ISO 8601 text.
// Any text decodes to a moment or to nothing, and a decoded calendar moment reads back the same
// (away from the format's four-digit year limits, which an offset can cross).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/daily_rewards/daily_rewards.h"
#include "game/services/claim_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)claim_time::decode_local(text);
  using namespace std::chrono;
  constexpr auto kFrom = sys_days{year{1000} / 1 / 1}, kTo = sys_days{year{9000} / 1 / 1};
  if (auto moment = fl::DailyRewards::parse_claim_time(text); moment && *moment > kFrom && *moment < kTo) {
    const auto again = fl::DailyRewards::parse_claim_time(fl::DailyRewards::format_claim_time(*moment));
    if (again != moment) std::abort();
  }
  return 0;
}
