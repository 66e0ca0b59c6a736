#pragma once
// The adjacency-array kernels shared by the core, the formats and the plug-in programs: a
// graph's lists made plain (0-based, each list sorted and without repeats, loops kept apart),
// the symmetry check, components and the tree test on them. The library window's record keeps
// its lists as the file gives them (their order is the drawing's); whoever needs plain lists
// builds a SimpleGraph beside it, once per graph, into reused buffers.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graph/Graph.h"

// Adjacency arrays: vertex i (0-based) lists neighbours[offsets[i] .. offsets[i+1]-1], each
// neighbour numbered from base (1 in a TreeTag, 0 in 0-based arrays). Lists may repeat a
// neighbour (counted once), list the vertex itself (a loop) or hold numbers outside the graph
// (skipped, as the library reader skips them).
struct GraphView {
  int32_t n = 0;
  const int32_t* offsets = nullptr;  // n+1 entries
  const int32_t* neighbours = nullptr;
  int32_t base = 1;
};
// The lists of a loaded library record, as the library window holds them.
GraphView ViewOf(const TreeTag& g);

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

// Fills out from g (reusing out's buffers); numbers outside the graph are skipped. Sets
// symmetric, or leaves it true when told to skip the check (a caller that does not read it).
enum class Symmetry { Check, Skip };
void MakeSimple(const GraphView& g, SimpleGraph& out, Symmetry symmetry = Symmetry::Check);

// The symmetry check. How the two ends of a pair must list it: each at least once (the
// neighbour is there or not, so a pair listed twice at one end and once at the other is
// symmetric), or equally often.
enum class ListMatch { Presence, Count };
// An entry of lister's list whose neighbour lists lister back less often (not at all, by
// presence), both numbered as the lists number them.
struct Asymmetry {
  int32_t lister = 0;
  int32_t listed = 0;
  bool operator==(const Asymmetry&) const = default;
};
// Which asymmetry is named: the first entry in list order, or the one of the first pair
// (smaller end, then larger end).
enum class AsymmetryOrder { List, Pair };
// None when the lists are symmetric. Numbers outside the graph and loops are skipped. Short
// lists are counted where they stand, long ones sorted into scratch first, so that a vertex of
// high degree costs no more than its sort.
std::optional<Asymmetry> FirstAsymmetry(const GraphView& g, ListMatch match, AsymmetryOrder order);
// Connected components of a symmetric graph. Fills component[v] with v's component, numbered
// from 0 in the order of each component's lowest vertex.
int32_t CountComponents(const SimpleGraph& g, std::vector<int32_t>& stack, std::vector<int32_t>& component);
// Connected, at least one vertex, no cycle, no loop; g symmetric.
bool IsSimpleTree(const SimpleGraph& g, std::vector<int32_t>& stack, std::vector<int32_t>& component);
