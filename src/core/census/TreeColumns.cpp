#include "census/TreeColumns.h"

#include <algorithm>

namespace {

// Sized and zeroed for n vertices.
int32_t* Zeroed(std::vector<int32_t>& v, int32_t n) {
  v.assign(static_cast<size_t>(n) + 1, 0);
  return v.data();
}

int32_t* Degrees(const int32_t* parent, int32_t n, TreeScratch& s) {
  int32_t* degree = Zeroed(s.a, n);
  for (int32_t v = 2; v <= n; ++v) {
    ++degree[v];
    ++degree[parent[v]];
  }
  return degree;
}

int64_t Leaves(const int32_t* parent, int32_t n, TreeScratch& s) {
  const int32_t* degree = Degrees(parent, n, s);
  return std::count(degree + 1, degree + n + 1, 1);
}

int64_t MaxDegree(const int32_t* parent, int32_t n, TreeScratch& s) {
  const int32_t* degree = Degrees(parent, n, s);
  return *std::max_element(degree + 1, degree + n + 1);
}

int64_t Diameter(const int32_t* parent, int32_t n, TreeScratch& s) {
  // Children come after their parent, so walking back finishes each subtree's height before
  // its parent's: the longest path through a vertex joins its two tallest child subtrees.
  int32_t* height = Zeroed(s.a, n);
  int32_t longest = 0;
  for (int32_t v = n; v >= 2; --v) {
    const int32_t p = parent[v];
    const int32_t up = height[v] + 1;
    longest = std::max(longest, height[p] + up);
    height[p] = std::max(height[p], up);
  }
  return longest;
}

int64_t Radius(const int32_t* parent, int32_t n, TreeScratch& s) { return (Diameter(parent, n, s) + 1) / 2; }

int64_t WienerIndex(const int32_t* parent, int32_t n, TreeScratch& s) {
  // Each edge lies on the paths between the vertices on its two sides.
  int32_t* size = Zeroed(s.a, n);
  int64_t sum = 0;
  for (int32_t v = n; v >= 2; --v) {
    ++size[v];
    sum += static_cast<int64_t>(size[v]) * (n - size[v]);
    size[parent[v]] += size[v];
  }
  return sum;
}

int64_t IndependenceNumber(const int32_t* parent, int32_t n, TreeScratch& s) {
  // Taking every vertex that no taken child blocks, from the leaves up, is a largest choice.
  int32_t* blocked = Zeroed(s.a, n);
  int64_t taken = 0;
  for (int32_t v = n; v >= 1; --v) {
    if (blocked[v]) continue;
    ++taken;
    blocked[parent[v]] = 1;
  }
  return taken;
}

int64_t MatchingNumber(const int32_t* parent, int32_t n, TreeScratch& s) {
  // Matching a vertex to its parent whenever both are free, from the leaves up, is a largest matching.
  int32_t* matched = Zeroed(s.a, n);
  int64_t edges = 0;
  for (int32_t v = n; v >= 2; --v) {
    const int32_t p = parent[v];
    if (matched[v] || matched[p]) continue;
    matched[v] = matched[p] = 1;
    ++edges;
  }
  return edges;
}

int64_t DominationNumber(const int32_t* parent, int32_t n, TreeScratch& s) {
  // A vertex left undominated once its subtree is done is best dominated by its parent.
  int32_t* chosen = Zeroed(s.a, n);
  int32_t* dominated = Zeroed(s.b, n);
  int64_t count = 0;
  for (int32_t v = n; v >= 2; --v) {
    const int32_t p = parent[v];
    if (chosen[v]) {
      dominated[p] = 1;
    } else if (!dominated[v] && !chosen[p]) {
      chosen[p] = 1;
      ++count;
    }
  }
  if (!chosen[1] && !dominated[1]) ++count;
  return count;
}

const TreeColumn kColumns[] = {
    {"leaves", Leaves},
    {"max_degree", MaxDegree},
    {"diameter", Diameter},
    {"radius", Radius},
    {"wiener_index", WienerIndex},
    {"independence_number", IndependenceNumber},
    {"matching_number", MatchingNumber},
    {"domination_number", DominationNumber},
};

}  // namespace

std::span<const TreeColumn> TreeColumns() { return kColumns; }

const TreeColumn* FindTreeColumn(std::string_view name) {
  for (const TreeColumn& c : kColumns) {
    if (c.name == name) return &c;
  }
  return nullptr;
}
