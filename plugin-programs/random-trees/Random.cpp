/*
 * Produces the random words and turns them into unbiased numbers below a bound. The constructor
 * spreads one seed over the four state words, and Next advances that state by one step per word.
 * Below and both DrawBelow overloads consume words from the same generator, so the order of calls
 * decides the results. Rejected values cost further words.
 */
#include "Random.h"

#include <vector>

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Xoshiro256::Xoshiro256(uint64_t seed) {
  // The seed is a local copy that each call advances. The four words come out distinct, so the
  // state cannot be all zero, from which Next would never leave.
  for (uint64_t& word : s_) word = SplitMix64(seed);
}

uint64_t Xoshiro256::Next() {
  const uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = RotateLeft(s_[3], 45);
  return result;
}

uint64_t Xoshiro256::Below(uint64_t bound) {
  unsigned __int128 product = static_cast<unsigned __int128>(Next()) * bound;
  uint64_t low = static_cast<uint64_t>(product);
  // The threshold is below the bound, so a low part of at least the bound needs no division. For
  // bound 10 the threshold is 6.
  if (low < bound) {
    // Reject the few low parts that would favour some results: 2^64 mod bound of them.
    const uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(Next()) * bound;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

unsigned __int128 DrawBelow(Xoshiro256& rng, unsigned __int128 bound) {
  if (bound >> 64 == 0) return rng.Below(static_cast<uint64_t>(bound));
  // As for the big numbers below: two words, the less significant drawn first.
  const int topBits = 128 - __builtin_clzll(static_cast<uint64_t>(bound >> 64)) - 64;
  const uint64_t topMask = topBits == 64 ? ~uint64_t{0} : (uint64_t{1} << topBits) - 1;
  unsigned __int128 value;
  do {
    const uint64_t low = rng.Next();
    const uint64_t high = rng.Next() & topMask;
    value = (static_cast<unsigned __int128>(high) << 64) | low;
  } while (value >= bound);
  return value;
}

mpz_class DrawBelow(Xoshiro256& rng, const mpz_class& bound) {
  static_assert(sizeof(unsigned long) == 8, "mpz_get_ui must hold 64 bits");
  if (mpz_fits_ulong_p(bound.get_mpz_t())) return mpz_class(rng.Below(bound.get_ui()));
  const size_t bits = mpz_sizeinbase(bound.get_mpz_t(), 2);
  std::vector<uint64_t> words((bits + 63) / 64);
  const unsigned topBits = static_cast<unsigned>(bits % 64);
  mpz_class value;
  do {
    for (uint64_t& w : words) w = rng.Next();
    // With a multiple of 64 bits the last word is used whole, and a mask built from 0 would clear
    // it.
    if (topBits != 0) words.back() &= (uint64_t{1} << topBits) - 1;
    // Least significant word first, each word in the machine's own byte order.
    mpz_import(value.get_mpz_t(), words.size(), -1, sizeof(uint64_t), 0, 0, words.data());
  } while (value >= bound);
  return value;
}
