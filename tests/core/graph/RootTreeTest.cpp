/*
 * Checks what rooting a tree does to its stored lists and vertex fields. Each graph starts as
 * 1-based neighbour lists that MakeGraph turns into a record; RootTree then reorders the flat
 * neighbour array and BuildLevels groups the vertices by distance from the root. The parameterised
 * cases compare the whole result with hand-worked tables, and the separate tests cover rooting
 * twice, a root number that does not exist, and releasing the record. BuildLevels follows RootTree
 * throughout, since the levels depend on the chosen root.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "graph/TreeChecks.h"
#include "support/MakeGraph.h"

namespace {

using Lists = std::vector<std::vector<int32_t>>;

// One tree and the full state expected after rooting it. Vertices are numbered from 1, so lists[0]
// belongs to vertex 1, and degrees, depths and heights use the same shifted index.
struct RootCase {
  const char* label;
  Lists lists;
  int root;
  // All segments joined in vertex order, with the parent first in each and the children after it
  // in their listed order. In StarRootedAtLeaf vertex 2 lists 3, 1, 4 and its parent is 1, so its
  // segment becomes 1, 3, 4.
  std::vector<int32_t> neighbours;  // after rooting
  std::vector<int32_t> degrees;
  // Depth counts edges from the root, which has 0, while height counts vertices down to the
  // deepest leaf, so a leaf has 1. Path rooted at 1 gives depths 0, 1, 2 and heights 3, 2, 1.
  std::vector<int32_t> depths;
  std::vector<int32_t> heights;
  Lists levels;
  int32_t maxLevelWidth;
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << c.label; }

class Rooting : public testing::TestWithParam<RootCase> {};

TEST_P(Rooting, ReordersSegmentsAndFillsDepthsHeightsLevels) {
  const RootCase& c = GetParam();
  TreeTag g = MakeGraph(c.lists);
  // The expected tables make sense only for a symmetric tree, so a bad case stops here instead of
  // failing in every comparison below.
  ASSERT_EQ(IsSymmetric(g), 1);
  ASSERT_EQ(IsTree(g), 1);
  RootTree(g, c.root);
  BuildLevels(g);
  EXPECT_EQ(g.root, c.root);
  EXPECT_EQ(g.neighbours, c.neighbours);
  std::vector<int32_t> degrees, depths, heights;
  for (const VertexTag& v : g.vertices) {
    degrees.push_back(v.degree);
    depths.push_back(v.depth);
    heights.push_back(v.height);
  }
  EXPECT_EQ(degrees, c.degrees);
  EXPECT_EQ(depths, c.depths);
  EXPECT_EQ(heights, c.heights);
  EXPECT_EQ(g.levels, c.levels);
  EXPECT_EQ(g.maxLevelWidth, c.maxLevelWidth);
  // Collapsing repeats shortens the flat array, and the offsets must shrink with it. For lists {2,
  // 2} and {1}, three entries become two, so the last offset must be 2.
  EXPECT_EQ(g.offsets.back(), static_cast<int32_t>(g.neighbours.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Trees, Rooting,
    testing::Values(
        RootCase{"SingleVertex", {{}}, 1, {}, {0}, {0}, {1}, {{1}}, 1},
        RootCase{
            "Path", {{2}, {1, 3}, {2}}, 1, {2, 1, 3, 2}, {1, 2, 1}, {0, 1, 2}, {3, 2, 1}, {{1}, {2}, {3}}, 1},
        RootCase{"PathParentListedLast",
                 {{2}, {3, 1}, {2}},
                 1,
                 {2, 1, 3, 2},
                 {1, 2, 1},
                 {0, 1, 2},
                 {3, 2, 1},
                 {{1}, {2}, {3}},
                 1},
        RootCase{"StarRootedAtLeaf",
                 {{2}, {3, 1, 4}, {2}, {2}},
                 1,
                 {2, 1, 3, 4, 2, 2},
                 {1, 3, 1, 1},
                 {0, 1, 2, 2},
                 {3, 2, 1, 1},
                 {{1}, {2}, {3, 4}},
                 2},
        RootCase{"LevelsLeftToRight",
                 {{2, 3}, {1, 4}, {1, 5}, {2}, {3}},
                 1,
                 {2, 3, 1, 4, 1, 5, 2, 3},
                 {2, 2, 2, 1, 1},
                 {0, 1, 1, 2, 2},
                 {3, 2, 2, 1, 1},
                 {{1}, {2, 3}, {4, 5}},
                 2},
        // Level 2 must be [5, 6, 4]: the children of 3 before those of 2, each in list order.
        RootCase{"ChildrenKeepFileOrder",
                 {{3, 2}, {6, 1, 4}, {5, 1}, {2}, {3}, {2}},
                 1,
                 {3, 2, 1, 6, 4, 1, 5, 2, 3, 2},
                 {2, 3, 2, 1, 1, 1},
                 {0, 1, 1, 2, 2, 2},
                 {3, 2, 2, 1, 1, 1},
                 {{1}, {3, 2}, {5, 6, 4}},
                 3},
        RootCase{"RootedInTheMiddle",
                 {{2}, {1, 3}, {2}},
                 2,
                 {2, 1, 3, 2},
                 {1, 2, 1},
                 {1, 0, 1},
                 {1, 2, 1},
                 {{2}, {1, 3}},
                 2},
        // A repeated neighbour is collapsed into its first occurrence: each vertex is queued
        // and placed once, and degrees count distinct neighbours.
        RootCase{"RepeatedNeighbourOfRoot", {{2, 2}, {1}}, 1, {2, 1}, {1, 1}, {0, 1}, {2, 1}, {{1}, {2}}, 1},
        RootCase{"RepeatedNeighbourDeeper",
                 {{2}, {3, 1, 3}, {2, 2}},
                 1,
                 {2, 1, 3, 2},
                 {1, 2, 1},
                 {0, 1, 2},
                 {3, 2, 1},
                 {{1}, {2}, {3}},
                 1}),
    [](const testing::TestParamInfo<RootCase>& info) { return std::string(info.param.label); });

// Vertex 5 ends up in level 1 although the chain through 2 goes deeper. The root's height is 4,
// from the path 1, 2, 3, 4.
TEST(Rooting, ChildOfTheRootChildrenAreWalkedDepthFirst) {
  // 1 - 2 - 3 - 4 and 1 - 5: 5 is on level 1 beside 2, 3 and 4 below 2.
  TreeTag g = MakeGraph({{2, 5}, {1, 3}, {2, 4}, {3}, {1}});
  RootTree(g, 1);
  BuildLevels(g);
  EXPECT_EQ(g.levels, (Lists{{1}, {2, 5}, {3}, {4}}));
  EXPECT_EQ(g.vertices[0].height, 4);
}

TEST(Rooting, RootingAgainReleasesTheOldLevelTable) {
  TreeTag g = MakeGraph({{2}, {1, 3}, {2}});
  RootTree(g, 1);
  BuildLevels(g);
  ASSERT_EQ(g.levels.size(), 3u);
  RootTree(g, 2);
  // The old levels belong to root 1, so RootTree must drop them itself, before BuildLevels runs
  // for root 2.
  EXPECT_TRUE(g.levels.empty());
  BuildLevels(g);
  EXPECT_EQ(g.levels, (Lists{{2}, {1, 3}}));
}

// Vertex 3 does not exist in a graph of two vertices. The root stays 0, and BuildLevels on such an
// unrooted record yields no levels.
TEST(Rooting, RootOutsideTheGraphChangesNothing) {
  TreeTag g = MakeGraph({{2}, {1}});
  RootTree(g, 3);
  EXPECT_EQ(g.root, 0);
  BuildLevels(g);
  EXPECT_TRUE(g.levels.empty());
}

TEST(FreeGraph, LeavesAnEmptyRecord) {
  TreeTag g = MakeGraph({{2}, {1}});
  RootTree(g, 1);
  BuildLevels(g);
  FreeGraph(g);
  EXPECT_TRUE(g.levels.empty());
  EXPECT_TRUE(g.vertices.empty());
  EXPECT_TRUE(g.neighbours.empty());
  EXPECT_TRUE(g.offsets.empty());
  // A record that was never rooted has no levels to release, and FreeGraph must cope with that
  // too.
  TreeTag unrooted = MakeGraph({{}});
  FreeGraph(unrooted);
  EXPECT_TRUE(unrooted.vertices.empty());
}

}  // namespace
