#pragma once
// Whole-number invariants of a tree given as a parent array in preorder (parent[v] < v for
// v = 2..n, vertex 1 the root), all of them in one pass from the leaves up. Named as networkx
// names them.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

enum TreeColumn : int32_t {
  kLeaves,
  kMaxDegree,
  kDiameter,
  kRadius,
  kWienerIndex,
  kIndependenceNumber,
  kMatchingNumber,
  kDominationNumber,
  kTreeColumnCount
};

std::span<const std::string_view> TreeColumnNames();  // by TreeColumn
int32_t FindTreeColumn(std::string_view name);        // a TreeColumn, or -1 when there is none

// Work space kept between trees, so that no tree allocates.
struct TreeScratch {
  struct Vertex {
    int32_t children = 0, height = 0, below = 0;
    uint32_t mark = 0;
  };
  std::vector<Vertex> vertices;
};

// Fills row[c] for every TreeColumn c.
void MeasureTree(const int32_t* parent, int32_t n, TreeScratch& scratch, int64_t* row);
