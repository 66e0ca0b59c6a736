#include "graph/TreeChecks.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "graph/Messages.h"
#include "graph/SimpleGraph.h"

namespace {

// The plain lists of g (0-based, sorted, without repeats or numbers outside 1..n, loops apart),
// or the program's out-of-memory end.
SimpleGraph PlainLists(const TreeTag& g, Symmetry symmetry) {
  SimpleGraph lists;
  try {
    MakeSimple(ViewOf(g), lists, symmetry);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  return lists;
}

// Spread (v): marks every unmarked vertex reachable from v (1-based). Breadth-first, which
// marks the same vertices as the recursive depth-first form, with the lists and marks of the
// vertices a few places ahead in the queue fetched early: on a randomly numbered graph each of
// them is a cache miss, and these overlap.
void Spread(const SimpleGraph& adj, int32_t v, std::vector<int32_t>& marks, std::vector<int32_t>& queue) {
  std::size_t tail = 0;
  queue[tail++] = v;
  for (std::size_t head = 0; head < tail; ++head) {
    if (head + 8 < tail) __builtin_prefetch(&adj.offsets[queue[head + 8] - 1]);
    if (head + 4 < tail) __builtin_prefetch(&adj.neighbours[adj.offsets[queue[head + 4] - 1]]);
    if (head + 2 < tail) {
      const int32_t w = queue[head + 2];
      for (int32_t p = adj.offsets[w - 1]; p < adj.offsets[w]; ++p)
        __builtin_prefetch(&marks[adj.neighbours[p] + 1]);
    }
    const int32_t u = queue[head];
    for (int32_t p = adj.offsets[u - 1]; p < adj.offsets[u]; ++p) {
      const int32_t w = adj.neighbours[p] + 1;
      if (marks[w] != 0) continue;
      marks[w] = 1;
      ++marks[0];
      queue[tail++] = w;
    }
  }
}

// MarkComponent from vertex 1 on: one component per call, each started at the lowest
// unmarked vertex. Returns the number of components.
int32_t MarkComponents(const SimpleGraph& adj, int32_t n) {
  // marks[0] counts the marked vertices, marks[v] is vertex v. A graph without vertices
  // still marks vertex 1, so the table always has room for it.
  std::vector<int32_t> marks = AllocateTable<int32_t>(static_cast<std::size_t>(std::max(n, 1)) + 1, 0);
  std::vector<int32_t> queue = AllocateTable<int32_t>(static_cast<std::size_t>(std::max(n, 0)), 0);
  int32_t components = 0;
  int32_t start = 1;
  for (;;) {
    ++marks[0];
    marks[start] = 1;
    if (start <= n) Spread(adj, start, marks, queue);
    ++components;
    if (marks[0] > n) {
      ShowMessage({.caption = "Error in data", .text = "Attention"});
      break;
    }
    if (marks[0] == n) break;
    while (marks[start] != 0) ++start;
  }
  return components;
}

// Pairs i < j with j in i's list, plus the vertices that list themselves.
int32_t CountEdges(const SimpleGraph& adj) {
  int32_t edges = 0;
  for (int32_t i = 0; i < adj.n; ++i) {
    const auto list = adj.Neighbours(i);
    edges += static_cast<int32_t>(list.end() - std::upper_bound(list.begin(), list.end(), i)) + adj.loop[i];
  }
  return edges;
}

// Keeps the first occurrence of each neighbour in every segment, so that each vertex is
// queued, counted and placed on its level once.
void CollapseRepeatedNeighbours(TreeTag& g) {
  const int32_t n = g.vertexCount;
  std::vector<int32_t> seenAt = AllocateTable<int32_t>(static_cast<std::size_t>(n) + 1, 0);
  int32_t kept = 0;
  int32_t first = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t end = g.offsets[v];
    for (int32_t p = first; p < end; ++p) {
      const int32_t u = g.neighbours[p];
      if (seenAt[u] == v) continue;
      seenAt[u] = v;
      g.neighbours[kept++] = u;
    }
    first = end;
    g.offsets[v] = kept;
  }
  g.neighbours.resize(static_cast<std::size_t>(kept));
}

VertexTag& Vertex(TreeTag& g, int32_t v) { return g.vertices[static_cast<std::size_t>(v - 1)]; }

// After rooting the root's children fill its segment; every other vertex has its parent first.
int32_t FirstChild(const TreeTag& g, int32_t v) { return g.offsets[v - 1] + (v == g.root ? 0 : 1); }

bool ChainTest(const TreeTag& g) {
  int32_t ends = 0;
  int32_t inner = 0;
  for (const VertexTag& v : g.vertices) {
    if (v.degree == 1) {
      ++ends;
    } else if (v.degree == 2) {
      ++inner;
    } else {
      return false;
    }
  }
  return ends == 2 && inner == g.vertexCount - 2;
}

bool StarTest(const TreeTag& g) {
  int32_t leaves = 0;
  int32_t centres = 0;
  for (const VertexTag& v : g.vertices) {
    if (v.degree == 1) {
      ++leaves;
    } else if (v.degree == g.vertexCount - 1) {
      ++centres;
    } else {
      return false;
    }
  }
  return leaves == g.vertexCount - 1 && centres == 1;
}

}  // namespace

