#pragma once
// The invariants that are hard in general, exact by branch and bound over vertex sets of graphs
// of at most 64 vertices. Each search may take at most kSearchBudget steps for one graph; past
// that it gives up and returns kOverBudget, never a bound or a guess.

#include <cstdint>

#include "invariants/BitGraph.h"

inline constexpr int64_t kSearchBudget = int64_t{1} << 22;
inline constexpr int kOverBudget = -1;

int CliqueNumber(const BitGraph& g);
int IndependenceNumber(const BitGraph& g);
int ChromaticNumber(const BitGraph& g);
// Δ or Δ + 1 (Vizing): whether Δ colours suffice is searched for.
int ChromaticIndex(const BitGraph& g);
int DominationNumber(const BitGraph& g);
// Edges of a longest induced path (0 for one vertex); a graph without vertices gives 0.
int LongestInducedPath(const BitGraph& g);
// Vertices of a longest induced cycle, 0 without a cycle.
int LongestInducedCycle(const BitGraph& g);
// Vertices of a longest cycle, 0 without a cycle; with stopAt, the search ends once it finds a
// cycle of that length (a Hamiltonian cycle for stopAt = n).
int LongestCycle(const BitGraph& g, int stopAt = 0);
