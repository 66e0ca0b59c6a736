#pragma once
// Graph records built in memory, without a library file.

#include <random>
#include <vector>

#include "graph/Graph.h"

// lists[v-1] is the adjacency list of vertex v.
inline TreeTag MakeGraph(const std::vector<std::vector<int32_t>>& lists) {
  TreeTag g;
  g.vertexCount = static_cast<int32_t>(lists.size());
  g.offsets.push_back(0);
  for (const auto& list : lists) {
    g.neighbours.insert(g.neighbours.end(), list.begin(), list.end());
    g.offsets.push_back(static_cast<int32_t>(g.neighbours.size()));
    g.vertices.emplace_back();
  }
  return g;
}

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
