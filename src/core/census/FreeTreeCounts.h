#pragma once
// The number of non-isomorphic free trees of each order (OEIS A000055), for checking a census:
// a run whose counts differ from these has a fault and gives no result.

#include <cstdint>

inline constexpr int32_t kMaxCensusOrder = 40;

inline constexpr int64_t kFreeTreeCounts[kMaxCensusOrder + 1] = {
    1,  // 0
    1,
    1,
    1,
    2,
    3,
    6,
    11,
    23,
    47,
    106,  // 10
    235,
    551,
    1301,
    3159,
    7741,
    19320,
    48629,
    123867,
    317955,
    823065,  // 20
    2144505,
    5623756,
    14828074,
    39299897,
    104636890,
    279793450,
    751065460,
    2023443032,
    5469566585,
    14830871802,  // 30
    40330829030,
    109972410221,
    300628862480,
    823779631721,
    2262366343746,
    6226306037178,
    17169677490714,
    47436313524262,
    131290543779126,
    363990257783343,  // 40
};

// How many of the trees of order n fall into part r (0-based) of m, when the k-th tree (from 1)
// goes to part (k - 1) mod m.
inline constexpr int64_t PartTreeCount(int32_t n, int64_t r, int64_t m) {
  const int64_t all = kFreeTreeCounts[n];
  return r < all ? (all - 1 - r) / m + 1 : 0;
}
