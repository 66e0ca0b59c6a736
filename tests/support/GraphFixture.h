#pragma once
// Random trees for the force model's tests and benchmarks.

#include <random>
#include <vector>

#include "graph/Graph.h"
#include "support/MakeGraph.h"

// A random tree on n vertices: vertex v > 1 hangs from a vertex drawn among 1..v-1.
inline TreeTag MakeRandomTree(int n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::vector<int32_t>> lists(n);
  for (int v = 2; v <= n; ++v) {
    const int parent = 1 + static_cast<int>(random() % static_cast<uint32_t>(v - 1));
    lists[v - 1].push_back(parent);
    lists[parent - 1].push_back(v);
  }
  return MakeGraph(lists);
}
