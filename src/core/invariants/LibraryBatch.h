#pragma once
// The invariants of many graphs of one library, on several threads: each thread reads with its
// own reader and computes with its own scratch, so nothing is shared but the caller's sink.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "formats/LibraryIndex.h"
#include "graph/Graph.h"
#include "invariants/Invariants.h"

struct BatchControl {
  const std::atomic<bool>* cancel = nullptr;  // checked before each graph
  std::atomic<int64_t>* done = nullptr;       // graphs finished so far
  int threads = 0;                            // 0: UsableCores()
};

// Called on a worker thread for graph k (0-based position in entries), with the loaded record
// and its row (row[i] for columns[i]); the sink may move the row's values away. Calls for different
// k may run at the same time; each k is visited once.
using GraphSink = std::function<void(int64_t k, const TreeTag& graph, std::vector<Value>& row)>;

// Visits graphs begin..end-1. Returns false when cancelled (some graphs then not visited) or
// when the file cannot be opened.
bool ForEachGraph(const std::string& path, const LibraryEntries& entries, int64_t begin, int64_t end,
                  std::span<const Column> columns, const GraphSink& sink, const BatchControl& control = {});
