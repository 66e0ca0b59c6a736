#pragma once
// Whole-number invariants of a tree given as a parent array in preorder (parent[v] < v for
// v = 2..n, vertex 1 the root), each in one pass from the leaves up. Named as networkx names them.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Work arrays a column may use, kept between trees so that no tree allocates.
struct TreeScratch {
  std::vector<int32_t> a, b;
};

struct TreeColumn {
  std::string_view name;
  int64_t (*compute)(const int32_t* parent, int32_t n, TreeScratch& scratch);
};

std::span<const TreeColumn> TreeColumns();
const TreeColumn* FindTreeColumn(std::string_view name);  // null when there is none of that name
