/*
 * Checks the conversions between adjacency lists and the graph6, sparse6 and edge list texts, and
 * the check that lists are symmetric. Small helpers build a graph from 0-based edges or from raw
 * 1-based lists, and turn it back into nested lists for comparison. Most conversions are checked
 * by a round trip or against a known line, refusals by their message. The order of the edges
 * matters throughout: it decides the order inside the lists, the text written back and which edge
 * an error names. The symmetry check is also compared with a plain brute-force answer on random
 * graphs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "formats/GraphFormats.h"
#include "graph/Graph.h"

namespace {

using Edges = std::vector<std::pair<int32_t, int32_t>>;
using Lists = std::vector<std::vector<int32_t>>;

// The record of n vertices whose edges (0-based ends) are listed in this order.
TreeTag FromEdges(int32_t n, const Edges& edges) {
  TreeTag g;
  // FillLists takes the edges through a callback and turns the 0-based ends into 1-based entries
  // at both ends. A loop is entered once: the edges 0-0, 1-2, 1-2 on three vertices give the lists
  // {1}, {3, 3}, {2, 2}.
  FillLists(n, g, [&](auto add) {
    for (auto [a, b] : edges) add(a, b);
  });
  return g;
}

// The list of vertex v lies between offsets[v - 1] and offsets[v], so n vertices need n + 1
// offsets. With no vertices the loop does not run and the offsets are not touched.
Lists ListsOf(const TreeTag& g) {
  Lists lists;
  for (int32_t v = 1; v <= g.vertexCount; ++v)
    lists.emplace_back(g.neighbours.begin() + g.offsets[v - 1], g.neighbours.begin() + g.offsets[v]);
  return lists;
}

// Takes 1-based lists as they stand and checks nothing, so asymmetric or out-of-range lists can be
// built on purpose. The lists {2}, {1, 3, 3}, {2, 2, 3} give the offsets 0, 1, 4, 7.
TreeTag TreeOf(std::vector<std::vector<int32_t>> lists) {
  TreeTag t;
  t.vertexCount = static_cast<int32_t>(lists.size());
  t.offsets.push_back(0);
  for (const auto& list : lists) {
    t.neighbours.insert(t.neighbours.end(), list.begin(), list.end());
    t.offsets.push_back(static_cast<int32_t>(t.neighbours.size()));
  }
  return t;
}

std::string Sparse6(const TreeTag& g) {
  std::string line;
  EncodeSparse6(g, line);
  return line;
}

// A line that does not decode is reported here with its message, and the test goes on with
// whatever the graph holds.
TreeTag Decoded(const std::string& line) {
  TreeTag g;
  std::string error;
  EXPECT_TRUE(DecodeNautyLine(line, g, error)) << line << ": " << error;
  return g;
}

std::string DecodeError(const std::string& line) {
  TreeTag g;
  std::string error;
  EXPECT_FALSE(DecodeNautyLine(line, g, error)) << line;
  return error;
}

// The examples of nauty's format description, and what nauty-showg prints for them.
TEST(NautyFormats, KnownLinesDecodeAndEncodeBack) {
  // Edges {0,2} {1,3} {0,4} {3,4}, column by column, each at both ends in that order.
  const TreeTag g6 = Decoded("DQc");
  // Each byte carries six bits above 63. D is 5 vertices; Q and c are 010010 and 100100. Read
  // against the pairs 0-1, 0-2, 1-2, 0-3, 1-3, 2-3, 0-4, 1-4, 2-4, 3-4, the ones fall on 0-2, 1-3,
  // 0-4 and 3-4, and the last two bits are padding.
  EXPECT_EQ(g6.vertexCount, 5);
  EXPECT_EQ(ListsOf(g6), (Lists{{3, 5}, {4}, {1}, {2, 5}, {1, 4}}));
  std::string line, error;
  ASSERT_TRUE(EncodeGraph6(g6, line, error));
  EXPECT_EQ(line, "DQc");

  // Edges {0,1} {0,2} {1,2} {5,6}.
  const TreeTag s6 = Decoded(":Fa@x^");
  // F is 7 vertices, so a vertex number takes 3 bits and each step 4: 1 000, 1 000, 0 001, 1 110,
  // 0 101, then ones as padding. A leading 1 moves the current vertex on by one, which gives 0-1,
  // 0-2 and 1-2; then 6 lies above the current vertex 3 and becomes the current one, and 5 gives
  // the edge 5-6.
  EXPECT_EQ(s6.vertexCount, 7);
  EXPECT_EQ(ListsOf(s6), (Lists{{2, 3}, {1, 3}, {1, 2}, {}, {}, {7}, {6}}));
  EXPECT_EQ(Sparse6(s6), ":Fa@x^");

  // The optional file header is skipped. A is 2 vertices, and _ is 100000, whose first bit is the
  // edge 0-1.
  EXPECT_EQ(ListsOf(Decoded(">>graph6<<A_")), (Lists{{2}, {1}}));
  EXPECT_EQ(Decoded("?").vertexCount, 0);
  EXPECT_EQ(Decoded("@").vertexCount, 1);
}

TEST(NautyFormats, LargeOrdersUseTheLongerHeaders) {
  // The orders sit at the limits of the header forms: 62 is the last to fit in one byte, 63 to
  // 258047 take four, and 258048 is the first to need eight.
  for (int32_t n : {62, 63, 300, 258047, 258048}) {
    const TreeTag g = FromEdges(n, {{0, n - 1}, {1, n - 1}});
    const TreeTag back = Decoded(Sparse6(g));
    EXPECT_EQ(back.vertexCount, n);
    EXPECT_EQ(ListsOf(back), ListsOf(g));
  }
  const TreeTag g = FromEdges(100, {{0, 99}, {3, 4}});
  std::string line, error;
  ASSERT_TRUE(EncodeGraph6(g, line, error));
  // 100 in three groups of six bits is 0, 1, 36; with 63 added these are the characters ?, @ and c
  // behind the ~.
  EXPECT_EQ(line.substr(0, 4), "~?@c");
  // graph6 goes by the larger end, so 3-4 comes before 0-99 when the line is read back.
  EXPECT_EQ(ListsOf(Decoded(line)), ListsOf(FromEdges(100, {{3, 4}, {0, 99}})));
}

// Orders 2, 4, 8, 16 with the last edge at vertex n-2 need nauty's special padding;
// plain padding with ones would decode as an extra loop at n-1.
TEST(NautyFormats, Sparse6PaddingNeverAddsAnEdge) {
  // With n = 2 a step takes two bits, and the loop 0-0 is 00 with four bits left over. Ones alone
  // would read as 11, 11: move on to vertex 1, then the loop 1-1. The padding 0111 instead sets
  // the current vertex to 1 and then runs past the last vertex, so no edge is added.
  for (int32_t n : {2, 3, 4, 5, 8, 16, 17}) {
    for (int32_t a = 0; a < n; ++a) {
      const TreeTag g = FromEdges(n, {{0, a}});
      EXPECT_EQ(ListsOf(Decoded(Sparse6(g))), ListsOf(g)) << "n=" << n << " edge 0-" << a;
    }
  }
}

TEST(NautyFormats, Sparse6KeepsLoopsAndRepeatedEdgesGraph6RefusesThem) {
  // The loop at vertex 0 comes before the repeated edge 1-2, so it is the one graph6 complains
  // about first. The second graph, without the loop, reaches the complaint about the repeat.
  const TreeTag g = FromEdges(3, {{0, 0}, {1, 2}, {1, 2}});
  EXPECT_EQ(ListsOf(g), (Lists{{1}, {3, 3}, {2, 2}}));
  EXPECT_EQ(ListsOf(Decoded(Sparse6(g))), ListsOf(g));
  std::string line, error;
  EXPECT_FALSE(EncodeGraph6(g, line, error));
  EXPECT_NE(error.find("loop"), std::string::npos);
  EXPECT_FALSE(EncodeGraph6(FromEdges(3, {{1, 2}, {1, 2}}), line, error));
  EXPECT_NE(error.find("repeated edge"), std::string::npos);
}

TEST(NautyFormats, MalformedLinesSayWhy) {
  const struct {
    std::string line;
    std::string reason;
  } cases[] = {
      {"", "cut short"},
      {"D", "needs 2 bytes"},
      {"DQcc", "needs 2 bytes"},
      {"D\x01"
       "c",
       "outside"},
      {":D\x7f", "outside"},
      {"~?", "cut short"},
      {"~~??", "cut short"},
      {"~~~~~~~~", "at most"},
      {"&C?", "digraph6"},
      {";Cc", "incremental"},
  };
  for (const auto& c : cases) EXPECT_NE(DecodeError(c.line).find(c.reason), std::string::npos) << c.line;
}

// Edges are bounded before they are stored: a complete graph6 of 6400 vertices (20,476,800
// edges in 3.4 MB) and a sparse6 line of two vertices that can hold 20,000,001 loops.
TEST(NautyFormats, TooManyEdgesAreRefusedBeforeTheyAreStored) {
  std::string complete = "~??";
  // 6400 is 1 * 4096 + 36 * 64 + 0, so the order is written as 1, 36, 0, each with 63 added. The
  // first two overwrite the placeholders and the third is appended.
  complete[1] = static_cast<char>(63 + (6400 >> 12));
  complete[2] = static_cast<char>(63 + ((6400 >> 6) & 63));
  complete += static_cast<char>(63 + (6400 & 63));
  // One bit for each of the 20476800 pairs, rounded up to whole bytes: 3412800 of them. The
  // character ~ has all six bits set, so every pair is an edge.
  complete += std::string((int64_t{6400} * 6399 / 2 + 5) / 6, '~');
  EXPECT_NE(DecodeError(complete).find("20476800 edges; at most 20000000"), std::string::npos);
  // 6666667 bytes hold 40000002 bits, which is 20000001 pairs of bits, one more than the limit.
  // The character ? is six zero bits, and each 00 is a loop at vertex 0.
  const std::string loops = ":A" + std::string(6666667, '?');  // 6 bits a byte, 2 bits a pair
  EXPECT_NE(DecodeError(loops).find("at most 20000000"), std::string::npos);
}

TEST(EdgeLists, ReadsWhatShowgPrintsWithCommentsAndFreeLineBreaks) {
  // The last graph's single edge 2-2 is spread over two lines, and comments and blank lines stand
  // between the numbers.
  std::istringstream text(
      "# two graphs\n"
      "4 0\n"
      "\n"
      "4 2\n"
      "0 3  1 3   # a comment\n"
      "3 1\n"
      "2\n"
      "2\n");
  // One reader serves all the calls, so each goes on where the one before stopped. The same graph
  // is passed in again too, and must hold nothing of the graph read before.
  EdgeListReader reader{text};
  TreeTag g;
  std::string error;
  ASSERT_EQ(ReadEdgeListGraph(reader, g, error), ReadOutcome::Graph);
  EXPECT_EQ(g.vertexCount, 4);
  EXPECT_TRUE(g.neighbours.empty());
  ASSERT_EQ(ReadEdgeListGraph(reader, g, error), ReadOutcome::Graph);
  EXPECT_EQ(ListsOf(g), (Lists{{4}, {4}, {}, {1, 2}}));
  ASSERT_EQ(ReadEdgeListGraph(reader, g, error), ReadOutcome::Graph);
  EXPECT_EQ(ListsOf(g), (Lists{{}, {}, {3}}));
  // Running out of text between two graphs is the normal end, not an error.
  EXPECT_EQ(ReadEdgeListGraph(reader, g, error), ReadOutcome::End);

  std::ostringstream out;
  WriteEdgeListGraph(out, FromEdges(3, {{0, 1}, {1, 2}}), EdgeOrder::BySmallerEnd);
  // The text has a header of vertices and edges, one edge a line with 0-based ends, and an empty
  // line to close the graph.
  EXPECT_EQ(out.str(), "3 2\n0 1\n1 2\n\n");
}

// An edge list read and written again keeps its edges' order, whether it is grouped by either
// end (as a library writes them, or graph6 and sparse6) or by neither; each pair comes smaller
// end first.
TEST(EdgeLists, WrittenBackInTheOrderTheyWereRead) {
  // An empty second text means that the first one must come back unchanged. In the fourth case the
  // larger ends run 1, 2, 2, 3 while the smaller ones run 1, 0, 1, 2, so the edges are grouped by
  // larger end; in the fifth neither row of ends is in order.
  const struct {
    std::string text, written;
  } cases[] = {
      {"4 4\n0 2\n0 1\n1 3\n2 2\n\n", ""},
      {"4 4\n1 0\n0 2\n3 1\n2 3\n\n", "4 4\n0 1\n0 2\n1 3\n2 3\n\n"},
      {"4 4\n0 1\n0 2\n1 2\n0 3\n\n", ""},
      {"4 4\n1 1\n0 2\n1 2\n2 3\n\n", ""},
      {"4 3\n2 3\n0 1\n1 2\n\n", ""},
      {"4 4\n0 3\n1 2\n0 1\n2 3\n\n", ""},
      {"4 4\n3 0\n2 1\n0 1\n3 2\n\n", "4 4\n0 3\n1 2\n0 1\n2 3\n\n"},
  };
  for (const auto& c : cases) {
    std::istringstream text(c.text);
    EdgeListReader reader{text};
    TreeTag g;
    std::string error;
    ASSERT_EQ(ReadEdgeListGraph(reader, g, error), ReadOutcome::Graph) << error;
    std::ostringstream out;
    // The adjacency lists alone do not tell in what order the edges came, so the reader that read
    // the graph supplies it.
    WriteEdgeListGraph(out, g, reader.Edges());
    EXPECT_EQ(out.str(), c.written.empty() ? c.text : c.written) << c.text;
  }
}

// graph6 names the first edge it cannot hold in the order the graph's edges came in.
TEST(NautyFormats, Graph6NamesTheFirstEdgeItCannotHoldInEdgeOrder) {
  // Grouped by smaller end, vertex 0 comes first and gives 0-1 twice, so the repeat is met first.
  // Grouped by larger end, the list of the second vertex is followed as it stands: its loop, then
  // 0-1 twice.
  const TreeTag g = TreeOf({{2, 2}, {2, 1, 1}});
  std::string line, error;
  EXPECT_FALSE(EncodeGraph6(g, line, error, EdgeOrder::BySmallerEnd));
  EXPECT_EQ(error, "graph6 cannot hold the repeated edge 0-1; use .s6");
  EXPECT_FALSE(EncodeGraph6(g, line, error, EdgeOrder::ByLargerEnd));
  EXPECT_EQ(error, "graph6 cannot hold the loop at vertex 1; use .s6");
  // An edge list that neither end groups: its own order, where the repeat comes after the loop.
  std::istringstream text("3 4\n0 2\n1 1\n0 2\n0 1\n");
  EdgeListReader reader{text};
  TreeTag listed;
  ASSERT_EQ(ReadEdgeListGraph(reader, listed, error), ReadOutcome::Graph) << error;
  // As read, the loop 1-1 is the second edge and the repeat of 0-2 the third.
  EXPECT_FALSE(EncodeGraph6(listed, line, error, reader.Edges()));
  EXPECT_EQ(error, "graph6 cannot hold the loop at vertex 1; use .s6");
  // The order value alone does not carry the edges as they were read. The lists are then followed
  // from vertex 0, which lists 0-2 twice before the loop at vertex 1 is reached.
  EXPECT_FALSE(EncodeGraph6(listed, line, error, reader.order));
  EXPECT_EQ(error, "graph6 cannot hold the repeated edge 0-2; use .s6");
}

TEST(EdgeLists, BadTextNamesTheLine) {
  // Lines are counted from 1. A graph that ends too soon is named by the line of its header, a bad
  // number or vertex by its own line. The limits apply to the numbers in the header: the 20000001
  // edges are refused though a single one follows.
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {"3 1\n0 3\n", "line 2: vertex 3 outside 0..2"},
      {"3 2\n0 1\n", "header is on line 1 ends early"},
      {"3\n", "ends early"},
      {"3 1\n0 -1\n", "line 2: expected a non-negative number, found '-1'"},
      {"x\n", "found 'x'"},
      {"99999999999999999999999 0\n", "expected a non-negative number"},
      {"20000000 0\n", "at most"},
      {"3 20000001\n0 1\n", "20000001 edges; at most 20000000"},
  };
  for (const auto& c : cases) {
    std::istringstream text(c.text);
    EdgeListReader reader{text};
    TreeTag g;
    std::string error;
    EXPECT_EQ(ReadEdgeListGraph(reader, g, error), ReadOutcome::Error) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(LibraryGraphs, SymmetricListsGiveEdgesAsymmetricOnesAreRefused) {
  std::string error;
  const TreeTag g = TreeOf({{2}, {1, 3, 3}, {2, 2, 3}});
  ASSERT_TRUE(CheckSymmetricLists(g, error)) << error;
  // The loop at vertex 3 is listed once and the other edges twice: of 7 entries, 6 make three
  // edges and the loop makes the fourth.
  EXPECT_EQ(EdgeCount(g), 4);
  std::ostringstream edges;
  WriteEdgeListGraph(edges, g, EdgeOrder::BySmallerEnd);
  EXPECT_EQ(edges.str(), "3 4\n0 1\n1 2\n1 2\n2 2\n\n");

  // The missing entry is looked for both ways: here the smaller vertex lists the larger in vain,
  // in the next case the larger lists the smaller. In the last case both list each other, but not
  // equally often.
  EXPECT_FALSE(CheckSymmetricLists(TreeOf({{2, 3}, {1}, {}}), error));
  EXPECT_NE(error.find("vertex 1 lists 3 but 3 does not list 1"), std::string::npos) << error;
  EXPECT_FALSE(CheckSymmetricLists(TreeOf({{}, {1}}), error));
  EXPECT_NE(error.find("vertex 2 lists 1 but 1 does not list 2"), std::string::npos) << error;
  EXPECT_FALSE(CheckSymmetricLists(TreeOf({{2, 2}, {1}}), error));
  EXPECT_NE(error.find("not symmetric"), std::string::npos) << error;
}

// Lists that are cut, run backwards or name no vertex, in graphs small and large.
TEST(LibraryGraphs, BrokenListsAreNamedInListOrder) {
  auto path = [](int32_t n) {
    std::vector<std::vector<int32_t>> lists(n);
    for (int32_t v = 1; v < n; ++v) {
      lists[v - 1].push_back(v + 1);
      lists[v].push_back(v);
    }
    return TreeOf(lists);
  };
  // Each damage is tried on a graph of 3 vertices and on one of 70.
  for (int32_t n : {3, 70}) {
    TreeTag g = path(n);
    std::string error;
    ASSERT_TRUE(CheckSymmetricLists(g, error)) << error;
    // Dropping the last offset leaves n of the n + 1 needed. Raising it makes the last list run
    // one entry past the neighbours. Swapping offsets 1 and 2 of a path turns 0, 1, 3 into 0, 3,
    // 1, so that vertex 2's list would end before it starts. The last neighbour is the single
    // entry of vertex n.
    const struct {
      std::function<void(TreeTag&)> damage;
      std::string message;
    } cases[] = {
        {[](TreeTag& t) { t.offsets.pop_back(); }, "the adjacency lists are incomplete"},
        {[](TreeTag& t) { ++t.offsets.back(); },
         "the adjacency list of vertex " + std::to_string(n) + " is incomplete"},
        {[](TreeTag& t) { std::swap(t.offsets[1], t.offsets[2]); },
         "the adjacency list of vertex 2 is incomplete"},
        {[](TreeTag& t) { t.neighbours.back() = 0; },
         "vertex " + std::to_string(n) + " lists 0, outside 1.." + std::to_string(n)},
        {[n](TreeTag& t) { t.neighbours.back() = n + 1; }, "vertex " + std::to_string(n) + " lists " +
                                                               std::to_string(n + 1) + ", outside 1.." +
                                                               std::to_string(n)},
    };
    for (const auto& c : cases) {
      // A fresh copy for each damage, so that they do not add up.
      TreeTag broken = g;
      c.damage(broken);
      EXPECT_FALSE(CheckSymmetricLists(broken, error));
      EXPECT_EQ(error, c.message) << n << " vertices";
    }
  }
}

// The asymmetry named is the first difference of the two sorted lists of listed pairs: the
// pairs (u, v) that a smaller u lists and the pairs (v, u) that a larger u lists.
std::string FirstAsymmetryByBruteForce(const std::vector<std::vector<int32_t>>& lists) {
  // Both lists store a pair with its smaller vertex first, whoever listed it, so symmetric lists
  // give two equal sorted lists. Loops go into neither, as they need no partner.
  Edges fromLower, fromUpper;
  for (int32_t u = 1; u <= static_cast<int32_t>(lists.size()); ++u) {
    for (int32_t v : lists[u - 1]) {
      if (v > u) fromLower.emplace_back(u, v);
      if (v < u) fromUpper.emplace_back(v, u);
    }
  }
  std::sort(fromLower.begin(), fromLower.end());
  std::sort(fromUpper.begin(), fromUpper.end());
  // The loop needs no bound of its own: where both lists end together it returns an empty text,
  // and where one ends first it returns the difference.
  for (size_t i = 0;; ++i) {
    const bool lowerEnds = i == fromLower.size(), upperEnds = i == fromUpper.size();
    if (lowerEnds && upperEnds) return "";
    if (!lowerEnds && !upperEnds && fromLower[i] == fromUpper[i]) continue;
    // The smaller of two different pairs is the one the other side lacks, and so is a pair left
    // over when the other list has ended. For the lists {2, 2} and {1}, the pair (1, 2) stands
    // twice on the lower side and once on the upper; at index 1 the upper side has ended, so
    // vertex 1 lists 2 more often than 2 lists 1.
    const bool lowerLacks = lowerEnds || (!upperEnds && fromUpper[i] < fromLower[i]);
    const auto [a, b] = lowerLacks ? fromUpper[i] : fromLower[i];
    const int32_t lister = lowerLacks ? b : a, listed = lowerLacks ? a : b;
    return "vertex " + std::to_string(lister) + " lists " + std::to_string(listed) + " but " +
           std::to_string(listed) + " does not list " + std::to_string(lister) + " as often";
  }
}

// Small graphs, and larger ones (beyond 64 vertices too) whose first vertices gather long lists.
TEST(LibraryGraphs, AsymmetryNamedIsTheFirstInSortedOrder) {
  // With hubs set, about half of the edges start at one of the first three vertices, which gives
  // those the long lists.
  const struct {
    int trials, vertices, edges, hubs;
  } shapes[] = {{3000, 6, 8, 0}, {600, 30, 120, 3}, {600, 150, 200, 0}, {300, 150, 600, 3}};
  for (const auto& shape : shapes) {
    std::mt19937 random(5);
    int asymmetric = 0;
    for (int trial = 0; trial < shape.trials; ++trial) {
      const int n = std::uniform_int_distribution<int>(1, shape.vertices)(random);
      std::vector<std::vector<int32_t>> lists(n);
      // Mostly symmetric lists with repeats and loops, then a few entries dropped or added.
      for (int e = std::uniform_int_distribution<int>(0, shape.edges)(random); e > 0; --e) {
        const int a = shape.hubs > 0 && random() % 2
                          ? std::uniform_int_distribution<int>(1, std::min(n, shape.hubs))(random)
                          : std::uniform_int_distribution<int>(1, n)(random);
        const int b = std::uniform_int_distribution<int>(1, n)(random);
        lists[a - 1].push_back(b);
        // A loop is entered once, an ordinary edge at both ends.
        if (a != b) lists[b - 1].push_back(a);
      }
      // With no change drawn the lists stay symmetric, so both answers of the check come up.
      for (int change = std::uniform_int_distribution<int>(0, 2)(random); change > 0; --change) {
        auto& list = lists[std::uniform_int_distribution<int>(0, n - 1)(random)];
        if (!list.empty() && random() % 2) {
          list.erase(list.begin() + static_cast<long>(random() % list.size()));
        } else {
          // An entry may also go behind the last one, hence the size plus one. An empty list can
          // only gain an entry.
          list.insert(list.begin() + static_cast<long>(random() % (list.size() + 1)),
                      std::uniform_int_distribution<int>(1, n)(random));
        }
      }
      // Shuffled lists make sure that the asymmetry named depends on the sorted order of the pairs
      // and not on where an entry stands.
      for (auto& list : lists) std::shuffle(list.begin(), list.end(), random);
      const std::string expected = FirstAsymmetryByBruteForce(lists);
      std::string error;
      ASSERT_EQ(CheckSymmetricLists(TreeOf(lists), error), expected.empty()) << error;
      if (expected.empty()) continue;
      ++asymmetric;
      EXPECT_EQ(error, "the adjacency lists are not symmetric: " + expected);
    }
    // Guards the test itself: more than a sixth of the trials must have compared a message.
    EXPECT_GT(asymmetric, shape.trials / 6) << shape.vertices << " vertices";
  }
}

}  // namespace
