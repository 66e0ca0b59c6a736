/*
 * Checks the steps that decide whether a graph is a tree and what shape it has. A table of small
 * graphs goes through IsSymmetric and IsTree, and those that pass both are rooted at vertex 1,
 * given levels and classified. A message recorder watches for error messages on the way. Further
 * tests cover the graph without vertices, adjacency lookups, and large paths and stars run through
 * RootIfTree in place of the separate calls.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "graph/TreeChecks.h"
#include "support/MakeGraph.h"
#include "support/MessageRecorder.h"

namespace {

// A graph and the results expected for it. The cyclomatic number is edges minus vertices plus
// components, so Triangle has 3 - 3 + 1 = 1 and TwoEdges has 2 - 4 + 2 = 0. A tree therefore needs
// both one component and the number 0.
struct CheckCase {
  std::string label;
  std::vector<std::vector<int32_t>> lists;
  int symmetric;
  int32_t edgeCount;
  int32_t componentCount;
  int32_t cyclomaticNumber;
  int isTree;
  Shape shape;  // when symmetric and a tree
};

// The library window's steps on one selected graph.
void RunWindowSteps(TreeTag& g) {
  // Rooting is reached only for symmetric lists, because IsTree alone can accept one-way entries,
  // as the OneWayEdge case shows.
  if (IsSymmetric(g)) RootIfTree(g);
}

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

class TreeChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(TreeChecks, GivesCountsVerdictAndShape) {
  const CheckCase& c = GetParam();
  MessageRecorder recorder;
  TreeTag g = MakeGraph(c.lists);
  const int symmetric = IsSymmetric(g);
  EXPECT_EQ(symmetric, c.symmetric);
  // Runs for asymmetric graphs as well, since the table also fixes their counts. OneWayEdge has
  // one edge, one component and the verdict 1 although it is not symmetric.
  g.isTree = IsTree(g);
  EXPECT_EQ(g.edgeCount, c.edgeCount);
  EXPECT_EQ(g.componentCount, c.componentCount);
  EXPECT_EQ(g.cyclomaticNumber, c.cyclomaticNumber);
  EXPECT_EQ(g.isTree, c.isTree);
  // The shape is compared only when both checks pass, so Shape::None in the other rows is a filler
  // and not an expected result.
  if (symmetric && g.isTree) {
    RootTree(g, 1);
    BuildLevels(g);
    Classify(g);
    EXPECT_EQ(g.shape, c.shape);
  }
  EXPECT_TRUE(recorder.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, TreeChecks,
    testing::Values(CheckCase{"Point", {{}}, 1, 0, 1, 0, 1, Shape::Point},
                    CheckCase{"Edge", {{2}, {1}}, 1, 1, 1, 0, 1, Shape::Chain},
                    CheckCase{"Path3", {{2}, {1, 3}, {2}}, 1, 2, 1, 0, 1, Shape::Chain},
                    CheckCase{"Path4", {{2}, {1, 3}, {2, 4}, {3}}, 1, 3, 1, 0, 1, Shape::Chain},
                    CheckCase{"Star3Leaves", {{2, 3, 4}, {1}, {1}, {1}}, 1, 3, 1, 0, 1, Shape::Star},
                    CheckCase{"StarCentreLast", {{4}, {4}, {4}, {1, 2, 3}}, 1, 3, 1, 0, 1, Shape::Star},
                    CheckCase{
                        "SpiderWithLongLeg", {{2, 3, 4}, {1}, {1}, {1, 5}, {4}}, 1, 4, 1, 0, 1, Shape::Tree},
                    CheckCase{"RepeatedNeighbour", {{2, 2}, {1}}, 1, 1, 1, 0, 1, Shape::Chain},
                    CheckCase{"SelfListed", {{1}}, 1, 1, 1, 1, 0, Shape::None},
                    CheckCase{"TwoEdges", {{2}, {1}, {4}, {3}}, 1, 2, 2, 0, 0, Shape::None},
                    CheckCase{"Triangle", {{2, 3}, {1, 3}, {1, 2}}, 1, 3, 1, 1, 0, Shape::None},
                    CheckCase{"IsolatedVertices", {{}, {}, {}}, 1, 0, 3, 0, 0, Shape::None},
                    // 1 lists 2, 2 does not list 1: the tree test follows the lists as they are.
                    CheckCase{"OneWayEdge", {{2}, {}}, 0, 1, 1, 0, 1, Shape::None},
                    CheckCase{"OneWayBackwards", {{}, {1}}, 0, 0, 2, 0, 0, Shape::None},
                    CheckCase{"OneWayInLongerList", {{2, 3}, {1}, {}}, 0, 2, 1, 0, 1, Shape::None}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.label; });

// With no vertices there is no unanswered entry, so the graph counts as symmetric. IsTree reports
// one component, which gives 0 - 0 + 1 = 1 for the cyclomatic number and the verdict 0.
TEST(TreeChecks, GraphWithoutVerticesShowsTheDataErrorAndIsNoTree) {
  MessageRecorder recorder;
  TreeTag g;
  EXPECT_EQ(IsSymmetric(g), 1);
  g.isTree = IsTree(g);
  EXPECT_EQ(g.isTree, 0);
  EXPECT_EQ(g.edgeCount, 0);
  EXPECT_EQ(g.componentCount, 1);
  EXPECT_EQ(g.cyclomaticNumber, 1);
  EXPECT_EQ(recorder.messages, (std::vector<Message>{{"Error in data", "Attention"}}));
}

// The flat array is 2, 3, 1, 1, and vertex 2 owns just the third entry. A lookup that ran beyond
// its segment could give wrong answers. Vertices 0 and 4 are out of range and must give 0.
TEST(TreeChecks, IsAdjacentLooksOnlyAtTheVertexOwnSegment) {
  const TreeTag g = MakeGraph({{2, 3}, {1}, {1}});
  EXPECT_EQ(IsAdjacent(g, 1, 3), 1);
  EXPECT_EQ(IsAdjacent(g, 2, 3), 0);
  EXPECT_EQ(IsAdjacent(g, 3, 1), 1);
  EXPECT_EQ(IsAdjacent(g, 0, 1), 0);
  EXPECT_EQ(IsAdjacent(g, 4, 1), 0);
}

TEST(TreeChecks, LongPathIsChainAndWideStarIsStar) {
  TreeTag path = MakeGraph(PathLists(200));
  RunWindowSteps(path);
  EXPECT_EQ(path.isTree, 1);
  EXPECT_EQ(path.shape, Shape::Chain);

  // Vertex 1 is the centre and vertices 2 to 201 are leaves, each listed at both ends so that the
  // symmetry check passes.
  std::vector<std::vector<int32_t>> lists(201);
  for (int32_t leaf = 2; leaf <= 201; ++leaf) {
    lists[0].push_back(leaf);
    lists[leaf - 1].push_back(1);
  }
  TreeTag star = MakeGraph(lists);
  RunWindowSteps(star);
  EXPECT_EQ(star.isTree, 1);
  EXPECT_EQ(star.shape, Shape::Star);
}

// A path of a million vertices, numbered so that the walk from vertex 1 goes the whole way
// down: every step of the checks would recurse a million levels deep if written recursively.
TEST(TreeChecks, MillionVertexPathRunsWithoutRecursion) {
  constexpr int32_t n = 1'000'000;
  TreeTag g = MakeGraph(PathLists(n));
  RunWindowSteps(g);
  ASSERT_EQ(g.isTree, 1);
  EXPECT_EQ(g.edgeCount, n - 1);
  EXPECT_EQ(g.shape, Shape::Chain);
  // Vertex 1 is an end of the path, so its height counts all n vertices, while the far end lies n
  // - 1 edges away.
  EXPECT_EQ(g.vertices[0].height, n);
  EXPECT_EQ(g.vertices[n - 1].depth, n - 1);
  // Stops the test if the table has the wrong size, because the next line indexes its last level.
  ASSERT_EQ(g.levels.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(g.levels[n - 1], std::vector<int32_t>{n});
  EXPECT_EQ(g.maxLevelWidth, 1);
}

}  // namespace
