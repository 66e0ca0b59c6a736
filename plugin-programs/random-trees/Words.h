#pragma once
// Unsigned numbers of W 64-bit words, least significant first, for the unlabelled sampler's
// counts past 128 bits: sums, products and comparisons of a fixed width, in place of general
// big numbers. Results that do not fit are cut to W words; the sampler keeps its numbers below
// 2^(64 W - 1).

#include <cstdint>

template <int W>
struct Words {
  uint64_t w[W] = {};

  Words() = default;
  explicit Words(uint64_t value) { w[0] = value; }

  Words& operator+=(const Words& o) {
    unsigned __int128 carry = 0;
    for (int i = 0; i < W; ++i) {
      carry += static_cast<unsigned __int128>(w[i]) + o.w[i];
      w[i] = static_cast<uint64_t>(carry);
      carry >>= 64;
    }
    return *this;
  }
  Words& operator-=(const Words& o) {
    uint64_t borrow = 0;
    for (int i = 0; i < W; ++i) {
      const uint64_t a = w[i], b = o.w[i];
      const uint64_t d = a - b - borrow;
      borrow = (a < b || (a == b && borrow)) ? 1 : 0;
      w[i] = d;
    }
    return *this;
  }
  friend Words operator+(Words a, const Words& b) { return a += b; }
  friend Words operator*(const Words& a, const Words& b) {
    // Schoolbook, skipping the zero words above each operand's top.
    int topA = W - 1, topB = W - 1;
    while (topA > 0 && a.w[topA] == 0) --topA;
    while (topB > 0 && b.w[topB] == 0) --topB;
    Words c;
    for (int i = 0; i <= topA; ++i) {
      unsigned __int128 carry = 0;
      for (int j = 0; j <= topB && i + j < W; ++j) {
        carry += static_cast<unsigned __int128>(a.w[i]) * b.w[j] + c.w[i + j];
        c.w[i + j] = static_cast<uint64_t>(carry);
        carry >>= 64;
      }
      if (i + topB + 1 < W) c.w[i + topB + 1] = static_cast<uint64_t>(carry);
    }
    return c;
  }
  // Division by a number below 2^64, the only divisors the sampler takes (sizes and 2).
  friend Words operator/(const Words& a, const Words& b) {
    const uint64_t d = b.w[0];
    Words q;
    unsigned __int128 rest = 0;
    for (int i = W - 1; i >= 0; --i) {
      rest = (rest << 64) | a.w[i];
      q.w[i] = static_cast<uint64_t>(rest / d);
      rest %= d;
    }
    return q;
  }
  friend bool operator<(const Words& a, const Words& b) {
    for (int i = W - 1; i >= 0; --i) {
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
    }
    return false;
  }
  friend bool operator==(const Words& a, const Words& b) {
    for (int i = 0; i < W; ++i) {
      if (a.w[i] != b.w[i]) return false;
    }
    return true;
  }
};
