/*
 * Flattens 1-based neighbour lists into offsets and neighbours without checking them, so a test
 * can build self-loops, doubled edges or one-sided lists.
 */
#pragma once
// Builds a graph record from adjacency lists, as LoadGraph would leave it.

#include <cstdint>
#include <vector>

#include "graph/Graph.h"

inline TreeTag MakeGraph(const std::vector<std::vector<int32_t>>& lists) {
  TreeTag g;
  g.vertexCount = static_cast<int32_t>(lists.size());
  if (lists.empty()) return g;
  g.offsets.push_back(0);
  for (const auto& list : lists) {
    g.neighbours.insert(g.neighbours.end(), list.begin(), list.end());
    // Each offset is the end of its list: {{2}, {1}} gives offsets 0, 1, 2.
    g.offsets.push_back(static_cast<int32_t>(g.neighbours.size()));
  }
  g.vertices.resize(lists.size());
  return g;
}

// The path 1-2-...-n.
inline std::vector<std::vector<int32_t>> PathLists(int32_t n) {
  std::vector<std::vector<int32_t>> lists(static_cast<std::size_t>(n));
  for (int32_t v = 1; v < n; ++v) {
    lists[v - 1].push_back(v + 1);
    lists[v].push_back(v);
  }
  return lists;
}
