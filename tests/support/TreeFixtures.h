#pragma once
// Rooted trees built by hand, as rooting and the level table leave them, so the
// drawing can be tested on any shape without a library file.

#include <algorithm>
#include <random>
#include <vector>

#include "graph/Graph.h"

// children[v-1] lists the children of vertex v in order; the root is never a child.
inline TreeTag MakeRootedTree(const std::vector<std::vector<int>>& children, int root = 1) {
  const int n = static_cast<int>(children.size());
  std::vector<int> parent(n + 1, 0);
  for (int v = 1; v <= n; ++v) {
    for (int u : children[v - 1]) parent[u] = v;
  }
  TreeTag t;
  t.vertexCount = n;
  t.root = root;
  t.isTree = 1;
  t.componentCount = 1;
  t.edgeCount = n - 1;
  t.offsets.push_back(0);
  t.vertices.resize(n);
  for (int v = 1; v <= n; ++v) {
    if (v != root) t.neighbours.push_back(parent[v]);
    for (int u : children[v - 1]) t.neighbours.push_back(u);
    t.offsets.push_back(static_cast<int>(t.neighbours.size()));
    t.vertices[v - 1].degree = t.offsets[v] - t.offsets[v - 1];
  }
  t.levels.push_back({root});
  while (true) {
    std::vector<int32_t> next;
    for (int v : t.levels.back()) {
      for (int u : children[v - 1]) {
        next.push_back(u);
        t.vertices[u - 1].depth = t.vertices[v - 1].depth + 1;
      }
    }
    if (next.empty()) break;
    t.levels.push_back(std::move(next));
  }
  for (auto level = t.levels.rbegin(); level != t.levels.rend(); ++level) {
    for (int v : *level) {
      int height = 0;
      for (int u : children[v - 1]) height = std::max(height, t.vertices[u - 1].height);
      t.vertices[v - 1].height = height + 1;
    }
  }
  for (const auto& level : t.levels) t.maxLevelWidth = std::max<int>(t.maxLevelWidth, level.size());
  int ends = 0, inner = 0, leaves = 0, centres = 0;
  for (const VertexTag& vertex : t.vertices) {
    ends += vertex.degree == 1;
    inner += vertex.degree == 2;
    leaves += vertex.degree == 1;
    centres += vertex.degree == n - 1 && vertex.degree != 1;
  }
  if (n == 1) {
    t.shape = Shape::Point;
  } else if (ends == 2 && inner == n - 2) {
    t.shape = Shape::Chain;
  } else if (leaves == n - 1 && centres == 1) {
    t.shape = Shape::Star;
  } else {
    t.shape = Shape::Tree;
  }
  return t;
}

// Children lists from parent numbers: parent[v-1] of each vertex v > 1 (parent[0] is ignored).
inline std::vector<std::vector<int>> ChildrenOf(const std::vector<int>& parent) {
  std::vector<std::vector<int>> children(parent.size());
  for (size_t v = 2; v <= parent.size(); ++v) children[parent[v - 1] - 1].push_back(static_cast<int>(v));
  return children;
}

inline std::vector<std::vector<int>> PathChildren(int n) {
  std::vector<int> parent(n, 0);
  for (int v = 2; v <= n; ++v) parent[v - 1] = v - 1;
  return ChildrenOf(parent);
}

// A spine 1..n/2 with one leaf hanging from every spine vertex.
inline std::vector<std::vector<int>> CaterpillarChildren(int n) {
  std::vector<int> parent(n, 0);
  const int spine = (n + 1) / 2;
  for (int v = 2; v <= spine; ++v) parent[v - 1] = v - 1;
  for (int v = spine + 1; v <= n; ++v) parent[v - 1] = v - spine;
  return ChildrenOf(parent);
}

inline std::vector<std::vector<int>> CompleteBinaryChildren(int n) {
  std::vector<int> parent(n, 0);
  for (int v = 2; v <= n; ++v) parent[v - 1] = v / 2;
  return ChildrenOf(parent);
}

// Each vertex hangs from a random earlier one; `depthBias` pulls towards recent
// vertices, which makes the trees deep and their levels ragged.
inline std::vector<std::vector<int>> RandomChildren(int n, std::mt19937& rng, int depthBias = 0) {
  std::vector<int> parent(n, 0);
  for (int v = 2; v <= n; ++v) {
    std::uniform_int_distribution<int> any(1, v - 1);
    int p = any(rng);
    if (depthBias > 0) p = std::max(p, v - 1 - std::uniform_int_distribution<int>(0, depthBias)(rng));
    parent[v - 1] = p;
  }
  return ChildrenOf(parent);
}
