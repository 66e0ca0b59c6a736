/*
 * Places a rooted tree in whole columns, then turns these into picture coordinates. A pass from
 * the root down spreads children around their parent; a pass from the leaves up pushes subtrees
 * right until they clear their left neighbours and centres the parents again. Levels, depths,
 * heights and neighbour lists must be filled in beforehand; column, x and y are overwritten.
 */
#pragma once
// The layered layout as a direct loop over levels and columns: the reference the fast
// layout is compared with. Quadratic on deep trees; for tests only.

#include <algorithm>
#include <functional>
#include <vector>

#include "draw/Layout.h"
#include "graph/Graph.h"

inline PictureExtent DirectLayoutLayered(TreeTag& t) {
  const int n = t.vertexCount;
  const int H = static_cast<int>(t.levels.size());
  std::vector<int> levelPosition(n + 1, 0);  // 1-based place on its level
  for (int L = 0; L < H; ++L) {
    for (size_t p = 0; p < t.levels[L].size(); ++p) levelPosition[t.levels[L][p]] = static_cast<int>(p) + 1;
  }
  // A vertex other than the root has its parent first in its neighbour list, so its children start
  // one place later.
  auto first = [&](int v) { return t.offsets[v - 1] + (v == t.root ? 0 : 1); };
  auto count = [&](int v) { return t.offsets[v] - first(v); };
  auto child = [&](int v, int i) { return t.neighbours[first(v) + i - 1]; };
  auto column = [&](int v) -> int& { return t.vertices[v - 1].column; };

  auto spread = [&](int v) {
    const int k = count(v), h = k / 2, c = column(v);
    // Three children of column c get c-1, c and c+1; two get c-1 and c+1, leaving c free.
    for (int i = 1; i <= k; ++i) column(child(v, i)) = (k % 2 == 1 || i <= h) ? c + (i - 1) - h : c + (i - h);
  };
  column(t.root) = 0;
  spread(t.root);
  for (int L = 1; L <= H - 1; ++L) {
    for (int v : t.levels[L]) spread(v);
  }

  std::function<void(int, int)> shiftSubtree = [&](int v, int shift) {
    column(v) += shift;
    for (int i = 1; i <= count(v); ++i) shiftSubtree(child(v, i), shift);
  };
  auto settle = [&](int v) {
    const int d = t.vertices[v - 1].depth;
    for (int i = 1; i <= count(v); ++i) {
      const int u = child(v, i);
      const int hu = t.vertices[u - 1].height;
      int shift = 0, w = u, cw = column(u);
      // w walks down the left edge of u's subtree, one vertex per level, and shift keeps the
      // largest push needed. With the left neighbour in column 4 and w in 3, the push is 2, which
      // puts w in 5.
      for (int L = d + 1; L <= d + hu; ++L) {
        if (levelPosition[w] > 1) {
          const int before = t.levels[L][levelPosition[w] - 2];
          if (column(before) - cw + 1 > shift) shift = column(before) - cw + 1;
        }
        // Above the subtree's last level some vertex on this level has a child, so the search to
        // the right stays inside the subtree.
        if (L < d + hu) {
          while (count(w) == 0) w = t.levels[L][levelPosition[w]];
          w = child(w, 1);
          cw = column(w);
        }
      }
      if (shift > 0) shiftSubtree(u, shift);
    }
    // Integer division rounds toward zero: children in columns -2 and 1 put the parent in 0.
    if (count(v) > 0) column(v) = (column(child(v, 1)) + column(child(v, count(v)))) / 2;
  };
  std::function<void(int)> postOrder = [&](int v) {
    for (int i = 1; i <= count(v); ++i) postOrder(child(v, i));
    settle(v);
  };
  postOrder(t.root);

  int minColumn = 0, maxColumn = 0;
  for (const auto& level : t.levels) {
    minColumn = std::min(minColumn, column(level.front()));
    maxColumn = std::max(maxColumn, column(level.back()));
  }
  for (int v = 1; v <= n; ++v) {
    // The smallest column lands on x = 30. Columns -1 to 1 give 30, 60 and 90, in a picture 120
    // wide.
    t.vertices[v - 1].x = (column(v) - minColumn + 1) * 30;
    t.vertices[v - 1].y = (t.vertices[v - 1].depth + 1) * 20;
  }
  return {(maxColumn - minColumn + 2) * 30, (H + 2) * 20};
}
