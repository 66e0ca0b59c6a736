#pragma once
// A graph's lists made plain for the invariants: 0-based, each list sorted and without repeats,
// loops kept apart. Built once per graph into reused buffers.

#include <cstdint>
#include <span>
#include <vector>

#include "invariants/Invariants.h"

struct SimpleGraph {
  int32_t n = 0;
  std::vector<int32_t> offsets;     // n+1 entries
  std::vector<int32_t> neighbours;  // vertex v's distinct neighbours other than v, ascending
  std::vector<uint8_t> loop;        // 1 where v lists itself
  int64_t loopCount = 0;
  bool symmetric = true;  // every listed pair is listed by both ends

  std::span<const int32_t> Neighbours(int32_t v) const {
    return {neighbours.data() + offsets[v], neighbours.data() + offsets[v + 1]};
  }
  int32_t Degree(int32_t v) const { return offsets[v + 1] - offsets[v]; }
  // Each pair once, each loop once.
  int64_t EdgeCount() const { return static_cast<int64_t>(neighbours.size()) / 2 + loopCount; }
};

// Fills out from g (reusing out's buffers); numbers outside the graph are skipped.
void MakeSimple(const GraphView& g, SimpleGraph& out);
// Connected components of a symmetric graph.
int32_t CountComponents(const SimpleGraph& g, std::vector<int32_t>& stack, std::vector<uint8_t>& seen);
// Connected, at least one vertex, no cycle, no loop; g symmetric.
bool IsSimpleTree(const SimpleGraph& g, std::vector<int32_t>& stack, std::vector<uint8_t>& seen);
