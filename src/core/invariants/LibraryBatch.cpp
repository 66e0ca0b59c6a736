/*
 * Runs the invariants of a range of library graphs on several threads that claim chunks of
 * positions from one atomic counter. A worker loads each record with its own reader, computes the
 * row in its own scratch and hands both to the sink. The calling thread works beside the pool, and
 * all threads are joined before the result is read.
 */
#include "invariants/LibraryBatch.h"

#include <algorithm>
#include <thread>

#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "program/UsableCores.h"

bool ForEachGraph(const std::string& path, const LibraryEntries& entries, int64_t begin, int64_t end,
                  std::span<const Column> columns, const GraphSink& sink, const BatchControl& control) {
  end = std::min<int64_t>(end, static_cast<int64_t>(entries.size()));
  // An empty range succeeds without the file being opened.
  if (begin >= end) return true;
  // Consecutive graphs in one chunk keep each reader moving forward through its blocks; small
  // enough to check the cancel flag often and to share the work out evenly.
  constexpr int64_t kChunk = 1024;
  std::atomic<int64_t> next{begin};
  std::atomic<bool> failed{false};
  const std::unique_ptr<Library> library = LibraryAt(path);
  auto work = [&] {
    LibraryReader reader;
    if (!reader.Open(path)) {
      failed = true;
      return;
    }
    TreeTag graph;
    std::vector<Value> row;
    InvariantScratch scratch;
    // The counter may run past end; a claim that starts there simply ends the worker.
    for (int64_t first; (first = next.fetch_add(kChunk)) < end;) {
      for (int64_t k = first; k < std::min(first + kChunk, end); ++k) {
        if (control.cancel && control.cancel->load(std::memory_order_relaxed)) return;
        const size_t i = static_cast<size_t>(k);
        library->Load(reader, entries.Offset(i), entries.Name(i), graph);
        ComputeInvariants(ViewOf(graph), columns, row, scratch);
        sink(k, graph, row);
        if (control.done) control.done->fetch_add(1, std::memory_order_relaxed);
      }
    }
  };
  int threads = control.threads > 0 ? control.threads : UsableCores();
  // No more threads than chunks: 2500 graphs make (2500 + 1023) / 1024 = 3 chunks, so at most 3
  // threads.
  threads =
      static_cast<int>(std::clamp<int64_t>((end - begin + kChunk - 1) / kChunk, 1, std::max(threads, 1)));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return !failed && !(control.cancel && control.cancel->load());
}
