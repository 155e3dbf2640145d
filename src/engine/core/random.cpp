#include "engine/core/random.h"

namespace fl {

namespace {

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Spreads one seed over the generator's state, so nearby seeds give unrelated runs.
uint64_t split_mix(uint64_t& s) {
  uint64_t z = (s += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::reseed(uint64_t seed) {
  for (auto& word : state_) word = split_mix(seed);
}

// xoshiro256**
uint64_t Random::next() {
  uint64_t result = rotl(state_[1] * 5, 7) * 9;
  uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

float Random::uniform(float lo, float hi) {
  float unit = static_cast<float>(next() >> 40) * 0x1p-24f;  // 24 bits: exact in a float, below 1
  return lo + (hi - lo) * unit;
}

float Random::gaussian() {
  float sum = 0;
  for (int i = 0; i < 4; ++i) sum += uniform(-1, 1);
  return sum * 0.8660254f;  // four uniforms of -1..1 have a deviation of 2/sqrt(3)
}

}  // namespace fl
