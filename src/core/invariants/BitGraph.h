#pragma once
// A graph of at most 64 vertices as one neighbour mask per vertex, for the searches over vertex
// sets (cliques, colourings, dominating sets, induced paths, cycles).

#include <array>
#include <bit>
#include <cstdint>

#include "graph/SimpleGraph.h"

struct BitGraph {
  static constexpr int kMaxVertices = 64;
  int n = 0;
  std::array<uint64_t, kMaxVertices> adj{};
  uint64_t All() const { return n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }
};

inline uint64_t Bit(int v) { return uint64_t{1} << v; }
inline int Lowest(uint64_t set) { return std::countr_zero(set); }
inline int Count(uint64_t set) { return std::popcount(set); }

// False (out untouched) above 64 vertices; loops are left out.
bool MakeBits(const SimpleGraph& g, BitGraph& out);
// The complement, without loops.
BitGraph Complement(const BitGraph& g);
