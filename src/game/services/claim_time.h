#pragma once
// The daily bonus's stored claim moment: a signed 64-bit number written in decimal. Its two top
// bits are 1 and 0 (a local-time value, so the number is negative) and its low 62 bits are the
// moment in UTC, counted in ticks of 100 ns since 0001-01-01 00:00:00. Local time is converted
// with the time zone's offset in force at the moment concerned (TZ, as the C library reads it).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace claim_time {

// 100-nanosecond ticks.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// The encoded number of an instant.
std::int64_t encode(std::chrono::system_clock::time_point moment);
std::string encode_text(std::chrono::system_clock::time_point moment);

// The local wall-clock time of an instant, as ticks since 0001-01-01 00:00:00 local.
Ticks local_ticks(std::chrono::system_clock::time_point moment);

// The local wall-clock time of a stored value; nothing when the text is not a decimal 64-bit
// number in the local-time form above.
std::optional<Ticks> decode_local(std::string_view text);

}  // namespace claim_time
