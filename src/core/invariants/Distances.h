#pragma once
// Distances of a graph given as plain lists: eccentricities, their least and largest value, the
// sum over all pairs, the girth. Breadth-first searches from every vertex into reused buffers.

#include <cstdint>
#include <vector>

#include "graph/SimpleGraph.h"

struct DistanceScratch {
  std::vector<int32_t> dist, queue, parent;
};

struct DistanceSummary {
  int64_t diameter = 0, radius = 0, wiener = 0;
};
// For a connected graph of at least one vertex; false when it is not connected.
bool SummariseDistances(const SimpleGraph& g, DistanceSummary& out, DistanceScratch& scratch);
// The length of a shortest cycle, 0 for a forest.
int64_t Girth(const SimpleGraph& g, DistanceScratch& scratch);
