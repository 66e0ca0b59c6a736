#pragma once
// The invariants of the graphs of a graph6/sparse6 stream (standard input, a pipe), read a block
// of lines at a time so that memory does not grow with the stream's length. Worker threads decode
// and compute; the caller receives each block's results in stream order on its own thread.
//
// Graphs are numbered from 1 in the order read; empty lines are skipped, and a line that holds no
// graph gives a note "line N: why" in its block.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "graph/Graph.h"
#include "invariants/Invariants.h"

// What the graphs of one block gave.
struct StreamBlock {
  std::string text;                      // written by the graph sink
  std::vector<std::vector<Value>> rows;  // kept by the graph sink
  std::vector<std::string> notes;        // the lines that hold no graph, in order
};

// On a worker thread, for graph `number` (from 1) with its row (row[i] for columns[i]); it may
// move the row's values away.
using StreamGraphSink =
    std::function<void(int64_t number, const TreeTag& graph, std::vector<Value>& row, StreamBlock& out)>;
// On the calling thread, once per block, in stream order.
using StreamBlockSink = std::function<void(StreamBlock& block)>;

struct StreamEnd {
  int64_t graphs = 0;     // graphs read
  int64_t lines = 0;      // whole lines read
  bool cutShort = false;  // the stream ended inside line lines + 1, which was not read
  bool failed = false;    // a read error
  bool stopped = false;   // stop was set
};

// A line longer than this is not kept: it is reported and skipped.
inline constexpr int64_t kMaxStreamLine = int64_t{256} << 20;

// Reads fd to its end (or until *stop is set, checked between blocks and when a read is
// interrupted) on `threads` threads (0: UsableCores()).
StreamEnd ForEachStreamGraph(int fd, std::span<const Column> columns, const StreamGraphSink& perGraph,
                             const StreamBlockSink& perBlock, int threads = 0,
                             const std::atomic<bool>* stop = nullptr);
