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

// Spread (v), depth-first: marks every unmarked vertex reachable from v (1-based), taking the
// neighbours of each vertex in ascending order, as the recursive form does.
void Spread(const SimpleGraph& adj, int32_t v, std::vector<int32_t>& marks) {
  struct Frame {
    int32_t vertex;
    int32_t next;  // position in adj.neighbours of the next neighbour to look at
  };
  std::vector<Frame> stack{{v, adj.offsets[v - 1]}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const int32_t end = adj.offsets[top.vertex];
    while (top.next < end && marks[adj.neighbours[top.next] + 1] != 0) ++top.next;
    if (top.next == end) {
      stack.pop_back();
      continue;
    }
    const int32_t u = adj.neighbours[top.next++] + 1;
    marks[u] = 1;
    ++marks[0];
    stack.push_back({u, adj.offsets[u - 1]});
  }
}

// MarkComponent from vertex 1 on: one component per call, each started at the lowest
// unmarked vertex. Returns the number of components.
int32_t MarkComponents(const SimpleGraph& adj, int32_t n) {
  // marks[0] counts the marked vertices, marks[v] is vertex v. A graph without vertices
  // still marks vertex 1, so the table always has room for it.
  std::vector<int32_t> marks = AllocateTable<int32_t>(static_cast<std::size_t>(std::max(n, 1)) + 1, 0);
  int32_t components = 0;
  int32_t start = 1;
  for (;;) {
    ++marks[0];
    marks[start] = 1;
    if (start <= n) Spread(adj, start, marks);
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

// Heights from the root down, depth-first in segment order; a vertex's height is final
// when the walk leaves it, and then raises its parent's.
void Heights(TreeTag& g) {
  struct Frame {
    int32_t vertex;
    int32_t next;  // position of the next child in g.neighbours
  };
  std::vector<Frame> stack;
  auto enter = [&](int32_t v, int32_t depth) {
    Vertex(g, v).depth = depth;
    Vertex(g, v).height = 0;
    stack.push_back({v, FirstChild(g, v)});
  };
  enter(g.root, 0);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < g.offsets[top.vertex]) {
      const int32_t child = g.neighbours[top.next++];
      enter(child, Vertex(g, top.vertex).depth + 1);
      continue;
    }
    const int32_t height = ++Vertex(g, top.vertex).height;
    stack.pop_back();
    if (!stack.empty()) {
      VertexTag& parent = Vertex(g, stack.back().vertex);
      parent.height = std::max(parent.height, height);
    }
  }
}

// FillLevels from the root: all children of a vertex go onto the next level before any of
// them is descended into, so each level fills from left to right.
void FillLevels(TreeTag& g) {
  std::vector<int32_t> stack{g.root};
  while (!stack.empty()) {
    const int32_t v = stack.back();
    stack.pop_back();
    const int32_t first = FirstChild(g, v);
    const int32_t end = g.offsets[v];
    if (first == end) continue;
    std::vector<int32_t>& next = g.levels[static_cast<std::size_t>(Vertex(g, v).depth) + 1];
    next.insert(next.end(), g.neighbours.begin() + first, g.neighbours.begin() + end);
    // Reversed, so that the first child is descended into first.
    for (int32_t p = end - 1; p >= first; --p) stack.push_back(g.neighbours[p]);
  }
}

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
  std::vector<uint8_t> marked = AllocateTable<uint8_t>(static_cast<std::size_t>(n), 0);
  std::vector<int32_t> queue;
  queue.reserve(static_cast<std::size_t>(n));
  marked[r - 1] = 1;
  g.root = r;
  queue.push_back(r);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    const int32_t first = g.offsets[v - 1];
    const int32_t end = g.offsets[v];
    Vertex(g, v).degree = end - first;
    // In a tree the only marked neighbour is the parent: it moves to the front.
    for (int32_t p = first; p < end; ++p) {
      if (marked[g.neighbours[p] - 1] != 0) {
        std::rotate(g.neighbours.begin() + first, g.neighbours.begin() + p, g.neighbours.begin() + p + 1);
      }
    }
    for (int32_t p = FirstChild(g, v); p < end; ++p) {
      const int32_t u = g.neighbours[p];
      marked[u - 1] = 1;
      queue.push_back(u);
    }
  }
  Heights(g);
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
  FillLevels(g);
}

void FreeLevels(TreeTag& g) { g.levels = {}; }

int AnalyseSymmetricGraph(TreeTag& g, int root) {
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
