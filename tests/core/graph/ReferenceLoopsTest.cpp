// The checks against plain reference loops (pair loops, recursion), on many
// small random graphs: the fast forms must give the same results in every field.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graph/TreeChecks.h"
#include "support/MakeGraph.h"
#include "support/MessageRecorder.h"

namespace {

using Lists = std::vector<std::vector<int32_t>>;

// Compares both directions of each pair, so one entry listed one way only is enough for 0. A graph
// without vertices gives 1.
int WrittenIsSymmetric(const TreeTag& g) {
  for (int i = 1; i <= g.vertexCount; ++i) {
    for (int j = i; j <= g.vertexCount; ++j) {
      if (IsAdjacent(g, i, j) != IsAdjacent(g, j, i)) return 0;
    }
  }
  return 1;
}

// Counts components by recursion. The marks are shared by the whole walk and must start at zero,
// with room for index 1 even when the graph is empty.
struct Written {
  const TreeTag& g;
  std::vector<int> marks;  // marks[0] counts, marks[v] is vertex v
  int componentCount = 0;

  // Marks a vertex before descending into it, which ends the recursion on cycles. IsAdjacent is
  // asked in the order (v, i) only, so with one-way entries the result depends on where a walk
  // starts.
  void Spread(int v) {
    for (int i = 1; i <= g.vertexCount; ++i) {
      if (i != v && marks[i] == 0 && IsAdjacent(g, v, i)) {
        marks[i] = 1;
        ++marks[0];
        Spread(i);
      }
    }
  }
  void MarkComponent(int v) {
    ++marks[0];
    marks[v] = 1;
    Spread(v);
    ++componentCount;
    // Reached with an empty graph: vertex 1 is marked although it does not exist, so marks[0] is 1
    // against 0 vertices. Such a graph therefore counts one component.
    if (marks[0] > g.vertexCount) return;
    if (marks[0] < g.vertexCount) {
      // Fewer marks than vertices means an unmarked one exists, so the search stops inside the
      // array.
      int lowest = 1;
      while (marks[lowest]) ++lowest;
      MarkComponent(lowest);
    }
  }
};

void WrittenIsTree(const TreeTag& g, int& edges, int& components) {
  // The max keeps marks[1] in range for a graph without vertices, since the walk below starts at 1
  // regardless.
  Written w{g, std::vector<int>(static_cast<std::size_t>(std::max(g.vertexCount, 1)) + 1, 0)};
  w.MarkComponent(1);
  components = w.componentCount;
  edges = 0;
  // Each pair is asked once, lower number first, and the loop after it adds the vertices that list
  // themselves.
  for (int i = 1; i <= g.vertexCount; ++i) {
    for (int j = i + 1; j <= g.vertexCount; ++j) edges += IsAdjacent(g, i, j);
  }
  for (int j = 1; j <= g.vertexCount; ++j) edges += IsAdjacent(g, j, j);
}

// Needs lists that already have the parent in front, as WrittenRootTree leaves them; the loop
// starts one entry later so as not to climb back up. A height counts vertices, not edges: a leaf
// gets 1, and the path 1-2-3 rooted at 1 gets 3, 2 and 1.
void WrittenHeights(TreeTag& g, int v, int d) {
  g.vertices[v - 1].depth = d;
  g.vertices[v - 1].height = 0;
  for (int p = g.offsets[v - 1] + 1; p < g.offsets[v]; ++p) {
    const int u = g.neighbours[p];
    WrittenHeights(g, u, d + 1);
    g.vertices[v - 1].height = std::max(g.vertices[v - 1].height, g.vertices[u - 1].height);
  }
  ++g.vertices[v - 1].height;
}

// Walks the tree breadth first, moves each vertex's parent to the front of its list, then sets
// depths and heights. It needs a real tree: only there is the parent the one marked neighbour when
// a vertex is taken from the queue.
void WrittenRootTree(TreeTag& g, int r) {
  std::vector<int> marks(static_cast<std::size_t>(g.vertexCount), 0);
  std::vector<int> queue{r};
  marks[r - 1] = 1;
  g.root = r;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head];
    const int first = g.offsets[v - 1];
    const int end = g.offsets[v];
    g.vertices[v - 1].degree = end - first;
    for (int p = first; p < end; ++p) {
      if (marks[g.neighbours[p] - 1]) {
        const int u = g.neighbours[p];
        // Taking the entry out and putting it back within the same list leaves the offsets valid
        // and the children in their order: {5, 7, 2} with parent 2 becomes {2, 5, 7}.
        g.neighbours.erase(g.neighbours.begin() + p);
        g.neighbours.insert(g.neighbours.begin() + first, u);
      }
    }
    // The root has no parent entry to pass over, so its children start at first.
    for (int p = v == r ? first : first + 1; p < end; ++p) {
      marks[g.neighbours[p] - 1] = 1;
      queue.push_back(g.neighbours[p]);
    }
  }
  // The root is handled apart from WrittenHeights, which would skip its first child as if it were
  // a parent.
  g.vertices[r - 1].depth = 0;
  g.vertices[r - 1].height = 0;
  for (int p = g.offsets[r - 1]; p < g.offsets[r]; ++p) {
    const int u = g.neighbours[p];
    WrittenHeights(g, u, 1);
    g.vertices[r - 1].height = std::max(g.vertices[r - 1].height, g.vertices[u - 1].height);
  }
  ++g.vertices[r - 1].height;
}

