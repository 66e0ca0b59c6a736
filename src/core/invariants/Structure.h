#pragma once
// Structural invariants of a graph given as plain lists (no loops read): triangles, two
// colourings, planarity, claws, chordality, connectivity, spanning trees. Each is exact and
// polynomial; the callers bound the sizes they hand over.

#include <cstdint>
#include <string>
#include <vector>

#include "graph/SimpleGraph.h"

int64_t CountTriangles(const SimpleGraph& g);
bool IsBipartite(const SimpleGraph& g, std::vector<int32_t>& side, std::vector<int32_t>& queue);
// Boost's Boyer-Myrvold test.
bool IsPlanar(const SimpleGraph& g);
// No induced star of three leaves.
bool IsClawFree(const SimpleGraph& g, std::vector<uint8_t>& mark);
// Maximum cardinality search, then the check of its elimination order.
bool IsChordal(const SimpleGraph& g);
// Least number of vertices whose removal disconnects the graph or leaves one vertex (n - 1 for a
// complete graph, 0 for a disconnected one), by unit-capacity flows.
int64_t VertexConnectivity(const SimpleGraph& g);
// Least number of edges whose removal disconnects the graph (0 for fewer than two vertices).
int64_t EdgeConnectivity(const SimpleGraph& g);
// By the matrix-tree theorem, an exact determinant (Bareiss) of the reduced Laplacian: decimal.
std::string SpanningTreeCount(const SimpleGraph& g);
// Size of a largest matching (Edmonds' blossoms, through Boost), any graph.
int64_t MaximumMatching(const SimpleGraph& g);
