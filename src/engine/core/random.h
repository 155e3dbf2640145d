#pragma once
// Random: the game's one source of chance. An Application seeds it once at start (AppConfig::seed,
// `fireline script --seed N`), so a run with the same seed and the same input plays out the same.
// The generator and the mapping to numbers are our own, so results do not change with the library.
#include <cstdint>

namespace fl {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 1;

  explicit Random(uint64_t seed = kDefaultSeed) { reseed(seed); }
  void reseed(uint64_t seed);

  uint64_t next();
  // Uniform in [lo, hi).
  float uniform(float lo, float hi);
  // True with probability `p` (0..1).
  bool chance(float p) { return uniform(0, 1) < p; }
  // Roughly normal with mean 0 and deviation 1 (the sum of four uniforms, so it never runs wild).
  float gaussian();

 private:
  uint64_t state_[4];
};

}  // namespace fl
