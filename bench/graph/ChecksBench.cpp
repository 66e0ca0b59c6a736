// What the library window runs on a selected graph (load, IsSymmetric, IsTree, RootTree at 1,
// BuildLevels, Classify) on single trees of 1,000 to 1,000,000 vertices of four shapes.
// The per-vertex counter should stay flat as n grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "files/LibraryFile.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"

namespace {

using Edges = std::vector<std::pair<int, int>>;

// A uniformly random labelled tree, from a random Pruefer sequence.
Edges RandomTree(int n) {
  std::mt19937 random(static_cast<unsigned>(n));
  std::vector<int> code(static_cast<size_t>(n - 2));
  for (int& c : code) c = std::uniform_int_distribution<int>(1, n)(random);
  std::vector<int> degree(static_cast<size_t>(n) + 1, 1);
  for (int c : code) ++degree[c];
  Edges edges;
  int leaf = 1;
  while (degree[leaf] != 1) ++leaf;
  int next = leaf;
  for (int c : code) {
    edges.push_back({next, c});
    if (--degree[c] == 1 && c < leaf) {
      next = c;
    } else {
      ++leaf;
      while (degree[leaf] != 1) ++leaf;
      next = leaf;
    }
    degree[edges.back().first] = 0;
  }
  edges.push_back({next, n});
  return edges;
}

// Vertex 1 at one end, so that the walks from the root go n levels deep.
Edges Path(int n) {
  Edges edges;
  for (int v = 1; v < n; ++v) edges.push_back({v, v + 1});
  return edges;
}

Edges Star(int n) {
  Edges edges;
  for (int v = 2; v <= n; ++v) edges.push_back({1, v});
  return edges;
}

// A spine 1..n/2 with one leaf on each spine vertex.
Edges Caterpillar(int n) {
  Edges edges;
  const int spine = n / 2;
  for (int v = 1; v < spine; ++v) edges.push_back({v, v + 1});
  for (int v = spine + 1; v <= n; ++v) edges.push_back({v - spine, v});
  return edges;
}

class OneGraphLibrary {
 public:
  OneGraphLibrary(const std::string& name, int n, const Edges& edges)
      : path_((std::filesystem::temp_directory_path() / ("quenlor-bench-" + std::to_string(::getpid()) + "-" +
                                                         name + "-" + std::to_string(n) + ".drg"))
                  .string()) {
    std::vector<std::vector<int>> lists(static_cast<size_t>(n));
    for (auto [a, b] : edges) {
      lists[a - 1].push_back(b);
      lists[b - 1].push_back(a);
    }
    std::string text = "1\r\n" + name + "\r\n" + std::to_string(n) + "\r\n";
    for (const auto& list : lists) {
      for (int u : list) {
        text += std::to_string(u);
        text += ' ';
      }
      text += "0\r\n";
    }
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    ReadLibraryIndex(path_, index_);
  }
  ~OneGraphLibrary() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }
  const LibraryIndex& index() const { return index_; }

 private:
  std::string path_;
  LibraryIndex index_;
};

void RunChecks(benchmark::State& state, const std::string& shape, Edges (*make)(int)) {
  const int n = static_cast<int>(state.range(0));
  const OneGraphLibrary library(shape, n, make(n));
  for (auto _ : state) {
    TreeTag g;
    LoadGraph(g, library.index().entries, library.index().count, 1, library.path());
    if (!IsSymmetric(g)) state.SkipWithError("not symmetric");
    g.isTree = IsTree(g);
    if (!g.isTree) state.SkipWithError("not a tree");
    RootTree(g, 1);
    BuildLevels(g);
    Classify(g);
    benchmark::DoNotOptimize(g.shape);
  }
  state.counters["per_vertex"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Random(benchmark::State& state) { RunChecks(state, "random", RandomTree); }
void BM_Path(benchmark::State& state) { RunChecks(state, "path", Path); }
void BM_Star(benchmark::State& state) { RunChecks(state, "star", Star); }
void BM_Caterpillar(benchmark::State& state) { RunChecks(state, "caterpillar", Caterpillar); }

#define QUENLOR_SIZES ->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Random) QUENLOR_SIZES;
BENCHMARK(BM_Path) QUENLOR_SIZES;
BENCHMARK(BM_Star) QUENLOR_SIZES;
BENCHMARK(BM_Caterpillar) QUENLOR_SIZES;

}  // namespace

BENCHMARK_MAIN();
