/*
 * Turns adjacency lists as a file gives them into plain ones and answers questions about them. A
 * record is seen through a GraphView, which borrows its arrays and must not outlive them;
 * MakeSimple copies the view into sorted lists and has FirstAsymmetry check the result. The
 * component count and the tree test work on those plain lists and rely on their being symmetric.
 */
#include "graph/SimpleGraph.h"

#include <algorithm>

// n is held to what offsets can index: 4 entries with a vertexCount of 10 give n = 3. Without
// offsets the view has n = 0 and null pointers.
GraphView ViewOf(const TreeTag& g) {
  GraphView view;
  if (g.offsets.empty()) return view;
  view.n = std::clamp(g.vertexCount, 0, static_cast<int32_t>(g.offsets.size()) - 1);
  view.offsets = g.offsets.data();
  view.neighbours = g.neighbours.data();
  view.base = 1;
  return view;
}

void MakeSimple(const GraphView& g, SimpleGraph& out, Symmetry symmetry) {
  const int32_t n = std::max(g.n, 0);
  out.n = n;
  out.offsets.resize(static_cast<size_t>(n) + 1);
  out.offsets[0] = 0;
  out.neighbours.clear();
  // An empty view may have null offsets, so they are read only when n > 0.
  if (n > 0) out.neighbours.reserve(static_cast<size_t>(std::max(g.offsets[n] - g.offsets[0], 0)));
  out.loop.assign(n, 0);
  out.loopCount = 0;
  for (int32_t v = 0; v < n; ++v) {
    const size_t first = out.neighbours.size();
    for (int32_t p = g.offsets[v]; p < g.offsets[v + 1]; ++p) {
      // Widened before the subtraction, which could overflow 32 bits for an extreme number in the
      // file.
      const int64_t u = static_cast<int64_t>(g.neighbours[p]) - g.base;
      if (u < 0 || u >= n) continue;
      if (u == v) {
        out.loop[v] = 1;
        continue;
      }
      out.neighbours.push_back(static_cast<int32_t>(u));
    }
    // Only the part just appended is sorted and made unique. Vertex 1 listing 3 1 2 2 in base 1
    // ends as 1 2 in base 0, with its loop flag set.
    const auto begin = out.neighbours.begin() + static_cast<std::ptrdiff_t>(first);
    std::sort(begin, out.neighbours.end());
    out.neighbours.erase(std::unique(begin, out.neighbours.end()), out.neighbours.end());
    out.offsets[v + 1] = static_cast<int32_t>(out.neighbours.size());
    out.loopCount += out.loop[v];
  }
  out.symmetric =
      symmetry == Symmetry::Skip || !FirstAsymmetry({n, out.offsets.data(), out.neighbours.data(), 0},
                                                    ListMatch::Presence, AsymmetryOrder::List);
}

std::optional<Asymmetry> FirstAsymmetry(const GraphView& g, ListMatch match, AsymmetryOrder order) {
  constexpr int32_t kShort = 16;
  const int32_t n = std::max(g.n, 0);
  const int32_t* const offsets = g.offsets;
  const int32_t* const lists = g.neighbours;
  thread_local std::vector<int32_t> sorted;
  bool sortedFilled = false;
  for (int32_t v = 0; v < n; ++v) {
    if (offsets[v + 1] - offsets[v] <= kShort) continue;
    // Laid out like the lists, so the same offsets index both; short lists leave their stretch
    // unfilled, and count never looks there.
    if (!sortedFilled) sorted.resize(static_cast<size_t>(offsets[n]));
    sortedFilled = true;
    std::copy(lists + offsets[v], lists + offsets[v + 1], sorted.data() + offsets[v]);
    std::sort(sorted.data() + offsets[v], sorted.data() + offsets[v + 1]);
  }
  // How often vertex u (0-based) lists x; by presence, 1 for any number of times.
  auto count = [&](int32_t u, int32_t x) -> int32_t {
    const int32_t first = offsets[u], last = offsets[u + 1];
    if (last - first > kShort) {
      const auto [from, to] = std::equal_range(sorted.data() + first, sorted.data() + last, x);
      return match == ListMatch::Presence ? from != to : static_cast<int32_t>(to - from);
    }
    int32_t c = 0;
    for (int32_t i = first; i < last; ++i) {
      c += lists[i] == x;
      if (c > 0 && match == ListMatch::Presence) return 1;
    }
    return c;
  };
  // The pair refers into a, so it is good only while a lives, as in the comparison below.
  auto pair = [](const Asymmetry& a) { return std::minmax(a.lister, a.listed); };
  std::optional<Asymmetry> first;
  for (int32_t v = 0; v < n; ++v) {
    const int32_t self = v + g.base;
    for (int32_t p = offsets[v]; p < offsets[v + 1]; ++p) {
      const int32_t w = lists[p];
      const int64_t u = static_cast<int64_t>(w) - g.base;
      if (u < 0 || u >= n || u == v) continue;
      // An unequal pair is met in the list of the end that lists it more often.
      const int32_t back = count(static_cast<int32_t>(u), self);
      // If 1 lists 2 twice and 2 lists 1 once, matching by Count reports it from 1 (back 1, own
      // count 2) and passes over it from 2.
      if (back > 0 && (match == ListMatch::Presence || back >= count(v, w))) continue;
      const Asymmetry found{self, w};
      if (order == AsymmetryOrder::List) return found;
      // By Pair the scan has to finish: entry 3 to 1, met after 2 to 3, replaces it because (1, 3)
      // sorts before (2, 3).
      if (!first || pair(found) < pair(*first)) first = found;
    }
  }
  return first;
}

int32_t CountComponents(const SimpleGraph& g, std::vector<int32_t>& stack, std::vector<int32_t>& component) {
  component.assign(g.n, -1);
  int32_t count = 0;
  for (int32_t s = 0; s < g.n; ++s) {
    if (component[s] >= 0) continue;
    component[s] = count;
    stack.assign(1, s);
    while (!stack.empty()) {
      const int32_t v = stack.back();
      stack.pop_back();
      for (int32_t w : g.Neighbours(v))
        if (component[w] < 0) {
          // Marked when pushed, not when popped, so a vertex enters the stack at most once.
          component[w] = count;
          stack.push_back(w);
        }
    }
    ++count;
  }
  return count;
}

// The cheap edge count goes first, so component is filled only when it fits. A loop counts as an
// edge, which leaves too few others to connect n vertices: edge 1-2 with a loop at 3 has n - 1 = 2
// edges but two components.
bool IsSimpleTree(const SimpleGraph& g, std::vector<int32_t>& stack, std::vector<int32_t>& component) {
  return g.n >= 1 && g.EdgeCount() == g.n - 1 && CountComponents(g, stack, component) == 1;
}
