#pragma once
// The pseudo-random source of the random generators: xoshiro256** (Blackman and Vigna, 2018)
// seeded through SplitMix64, with exact bounded draws, so that a seed gives the same trees with
// any compiler and standard library.

#include <gmpxx.h>

#include <cstdint>

#include "Words.h"

class Xoshiro256 {
 public:
  explicit Xoshiro256(uint64_t seed);
  uint64_t Next();
  // Uniform in [0, bound), bound >= 1: Lemire's multiply-and-shift with rejection.
  uint64_t Below(uint64_t bound);

 private:
  uint64_t s_[4];
};

// Uniform in [0, bound), bound >= 1. Bounds below 2^64 take the same draws as the 64-bit Below;
// larger ones fill the bound's bit length with whole 64-bit words and reject values >= bound.
inline uint64_t DrawBelow(Xoshiro256& rng, uint64_t bound) { return rng.Below(bound); }
unsigned __int128 DrawBelow(Xoshiro256& rng, unsigned __int128 bound);
mpz_class DrawBelow(Xoshiro256& rng, const mpz_class& bound);

template <int W>
Words<W> DrawBelow(Xoshiro256& rng, const Words<W>& bound) {
  int top = W - 1;
  while (top > 0 && bound.w[top] == 0) --top;
  Words<W> value;
  if (top == 0) {
    value.w[0] = rng.Below(bound.w[0]);
    return value;
  }
  // As for the big numbers: the bound's bit length in whole words, the least significant first.
  const int topBits = 64 - __builtin_clzll(bound.w[top]);
  const uint64_t topMask = topBits == 64 ? ~uint64_t{0} : (uint64_t{1} << topBits) - 1;
  do {
    for (int i = 0; i <= top; ++i) value.w[i] = rng.Next();
    value.w[top] &= topMask;
  } while (!(value < bound));
  return value;
}
