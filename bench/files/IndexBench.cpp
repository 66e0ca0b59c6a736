// ReadLibraryIndex on a library of a million random trees of 10 to 40 vertices, against
// reading the same file in 1 MiB blocks. The library is generated once into the temporary
// folder and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "formats/LibraryWriter.h"

namespace {

constexpr int kGraphs = 1'000'000;

class Library {
 public:
  Library()
      : path_((std::filesystem::temp_directory_path() /
               ("quenlor-bench-" + std::to_string(::getpid()) + ".drg"))
                  .string()) {
    // Random trees: vertex v > 1 hangs from a vertex chosen among 1..v-1.
    LibraryWriter writer;
    writer.Open(path_);
    std::mt19937 random(2024);
    std::vector<int32_t> parents;
    for (int k = 1; k <= kGraphs; ++k) {
      const int n = std::uniform_int_distribution<int>(10, 40)(random);
      parents.assign(static_cast<size_t>(n) + 1, 0);
      for (int v = 2; v <= n; ++v) parents[v] = std::uniform_int_distribution<int>(1, v - 1)(random);
      writer.WriteTree("T" + std::to_string(k) + " random tree", parents.data(), n);
    }
    writer.Close();
    size_ = static_cast<int64_t>(std::filesystem::file_size(path_));
  }
  ~Library() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }
  int64_t size() const { return size_; }

 private:
  std::string path_;
  int64_t size_ = 0;
};

const Library& TheLibrary() {
  static const Library library;
  return library;
}

// Page-aligned, as cat's buffer is: the kernel copies into a buffer aligned to less than 32
// bytes several times slower, which would make the floor look slower than it is.
alignas(4096) char theBlock[1 << 20];

int64_t ReadInBlocks(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  int64_t total = 0;
  for (ssize_t got; (got = ::read(fd, theBlock, sizeof theBlock)) > 0;) total += got;
  ::close(fd);
  return total;
}

// Runs work once an iteration and, untimed by the benchmark, reads the same file in 1 MiB blocks
// beside it, so that both times are taken at the same moments of a shared machine: blocks_ms is
// the block reads, ratio is work's time over theirs.
template <typename Work>
void AgainstBlocks(benchmark::State& state, Work work) {
  const Library& library = TheLibrary();
  std::chrono::duration<double> worked{0};
  std::chrono::duration<double> blocks{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    work(state, library);
    const auto middle = std::chrono::steady_clock::now();
    state.PauseTiming();
    const auto blocksStart = std::chrono::steady_clock::now();
    if (ReadInBlocks(library.path()) != library.size()) state.SkipWithError("short read");
    blocks += std::chrono::steady_clock::now() - blocksStart;
    worked += middle - start;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * library.size());
  state.counters["MB"] = static_cast<double>(library.size()) / 1e6;
  state.counters["blocks_ms"] = 1e3 * blocks.count() / static_cast<double>(state.iterations());
  state.counters["ratio"] = worked.count() / blocks.count();
}

void BM_ReadLibraryIndex(benchmark::State& state) {
  AgainstBlocks(state, [](benchmark::State& s, const Library& library) {
    LibraryIndex index;
    ReadLibraryIndex(library.path(), index);
    if (index.count != kGraphs) s.SkipWithError("wrong count");
    benchmark::DoNotOptimize(index.entries.size());
  });
}

void BM_ReadBlocks(benchmark::State& state) {
  const Library& library = TheLibrary();
  for (auto _ : state) {
    if (ReadInBlocks(library.path()) != library.size()) state.SkipWithError("short read");
    benchmark::DoNotOptimize(theBlock);
  }
  state.SetBytesProcessed(state.iterations() * library.size());
}

// The least the index reader must do: read every block and find every separator.
void BM_FindSeparators(benchmark::State& state) {
  AgainstBlocks(state, [](benchmark::State& s, const Library& library) {
    LibraryReader in;
    in.Open(library.path());
    int separators = 0;
    while (in.SkipPast('*')) ++separators;
    if (separators != kGraphs - 1) s.SkipWithError("wrong separator count");
  });
}

// The index read without keeping it, as `quenlor-cli index` reads it.
void BM_ScanIndex(benchmark::State& state) {
  AgainstBlocks(state, [](benchmark::State& s, const Library& library) {
    LibraryIndexReader in;
    in.Open(library.path());
    int graphs = 0;
    while (in.Next()) ++graphs;
    if (graphs != kGraphs) s.SkipWithError("wrong count");
  });
}

// The count that `quenlor-cli index` prints first: the argument is the number of pieces, each on
// a thread of its own (0: as many as the file's size calls for, as the command counts).
void BM_CountGraphs(benchmark::State& state) {
  AgainstBlocks(state, [&](benchmark::State& s, const Library& library) {
    int32_t count = 0;
    LibraryNotes notes;
    CountLibraryGraphs(library.path(), count, notes, static_cast<int>(state.range(0)));
    if (count != kGraphs) s.SkipWithError("wrong count");
  });
}

// The other part of the index's cost: a million entries, filled and released, without a file.
void BM_FillEntries(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<LibraryEntry> entries;
    entries.reserve(kGraphs);
    for (int k = 1; k <= kGraphs; ++k) {
      LibraryEntry& entry = entries.emplace_back();
      entry.name = 'T';
      entry.name += std::to_string(k);
      entry.offset = k;
      entry.size = 20;
    }
    benchmark::DoNotOptimize(entries.data());
  }
}

BENCHMARK(BM_ReadBlocks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FindSeparators)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScanIndex)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CountGraphs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FillEntries)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadLibraryIndex)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
