#include "census/TreeColumns.h"

#include <algorithm>

namespace {

constexpr std::string_view kNames[kTreeColumnCount] = {
    "leaves",       "max_degree",          "diameter",        "radius",
    "wiener_index", "independence_number", "matching_number", "domination_number"};

// Per-vertex marks of the greedy choices, one bit each.
enum : uint32_t { kBlocked = 1, kMatched = 2, kChosen = 4, kDominated = 8 };

}  // namespace

std::span<const std::string_view> TreeColumnNames() { return kNames; }

int32_t FindTreeColumn(std::string_view name) {
  for (int32_t c = 0; c < kTreeColumnCount; ++c) {
    if (kNames[c] == name) return c;
  }
  return -1;
}

void MeasureTree(const int32_t* parent, int32_t n, TreeScratch& s, int64_t* row) {
  s.vertices.assign(static_cast<size_t>(n) + 1, TreeScratch::Vertex{});
  TreeScratch::Vertex* at = s.vertices.data();
  int64_t leaves = 0, wiener = 0, independent = 0, matching = 0, dominating = 0;
  int32_t maxDegree = 0, longest = 0;
  // Children come after their parent, so walking back finishes every subtree before its root;
  // a vertex's own record is final when it is reached, and only its parent's changes.
  for (int32_t v = n; v >= 2; --v) {
    const TreeScratch::Vertex me = at[v];
    TreeScratch::Vertex& up = at[parent[v]];
    const int32_t degree = me.children + 1;
    leaves += degree == 1;
    maxDegree = std::max(maxDegree, degree);
    ++up.children;
    // The longest path through the parent joins its two tallest child subtrees.
    const int32_t reach = me.height + 1;
    longest = std::max(longest, up.height + reach);
    up.height = std::max(up.height, reach);
    // Each edge lies on the paths between the vertices on its two sides.
    const int32_t side = me.below + 1;
    wiener += static_cast<int64_t>(side) * (n - side);
    up.below += side;
    // Greedy from the leaves up gives a largest independent set (take what no taken child
    // blocks), a largest matching (match a free vertex to its free parent) and a smallest
    // dominating set (an undominated vertex is best dominated by its parent). Without branches,
    // as the choices follow no pattern.
    const uint32_t take = !(me.mark & kBlocked);
    const uint32_t match = !(me.mark & kMatched) & !(up.mark & kMatched);
    const uint32_t chosen = (me.mark & kChosen) != 0;
    const uint32_t choose = !chosen & !(me.mark & kDominated) & !(up.mark & kChosen);
    up.mark |= take * kBlocked | match * kMatched | chosen * kDominated | choose * kChosen;
    independent += take;
    matching += match;
    dominating += choose;
  }
  leaves += at[1].children == 1;
  maxDegree = std::max(maxDegree, at[1].children);
  independent += !(at[1].mark & kBlocked);
  dominating += !(at[1].mark & (kChosen | kDominated));
  row[kLeaves] = leaves;
  row[kMaxDegree] = maxDegree;
  row[kDiameter] = longest;
  row[kRadius] = (longest + 1) / 2;
  row[kWienerIndex] = wiener;
  row[kIndependenceNumber] = independent;
  row[kMatchingNumber] = matching;
  row[kDominationNumber] = dominating;
}
