#pragma once
#include <cstdint>

namespace fl {

// A set of physics layers (0..31). Scene files write it as a list of layer numbers.
struct LayerMask {
  std::uint32_t bits = 0xffffffffu;
  static LayerMask none() { return LayerMask{0}; }
  static LayerMask of(std::initializer_list<int> layers) {
    LayerMask m{0};
    for (int l : layers) m.bits |= 1u << l;
    return m;
  }
  bool has(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

}  // namespace fl
