#pragma once
// A tree read from one line of nauty-gentreeg's sparse6 output, for the pipelines the census is
// measured against.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct Tree {
  int n = 0;
  std::vector<std::pair<int, int>> edges;
};

// sparse6: ':' N(n), then groups of one bit b and k bits x, k the bits of n - 1.
inline bool DecodeSparse6(const char* line, size_t length, Tree& t) {
  if (length < 2 || line[0] != ':' || line[1] < 63 || line[1] > 125) return false;  // orders below 63
  const int n = line[1] - 63;
  t.n = n;
  t.edges.clear();
  int k = 0;
  while ((1 << k) < n) ++k;
  int v = 0;
  uint32_t buffer = 0;
  int have = 0;
  size_t at = 2;
  auto bit = [&](int& out) {
    if (have == 0) {
      if (at >= length) return false;
      buffer = static_cast<uint32_t>(line[at++] - 63);
      have = 6;
    }
    --have;
    out = (buffer >> have) & 1;
    return true;
  };
  for (;;) {
    int b = 0;
    if (!bit(b)) break;
    int x = 0;
    bool complete = true;
    for (int i = 0; i < k; ++i) {
      int y = 0;
      if (!bit(y)) {
        complete = false;
        break;
      }
      x = (x << 1) | y;
    }
    if (!complete) break;
    if (b) ++v;
    if (v >= n) break;
    if (x > v) {
      v = x;
    } else {
      t.edges.emplace_back(x, v);
    }
  }
  return static_cast<int>(t.edges.size()) == n - 1;
}
