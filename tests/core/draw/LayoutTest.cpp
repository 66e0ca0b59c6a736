/*
 * Checks the layered, star and circle layouts against coordinates worked out by hand, and the
 * layered one also against DirectLayoutLayered on random and structured trees. Each layout writes
 * positions into the tree it is given, and the layered one also returns the picture's extent.
 * Vertex v sits at index v - 1 throughout. In the expected values a layered column is 30 wide and
 * a level 20 high, with the leftmost column at x = 30 and the root at y = 20.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "draw/Layout.h"
#include "support/DirectLayout.h"
#include "support/TreeFixtures.h"

namespace {

// The nine-vertex tree of two fans: 1: 2 3; 2: 4 5 6; 3: 7 8 9.
TreeTag TwoFans() { return MakeRootedTree({{2, 3}, {4, 5, 6}, {7, 8, 9}, {}, {}, {}, {}, {}, {}}); }

// The x values come in order of vertex number, not from left to right.
std::vector<int> Xs(const TreeTag& t) {
  std::vector<int> xs;
  for (const VertexTag& v : t.vertices) xs.push_back(v.x);
  return xs;
}

// Lays the tree out both ways and reports the first difference.
void ExpectSameAsDirect(const std::vector<std::vector<int>>& children, const std::string& what) {
  // The copy is taken before either layout runs, so both start from the same tree. A failed ASSERT
  // leaves only this helper, so a caller that wants to stop at the first bad tree has to ask
  // HasFatalFailure() itself.
  TreeTag fast = MakeRootedTree(children);
  TreeTag direct = fast;
  const PictureExtent a = LayoutLayered(fast);
  const PictureExtent b = DirectLayoutLayered(direct);
  ASSERT_EQ(a.width, b.width) << what;
  ASSERT_EQ(a.height, b.height) << what;
  for (int v = 1; v <= fast.vertexCount; ++v) {
    ASSERT_EQ(fast.vertices[v - 1].column, direct.vertices[v - 1].column) << what << ", vertex " << v;
    ASSERT_EQ(fast.vertices[v - 1].x, direct.vertices[v - 1].x) << what << ", vertex " << v;
    ASSERT_EQ(fast.vertices[v - 1].y, direct.vertices[v - 1].y) << what << ", vertex " << v;
  }
}

TEST(LayoutLayered, TwoFansAsInTheWorkedExample) {
  TreeTag t = TwoFans();
  const PictureExtent extent = LayoutLayered(t);
  // The leftmost column, -2, goes to x = 30, so x = 30 * (column + 3): the root's column 0 gives
  // 90 and vertex 9's column 3 gives 180.
  EXPECT_EQ(Xs(t), (std::vector<int>{90, 60, 150, 30, 60, 90, 120, 150, 180}));
  // Vertex 3 stands at 2, not at +1: its fan would otherwise begin at column 0, which vertex 6 of
  // the left fan already holds.
  const std::vector<int> columns{0, -1, 2, -2, -1, 0, 1, 2, 3};
  const std::vector<int> ys{20, 40, 40, 60, 60, 60, 60, 60, 60};
  for (int v = 1; v <= 9; ++v) {
    EXPECT_EQ(t.vertices[v - 1].column, columns[v - 1]) << v;
    EXPECT_EQ(t.vertices[v - 1].y, ys[v - 1]) << v;
  }
  // The largest x, 180, plus a margin of 30 makes the width; three levels and two more steps of 20
  // make the height.
  EXPECT_EQ(extent.width, 210);
  EXPECT_EQ(extent.height, 100);
}

TEST(LayoutLayered, SmallShapes) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> children;
    // The children lists must already be directed away from this root; "chain from inside"
    // therefore gives vertex 2 the children 1 and 3.
    int root;
    std::vector<int> xs;
    int width, height;
  };
  const Case cases[] = {
      {"single vertex", {{}}, 1, {30}, 60, 60},
      {"chain from an end", {{2}, {3}, {4}, {}}, 1, {30, 30, 30, 30}, 60, 120},
      // Rooted at 2: two straight branches, one column to each side.
      {"chain from inside", {{}, {1, 3}, {4}, {}}, 2, {30, 60, 90, 90}, 120, 100},
      // Two children stand at -1 and +1; the parent's column stays free.
      {"even children", {{2, 3}, {}, {}}, 1, {60, 30, 90}, 120, 80},
      {"odd children", {{2, 3, 4}, {}, {}, {}}, 1, {60, 30, 60, 90}, 120, 80},
  };
  for (const Case& c : cases) {
    TreeTag t = MakeRootedTree(c.children, c.root);
    const PictureExtent extent = LayoutLayered(t);
    EXPECT_EQ(Xs(t), c.xs) << c.name;
    EXPECT_EQ(extent.width, c.width) << c.name;
    EXPECT_EQ(extent.height, c.height) << c.name;
  }
}

TEST(LayoutLayered, AgainAfterScribbledPositionsGivesTheSame) {
  TreeTag t = TwoFans();
  LayoutLayered(t);
  const std::vector<int> first = Xs(t);
  // Any result that depended on the old column, x or y would be thrown far off by these values.
  for (VertexTag& v : t.vertices) v.column = v.x = v.y = 12345;
  LayoutLayered(t);
  EXPECT_EQ(Xs(t), first);
}

TEST(LayoutLayered, MatchesTheDirectFormOnRandomTrees) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + static_cast<int>(rng() % 120);
    // The product runs from 0 to 15 and is 0 in about three rounds of eight, so the unbiased case
    // comes up often.
    const int bias = static_cast<int>(rng() % 4) * static_cast<int>(rng() % 6);
    ExpectSameAsDirect(RandomChildren(n, rng, bias), "random tree " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

TEST(LayoutLayered, MatchesTheDirectFormOnStructuredTrees) {
  for (int n : {1, 2, 3, 7, 64, 255, 1000}) {
    ExpectSameAsDirect(PathChildren(n), "path " + std::to_string(n));
    ExpectSameAsDirect(CaterpillarChildren(n), "caterpillar " + std::to_string(n));
    ExpectSameAsDirect(CompleteBinaryChildren(n), "complete binary " + std::to_string(n));
  }
  // Two long paths side by side and a broom: the deep levels of the right part
  // face vertices of the left part, which are cousins, not siblings.
  for (int length : {2, 5, 40, 300}) {
    // parent[v - 1] is the parent of vertex v, and 0 marks the root. Even vertices form one path
    // below the root and odd ones the other: for i = 1, vertex 4 hangs from 2 and vertex 5 from 3.
    std::vector<int> parent(2 * length + 1, 0);
    parent[1] = 1;
    parent[2] = 1;
    for (int i = 1; i < length; ++i) {
      parent[2 * i + 1] = 2 * i;
      parent[2 * i + 2] = 2 * i + 1;
    }
    ExpectSameAsDirect(ChildrenOf(parent), "two paths " + std::to_string(length));
    // Vertices 1 to length are the handle, and the other length vertices all hang from its lower
    // end.
    std::vector<int> broom(2 * length, 0);
    for (int v = 2; v <= length; ++v) broom[v - 1] = v - 1;
    for (int v = length + 1; v <= 2 * length; ++v) broom[v - 1] = length;
    ExpectSameAsDirect(ChildrenOf(broom), "broom " + std::to_string(length));
  }
  // Fans of growing and shrinking size on consecutive levels.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<int> parent(1, 0);
    std::vector<int> level{1};
    // The size is tested between levels only, so the last level may carry the tree past 400
    // vertices. A root that draws no children leaves a tree of one vertex.
    while (parent.size() < 400) {
      std::vector<int> next;
      for (int v : level) {
        const int k = static_cast<int>(rng() % 4);
        for (int i = 0; i < k; ++i) {
          parent.push_back(v);
          // After the push the size is the new vertex's own number, so numbering runs level by
          // level.
          next.push_back(static_cast<int>(parent.size()));
        }
      }
      if (next.empty()) break;
      level = next;
    }
    ExpectSameAsDirect(ChildrenOf(parent), "layered fans " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

TEST(LayoutLayered, LongPathStaysInOneColumn) {
  // At 200000 levels, a layout that made one nested call per level would risk exhausting the
  // stack.
  TreeTag t = MakeRootedTree(PathChildren(200000));
  const PictureExtent extent = LayoutLayered(t);
  EXPECT_EQ(extent.width, 60);
  EXPECT_EQ(extent.height, (200000 + 2) * 20);
  EXPECT_EQ(t.vertices.back().x, 30);
  EXPECT_EQ(t.vertices.back().y, 200000 * 20);
}

TEST(LayoutStar, FiveVerticesAroundTheCentre) {
  TreeTag t = MakeRootedTree({{}, {}, {1, 2, 4, 5}, {}, {}}, 3);
  LayoutStar(t);
  // The centre, vertex 3, is at (60, 50) with radius 30. Its neighbours 1, 2, 4, 5 start on the
  // left at angle 0 and go on by 90 degrees, with x = 60 - 30 cos and y = 50 + 30 sin.
  const std::vector<std::pair<int, int>> expected{{30, 50}, {60, 80}, {60, 50}, {90, 50}, {60, 20}};
  for (int v = 1; v <= 5; ++v) {
    EXPECT_EQ(t.vertices[v - 1].x, expected[v - 1].first) << v;
    EXPECT_EQ(t.vertices[v - 1].y, expected[v - 1].second) << v;
  }
}

TEST(LayoutStar, RadiusGrowsEveryEightVertices) {
  // Three leaves at 0, 120 and 240 degrees around (60, 50); 30 cos 120 degrees
  // comes out just above -15 in doubles and truncates to -14.
  TreeTag small = MakeRootedTree({{2, 3, 4}, {}, {}, {}});
  LayoutStar(small);
  EXPECT_EQ(small.vertices[0].x, 60);
  EXPECT_EQ(small.vertices[0].y, 50);
  EXPECT_EQ(small.vertices[1].x, 30);
  EXPECT_EQ(small.vertices[1].y, 50);
  EXPECT_EQ(small.vertices[2].x, 74);
  EXPECT_EQ(small.vertices[2].y, 75);
  EXPECT_EQ(small.vertices[3].x, 75);
  // The offset is truncated toward zero before it is added: 30 sin 240 degrees is about -25.98,
  // which becomes -25 and gives 25, where truncating the sum 24.02 would give 24.
  EXPECT_EQ(small.vertices[3].y, 25);

  TreeTag eight = MakeRootedTree({{2, 3, 4, 5, 6, 7, 8}, {}, {}, {}, {}, {}, {}, {}});
  LayoutStar(eight);
  // With eight vertices, the centre included, the radius is 60 instead of 30: the centre moves to
  // (90, 80) and the first leaf stands at 90 - 60 = 30. The extent is twice the centre's
  // coordinates.
  EXPECT_EQ(eight.vertices[0].x, 90);
  EXPECT_EQ(eight.vertices[0].y, 80);
  EXPECT_EQ(eight.vertices[1].x, 30);
  EXPECT_EQ(RingExtent(8).width, 180);
  EXPECT_EQ(RingExtent(8).height, 160);
}

TEST(LayoutCircle, OneVertexStandsLeftOfTheCentre) {
  TreeTag t;
  t.vertexCount = 1;
  t.offsets = {0, 1};
  t.neighbours = {1};
  t.vertices.resize(1);
  LayoutCircle(t);
  // The single step is a full 360 degrees, which ends on the left, where the last of four vertices
  // also stands.
  EXPECT_EQ(t.vertices[0].x, 30);
  EXPECT_EQ(t.vertices[0].y, 50);
}

TEST(LayoutCircle, VerticesRunCounterClockwiseFromBelow) {
  // Offsets and neighbours stay unfilled, so the positions must follow from the vertex count
  // alone.
  TreeTag t;
  t.vertexCount = 4;
  t.vertices.resize(4);
  LayoutCircle(t);
  // Angles 90, 180, 270 and 360 degrees around (60, 50) with radius 30.
  const std::vector<std::pair<int, int>> expected{{60, 80}, {90, 50}, {60, 20}, {30, 50}};
  for (int v = 1; v <= 4; ++v) {
    EXPECT_EQ(t.vertices[v - 1].x, expected[v - 1].first) << v;
    EXPECT_EQ(t.vertices[v - 1].y, expected[v - 1].second) << v;
  }
}

}  // namespace
