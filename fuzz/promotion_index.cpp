// The promotion tile's stored index: Base64 of decimal digits. Any text decodes to an index or to
// nothing, and every index reads back from its own encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/services/cross_promotion_ad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)promo_index::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size >= sizeof(int)) {
    int index;
    std::memcpy(&index, data, sizeof index);
    if (promo_index::decode(promo_index::encode(index)) != index) std::abort();
  }
  return 0;
}