// Level arrays with the count in element 0, room for exactly the vertices of their depth.
struct WrittenLevels {
  TreeTag& g;
  std::vector<std::vector<int>> levels;
  void Append(int d, int u) {
    // Slot 0 holds the count, so a level of size 3 takes two vertices and a third fails here. The
    // assertion leaves Append before anything is written out of range.
    ASSERT_LT(levels[d][0], static_cast<int>(levels[d].size()) - 1) << "level " << d << " overflows";
    levels[d][static_cast<std::size_t>(++levels[d][0])] = u;
  }
  void Fill(int v) {
    const int first = g.offsets[v - 1];
    const int end = g.offsets[v];
    const int d = g.vertices[v - 1].depth + 1;
    // The root's first entry is a child, while in other lists it is the parent, hence the separate
    // step. A lone root has an empty list, so the size check prevents a read past its end.
    if (v == g.root && g.vertexCount > 1) Append(d, g.neighbours[first]);
    for (int p = first + 1; p < end; ++p) Append(d, g.neighbours[p]);
    if (v == g.root && g.vertexCount > 1) Fill(g.neighbours[first]);
    for (int p = first + 1; p < end; ++p) Fill(g.neighbours[p]);
  }
  // Needs a rooted graph and a fresh object, since the levels are appended. The root's height is
  // the number of levels, because depths run from 0 to one below it.
  Lists Build() {
    const int h = g.vertices[g.root - 1].height;
    std::vector<int> counts(static_cast<std::size_t>(h), 0);
    for (const VertexTag& v : g.vertices) ++counts[v.depth];
    for (int d = 0; d < h; ++d) levels.push_back(std::vector<int>(counts[d] + 1, 0));
    Append(0, g.root);
    Fill(g.root);
    Lists result;
    // Drops the count in slot 0. A place that Fill left unused would stay 0, which is no vertex
    // number, and so show up in the comparison.
    for (const auto& level : levels) result.emplace_back(level.begin() + 1, level.end());
    return result;
  }
};