int IsAdjacent(const TreeTag& g, int i, int j) {
  if (i < 1 || i > g.vertexCount) return 0;
  const auto first = g.neighbours.begin() + g.offsets[i - 1];
  const auto end = g.neighbours.begin() + g.offsets[i];
  return std::find(first, end, j) != end ? 1 : 0;
}

int IsSymmetric(const TreeTag& g) { return PlainLists(g, Symmetry::Check).symmetric ? 1 : 0; }

int IsTree(TreeTag& g) {
  // The tree test reads no symmetry flag.
  const SimpleGraph adj = PlainLists(g, Symmetry::Skip);
  g.componentCount += MarkComponents(adj, g.vertexCount);
  g.edgeCount += CountEdges(adj);
  g.cyclomaticNumber = g.edgeCount - g.vertexCount + g.componentCount;
  return g.componentCount == 1 && g.cyclomaticNumber == 0 ? 1 : 0;
}

void Classify(TreeTag& g) {
  if (g.vertexCount == 1) {
    g.shape = Shape::Point;
  } else if (ChainTest(g)) {
    g.shape = Shape::Chain;
  } else if (StarTest(g)) {
    g.shape = Shape::Star;
  } else {
    g.shape = Shape::Tree;
  }
}

void RootTree(TreeTag& g, int r) {
  FreeLevels(g);
  const int32_t n = g.vertexCount;
  if (r < 1 || r > n) return;
  // A tree's lists hold each of its n-1 edges twice; any more entries are repeats.
  if (g.neighbours.size() != 2 * static_cast<std::size_t>(n - 1)) CollapseRepeatedNeighbours(g);
  g.root = r;
  // Breadth-first from r, in slots numbered in the order the vertices are reached: slot i holds
  // its vertex and the slot of its parent. In a tree the parent is the one neighbour reached
  // before, so it is known without marks; it moves to the front of the segment. Depths and
  // heights are then worked out slot by slot, where the parents' slots follow one another, and
  // written to the vertices once (on a randomly numbered tree every walk by vertex misses the cache).
  const std::size_t count = static_cast<std::size_t>(n);
  std::vector<int32_t> vertex = AllocateTable<int32_t>(count, 0), parent = AllocateTable<int32_t>(count, 0);
  int32_t* const lists = g.neighbours.data();
  vertex[0] = r;
  std::size_t reached = 1;
  for (std::size_t slot = 0; slot < reached; ++slot) {
    // The lists of the vertices a few slots on, fetched early (see Spread).
    if (slot + 8 < reached) __builtin_prefetch(&g.offsets[vertex[slot + 8] - 1]);
    if (slot + 4 < reached) __builtin_prefetch(&lists[g.offsets[vertex[slot + 4] - 1]]);
    const int32_t v = vertex[slot];
    int32_t first = g.offsets[v - 1];
    const int32_t end = g.offsets[v];
    if (slot > 0) {
      const int32_t up = vertex[static_cast<std::size_t>(parent[slot])];
      int32_t p = first;
      while (p < end && lists[p] != up) ++p;
      if (p < end) {
        for (; p > first; --p) lists[p] = lists[p - 1];
        lists[first++] = up;
      }
    }
    for (int32_t p = first; p < end && reached < count; ++p) {
      vertex[reached] = lists[p];
      parent[reached++] = static_cast<int32_t>(slot);
    }
  }
  // Depth from the parent's; height (1 for a leaf) raises the parent's, from the last slot back.
  std::vector<int32_t> depth = AllocateTable<int32_t>(reached, 0),
                       height = AllocateTable<int32_t>(reached, 0);
  for (std::size_t slot = 1; slot < reached; ++slot)
    depth[slot] = depth[static_cast<std::size_t>(parent[slot])] + 1;
  for (std::size_t slot = reached; slot-- > 0;) {
    ++height[slot];
    if (slot > 0) {
      int32_t& above = height[static_cast<std::size_t>(parent[slot])];
      above = std::max(above, height[slot]);
    }
  }
  for (std::size_t slot = 0; slot < reached; ++slot) {
    if (slot + 8 < reached) __builtin_prefetch(&Vertex(g, vertex[slot + 8]), 1);
    VertexTag& at = Vertex(g, vertex[slot]);
    at.depth = depth[slot];
    at.height = height[slot];
    at.degree = g.offsets[vertex[slot]] - g.offsets[vertex[slot] - 1];
  }
}

