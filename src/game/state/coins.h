#pragma once
// Coin counts are stored as 32-bit integers: a sum stops at the range's end instead of wrapping.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace coins {

inline int capped_sum(int count, int amount) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{count} + amount, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace coins
