/*
 * Turns raw neighbour lists into plain sorted ones and answers questions of structure on the
 * result. ViewOf borrows a record's arrays, MakeSimple copies them into a SimpleGraph, and the
 * symmetry, component and tree functions read that copy. The binary search in FirstAsymmetric
 * relies on the sorting done by MakeSimple, and CountComponents relies on symmetric lists.
 */
#include "graph/SimpleGraph.h"

#include <algorithm>

GraphView ViewOf(const TreeTag& g) {
  GraphView view;
  if (g.offsets.empty()) return view;
  // The cap keeps offsets[n] inside the array: vertexCount 5 with 4 offsets gives n = 3.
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
  if (n > 0) out.neighbours.reserve(static_cast<size_t>(std::max(g.offsets[n] - g.offsets[0], 0)));
  out.loop.assign(n, 0);
  out.loopCount = 0;
  for (int32_t v = 0; v < n; ++v) {
    const size_t first = out.neighbours.size();
    for (int32_t p = g.offsets[v]; p < g.offsets[v + 1]; ++p) {
      // 64 bits, so that subtracting base from the lowest int32_t cannot overflow.
      const int64_t u = static_cast<int64_t>(g.neighbours[p]) - g.base;
      if (u < 0 || u >= n) continue;
      if (u == v) {
        out.loop[v] = 1;
        continue;
      }
      out.neighbours.push_back(static_cast<int32_t>(u));
    }
    // Taken after the pushes, which may reallocate and would invalidate an earlier iterator.
    const auto begin = out.neighbours.begin() + static_cast<std::ptrdiff_t>(first);
    std::sort(begin, out.neighbours.end());
    out.neighbours.erase(std::unique(begin, out.neighbours.end()), out.neighbours.end());
    out.offsets[v + 1] = static_cast<int32_t>(out.neighbours.size());
    out.loopCount += out.loop[v];
  }
  out.symmetric = symmetry == Symmetry::Skip || FirstAsymmetric(out) < 0;
}

int32_t FirstAsymmetric(const SimpleGraph& g) {
  for (int32_t v = 0; v < g.n; ++v)
    for (int32_t w : g.Neighbours(v)) {
      const auto list = g.Neighbours(w);
      if (!std::binary_search(list.begin(), list.end(), v)) return v;
    }
  return -1;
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
          // Marking on push, not on pop, keeps a vertex from entering the stack twice.
          component[w] = count;
          stack.push_back(w);
        }
    }
    ++count;
  }
  return count;
}

bool IsSimpleTree(const SimpleGraph& g, std::vector<int32_t>& stack, std::vector<int32_t>& component) {
  // With n - 1 edges, being connected rules out cycles and loops.
  return g.n >= 1 && g.EdgeCount() == g.n - 1 && CountComponents(g, stack, component) == 1;
}