void BuildLevels(TreeTag& g) {
  if (g.root < 1 || g.root > g.vertexCount) return;
  const int32_t levelCount = Vertex(g, g.root).height;
  std::vector<int32_t> counts = AllocateTable<int32_t>(static_cast<std::size_t>(levelCount), 0);
  for (const VertexTag& v : g.vertices) ++counts[static_cast<std::size_t>(v.depth)];
  g.levels.assign(static_cast<std::size_t>(levelCount), {});
  g.maxLevelWidth = 0;
  for (int32_t d = 0; d < levelCount; ++d) {
    g.levels[d].reserve(static_cast<std::size_t>(counts[d]));
    g.maxLevelWidth = std::max(g.maxLevelWidth, counts[d]);
  }
  g.levels[0].push_back(g.root);
  // Each level is the children of the level above, a vertex's children together and in their
  // order, as a depth-first walk that puts all children of a vertex onto the next level before
  // descending fills it.
  for (int32_t d = 0; d + 1 < levelCount; ++d) {
    std::vector<int32_t>& next = g.levels[static_cast<std::size_t>(d) + 1];
    const std::vector<int32_t>& level = g.levels[static_cast<std::size_t>(d)];
    for (std::size_t k = 0; k < level.size(); ++k) {
      if (k + 8 < level.size()) __builtin_prefetch(&g.offsets[level[k + 8] - 1]);
      if (k + 4 < level.size()) __builtin_prefetch(&g.neighbours[g.offsets[level[k + 4] - 1]]);
      const int32_t v = level[k];
      next.insert(next.end(), g.neighbours.begin() + FirstChild(g, v), g.neighbours.begin() + g.offsets[v]);
    }
  }
}

void FreeLevels(TreeTag& g) { g.levels = {}; }

int RootIfTree(TreeTag& g, int root) {
  g.isTree = IsTree(g);
  if (g.isTree == 1) {
    RootTree(g, root);
    BuildLevels(g);
    Classify(g);
  }
  return g.isTree;
}

int32_t TreeCentre(const TreeTag& g) {
  const int32_t n = g.vertexCount;
  if (n <= 0) return 0;
  std::vector<int32_t> degree(static_cast<size_t>(n) + 1, 0), round;
  for (int32_t v = 1; v <= n; ++v) {
    degree[v] = g.offsets[v] - g.offsets[v - 1];
    if (degree[v] <= 1) round.push_back(v);
  }
  int32_t left = n;
  std::vector<int32_t> next;
  while (left > 2 && !round.empty()) {
    next.clear();
    for (int32_t v : round) {
      --left;
      for (int32_t i = g.offsets[v - 1]; i < g.offsets[v]; ++i) {
        if (--degree[g.neighbours[i]] == 1) next.push_back(g.neighbours[i]);
      }
    }
    round.swap(next);
  }
  if (round.empty()) return 1;
  return *std::min_element(round.begin(), round.end());
}
