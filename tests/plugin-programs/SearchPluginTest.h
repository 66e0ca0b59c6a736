#pragma once
// What the tests of the search plug-ins share: graphs as lists, their graph text, relabelling.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace plugin_test {

// The graph text of the input file: name, N, one list per vertex closed by 0, a `*` line.
inline std::string GraphText(const Graph& g) {
  std::string text = g.name + "\r\n" + std::to_string(g.lists.size()) + "\r\n";
  for (const auto& list : g.lists) {
    for (int w : list) text += std::to_string(w) + " ";
    text += "0 \r\n";
  }
  return text + "*\r\n";
}

inline Graph FromEdges(const std::string& name, int n, const std::vector<std::pair<int, int>>& edges) {
  Graph g{name, std::vector<std::vector<int>>(n)};
  for (auto [a, b] : edges) {
    g.lists[a - 1].push_back(b);
    if (a != b) g.lists[b - 1].push_back(a);
  }
  for (auto& list : g.lists) std::sort(list.begin(), list.end());
  return g;
}

// The same graph with its vertices renumbered at random.
inline Graph Relabel(const Graph& g, std::mt19937& random) {
  const int n = static_cast<int>(g.lists.size());
  std::vector<int> to(n);
  for (int v = 0; v < n; ++v) to[v] = v + 1;
  for (int i = n - 1; i > 0; --i) std::swap(to[i], to[std::uniform_int_distribution<int>(0, i)(random)]);
  Graph r{g.name, std::vector<std::vector<int>>(n)};
  for (int v = 0; v < n; ++v) {
    for (int w : g.lists[v]) r.lists[to[v] - 1].push_back(to[w - 1]);
  }
  for (auto& list : r.lists) std::sort(list.begin(), list.end());
  return r;
}

// Trees of all-trees, sizes min..max.
inline std::vector<Graph> AllTrees(int min, int max, const TempDir& dir) {
  const std::string lib = dir.File("trees.drg");
  Start(ALL_TREES_PROGRAM, {lib, std::to_string(min), std::to_string(max), "1"}, dir);
  return ReadLibrary(lib);
}

}  // namespace plugin_test
