/*
 * Packs a moment into a 64-bit number and reads it back from decimal text. The low 62 bits hold
 * UTC ticks counted from 0001-01-01 and the top two mark the kind. Decoding adds the zone's offset
 * for that instant, so its result can be compared with local_ticks.
 */
#include "game/services/claim_time.h"

#include <charconv>
#include <ctime>

namespace claim_time {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// From 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The last tick of 9999-12-31.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;
constexpr std::uint64_t kKindMask = std::uint64_t{3} << 62;
constexpr std::uint64_t kTicksMask = ~kKindMask;

std::int64_t utc_ticks(std::chrono::system_clock::time_point moment) {
  return std::chrono::floor<Ticks>(moment.time_since_epoch()).count() + kUnixEpochTicks;
}

// The zone's offset from UTC, in seconds, at an instant given in UTC ticks.
std::int64_t offset_at(std::int64_t utc) {
  std::int64_t unix_ticks = utc - kUnixEpochTicks;
  // Division truncates toward zero, so moments before 1970 need one second less: -1 tick gives 0,
  // corrected to -1.
  std::time_t secs = static_cast<std::time_t>(unix_ticks / kTicksPerSecond - (unix_ticks % kTicksPerSecond < 0 ? 1 : 0));
  std::tm local{};
  if (!localtime_r(&secs, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

std::int64_t encode(std::chrono::system_clock::time_point moment) {
  // Bit 63 is set, so the encoded number is negative and its text starts with a minus sign.
  return static_cast<std::int64_t>(kLocalKind | (static_cast<std::uint64_t>(utc_ticks(moment)) & kTicksMask));
}

std::string encode_text(std::chrono::system_clock::time_point moment) { return std::to_string(encode(moment)); }

Ticks local_ticks(std::chrono::system_clock::time_point moment) {
  std::int64_t utc = utc_ticks(moment);
  return Ticks{utc + offset_at(utc) * kTicksPerSecond};
}

std::optional<Ticks> decode_local(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: empty text fails, and so does "12x", where parsing stops at
  // the x.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  auto bits = static_cast<std::uint64_t>(value);
  if ((bits & kKindMask) != kLocalKind) return std::nullopt;
  auto utc = static_cast<std::int64_t>(bits & kTicksMask);
  // 62 bits can hold more than the last valid tick, so larger counts are refused.
  if (utc > kMaxTicks) return std::nullopt;
  return Ticks{utc + offset_at(utc) * kTicksPerSecond};
}

}  // namespace claim_time