// A random tree with shuffled lists and shuffled vertex numbers.
Lists RandomTree(std::mt19937& random, int n) {
  std::vector<int> label(static_cast<std::size_t>(n));
  for (int v = 0; v < n; ++v) label[v] = v + 1;
  std::shuffle(label.begin(), label.end(), random);
  Lists lists(static_cast<std::size_t>(n));
  for (int v = 1; v < n; ++v) {
    // Each vertex joins one that came before it, which gives n - 1 edges, one component and no
    // cycle. The shuffled labels keep parents from always having the lower number.
    const int parent = std::uniform_int_distribution<int>(0, v - 1)(random);
    lists[label[v] - 1].push_back(label[parent]);
    lists[label[parent] - 1].push_back(label[v]);
  }
  for (auto& list : lists) std::shuffle(list.begin(), list.end(), random);
  return lists;
}

// Any lists: repeats, self-listing and one-way entries included.
Lists RandomLists(std::mt19937& random, int n) {
  Lists lists(static_cast<std::size_t>(n));
  // Has to come before the distribution below, whose lower bound may not exceed its upper one.
  if (n == 0) return lists;
  std::uniform_int_distribution<int> vertex(1, n);
  const int entries = std::uniform_int_distribution<int>(0, 2 * n)(random);
  for (int e = 0; e < entries; ++e) {
    const int a = vertex(random);
    const int b = vertex(random);
    lists[a - 1].push_back(b);
    // About one entry in ten stays one-way. When a equals b, the second push lists the vertex in
    // its own list again.
    if (std::bernoulli_distribution(0.9)(random)) lists[b - 1].push_back(a);
  }
  return lists;
}

TEST(ReferenceLoops, SymmetryAndTreeTestAgreeOnRandomLists) {
  std::mt19937 random(7);
  MessageRecorder recorder;
  for (int round = 0; round < 3000; ++round) {
    const int n = std::uniform_int_distribution<int>(0, 12)(random);
    // Every third round is a tree, since random lists seldom make one and the positive answer
    // needs testing too. It has at least one vertex even if n is 0, so the checks go by
    // g.vertexCount.
    TreeTag g = MakeGraph(round % 3 == 0 ? RandomTree(random, std::max(n, 1)) : RandomLists(random, n));
    SCOPED_TRACE(round);
    EXPECT_EQ(IsSymmetric(g), WrittenIsSymmetric(g));
    int edges = 0;
    int components = 0;
    WrittenIsTree(g, edges, components);
    // Has to run before the checks below, which read the fields it sets in g.
    const int isTree = IsTree(g);
    EXPECT_EQ(g.edgeCount, edges);
    EXPECT_EQ(g.componentCount, components);
    EXPECT_EQ(g.cyclomaticNumber, edges - g.vertexCount + components);
    // An empty graph has one component but a cyclomatic number of 0 - 0 + 1 = 1, so it is not a
    // tree.
    EXPECT_EQ(isTree, components == 1 && g.cyclomaticNumber == 0 ? 1 : 0);
  }
}

TEST(ReferenceLoops, RootingAndLevelsAgreeOnRandomTrees) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    const int n = std::uniform_int_distribution<int>(1, 40)(random);
    const Lists lists = RandomTree(random, n);
    const int r = std::uniform_int_distribution<int>(1, n)(random);
    SCOPED_TRACE(round);
    // Rooting reorders the lists in place, so each side gets its own copy of the same graph.
    TreeTag fast = MakeGraph(lists);
    TreeTag written = MakeGraph(lists);
    RootTree(fast, r);
    BuildLevels(fast);
    WrittenRootTree(written, r);
    // Comes after WrittenRootTree, whose depths, heights and parent-first lists it relies on.
    const Lists levels = WrittenLevels{written, {}}.Build();
    // Compares the exact order and not just the sets, so the fast form must also keep the children
    // in their original order.
    EXPECT_EQ(fast.neighbours, written.neighbours);
    for (int v = 0; v < n; ++v) {
      EXPECT_EQ(fast.vertices[v].depth, written.vertices[v].depth);
      EXPECT_EQ(fast.vertices[v].height, written.vertices[v].height);
      EXPECT_EQ(fast.vertices[v].degree, written.vertices[v].degree);
    }
    EXPECT_EQ(fast.levels, levels);
  }
}

}  // namespace
