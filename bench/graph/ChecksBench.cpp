// What the library window runs on a selected graph (load, IsSymmetric, IsTree, RootTree at 1,
// BuildLevels, Classify) on single trees of 1,000 to 1,000,000 vertices of four shapes.
// The per-vertex counter should stay flat as n grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TreeSamplers.h"
#include "formats/LibraryFile.h"
#include "formats/LibraryWriter.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"

namespace {

using Edges = std::vector<std::pair<int, int>>;

// A uniformly random labelled tree, as the random-trees generator draws it.
Edges RandomTree(int n) {
  // The seed is n itself, so a given size gets the same tree on every run and timings can be
  // compared.
  Xoshiro256 random(static_cast<uint64_t>(n));
  LabelledTree tree;
  std::vector<int32_t> scratch;
  DrawLabelledTree(n, random, tree, scratch);
  Edges edges;
  for (int v = 1; v <= n; ++v) {
    for (int32_t p = tree.offsets[v - 1]; p < tree.offsets[v]; ++p) {
      // An edge stands in the lists of both its ends and is taken from the smaller one: {2, 5} is
      // pushed at v = 2 and passed over at v = 5.
      if (tree.neighbours[p] > v) edges.push_back({v, tree.neighbours[p]});
    }
  }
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
  // For n = 1,000 the spine is 1..500 and vertex 501 hangs on 1, 1,000 on 500. This pairing needs
  // an even n: with n = 5 the last vertex would hang on leaf 3.
  for (int v = spine + 1; v <= n; ++v) edges.push_back({v - spine, v});
  return edges;
}

class OneGraphLibrary {
 public:
  // The process id, shape and size in the file name keep runs at the same time apart. The file has
  // to outlive the timing loop, which loads from it on every pass, so the object owns it and
  // removes it at its end.
  OneGraphLibrary(const std::string& name, int n, const Edges& edges)
      : path_((std::filesystem::temp_directory_path() / ("quenlor-bench-" + std::to_string(::getpid()) + "-" +
                                                         name + "-" + std::to_string(n) + ".drg"))
                  .string()) {
    std::vector<std::vector<int32_t>> lists(static_cast<size_t>(n));
    for (auto [a, b] : edges) {
      lists[a - 1].push_back(b);
      lists[b - 1].push_back(a);
    }
    // List v lies in neighbours from offsets[v - 1] up to offsets[v], hence n + 1 offsets. The
    // path 1-2-3 gives offsets 0, 1, 3, 4 and neighbours 2, 1, 3, 2.
    std::vector<int32_t> offsets{0};
    std::vector<int32_t> neighbours;
    for (const auto& list : lists) {
      neighbours.insert(neighbours.end(), list.begin(), list.end());
      offsets.push_back(static_cast<int32_t>(neighbours.size()));
    }
    LibraryWriter writer;
    writer.Open(path_);
    writer.WriteGraph(name, n, offsets.data(), neighbours.data());
    // The writer must be done with the file before the index is read back from the same path.
    writer.Close();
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
  // Built before the loop, so making the tree and writing its file are not timed.
  const OneGraphLibrary library(shape, n, make(n));
  for (auto _ : state) {
    // A fresh graph on each pass, so that no pass starts from the results of the one before.
    TreeTag g;
    LoadGraph(g, library.index().entries, library.index().count, 1, library.path());
    if (!IsSymmetric(g)) state.SkipWithError("not symmetric");
    if (!RootIfTree(g)) state.SkipWithError("not a tree");
    benchmark::DoNotOptimize(g.shape);
  }
  // The rate is n times the iterations per second; inverted, it is seconds per vertex. A pass of
  // 50 ms over 1,000,000 vertices shows as 50 ns.
  state.counters["per_vertex"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Random(benchmark::State& state) { RunChecks(state, "random", RandomTree); }
void BM_Path(benchmark::State& state) { RunChecks(state, "path", Path); }
void BM_Star(benchmark::State& state) { RunChecks(state, "star", Star); }
void BM_Caterpillar(benchmark::State& state) { RunChecks(state, "caterpillar", Caterpillar); }

// Continues the expression that BENCHMARK(...) begins, so it starts with an arrow and leaves the
// semicolon to its user.
#define QUENLOR_SIZES ->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Random) QUENLOR_SIZES;
BENCHMARK(BM_Path) QUENLOR_SIZES;
BENCHMARK(BM_Star) QUENLOR_SIZES;
BENCHMARK(BM_Caterpillar) QUENLOR_SIZES;

}  // namespace

// Defines main, which has to be outside the unnamed namespace.
BENCHMARK_MAIN();
