#pragma once
// The columns for every graph: the ones a tree's walk does not give, and, for a graph that is not
// a tree, the distance and set columns that the walk gives for trees. Each column computes only
// when asked, and what several columns share (the distances, the spectrum) once per graph.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graph/SimpleGraph.h"
#include "invariants/Invariants.h"

// Above these orders the columns stay empty: the searches over all pairs (distances, girth,
// connectivity, chordality, claws) and the matrices (spectra, spanning trees, nullity).
inline constexpr int32_t kMaxSearchedVertices = 2000;
inline constexpr int32_t kMaxMatrixVertices = 500;

struct GraphScratch;
struct GraphScratchDeleter {
  void operator()(GraphScratch* s) const;
};
std::unique_ptr<GraphScratch, GraphScratchDeleter> MakeGraphScratch();

// What the caller knows of g already.
struct GraphFacts {
  int32_t components = 0;
  int64_t edges = 0;  // loops included
  bool tree = false;
  int64_t maxDegree = 0;
};

// Fills the cells of the columns for every graph (row[i] for columns[i]) and leaves the others
// as they are. g is symmetric; a graph with loops gets only the columns that take loops.
void FillGraphColumns(const SimpleGraph& g, const GraphFacts& facts, std::span<const Column> columns,
                      std::vector<Value>& row, GraphScratch& scratch);
// Whether FillGraphColumns gives c for a graph that is (or is not) a tree.
bool FilledForGraphs(Column c, bool tree);
