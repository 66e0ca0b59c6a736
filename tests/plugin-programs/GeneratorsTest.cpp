// The generator plug-ins all-trees and random-trees, run as processes and read back through the
// library reader.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GraphText.h"
#include "ProgramRun.h"
#include "TreeFacts.h"
#include "TreeSamplers.h"
#include "plugins/PluginCommand.h"
#include "plugins/PluginRegistry.h"

namespace {

using namespace plugin_test;

// Free trees of n = 1..24 vertices.
const int64_t kFreeTrees[] = {1,     1,      1,      2,      3,       6,       11,       23,
                              47,    106,    235,    551,    1301,    3159,    7741,     19320,
                              48629, 123867, 317955, 823065, 2144505, 5623756, 14828074, 39299897};

// Symmetric lists without loops or repeats, n - 1 edges, connected.
bool IsTree(const Graph& g) {
  // The checks run from cheap to costly, and each relies on the one before: ranges first, then
  // symmetry, then the edge count, then reachability. A caller gets false rather than an
  // out-of-range access when a list holds a bad vertex number.
  const int n = static_cast<int>(g.lists.size());
  std::set<std::pair<int, int>> arcs;
  for (int v = 1; v <= n; ++v) {
    for (int w : g.lists[v - 1]) {
      // The range tests come before the insert, so the walk further down can use w as an index
      // without checking it again. A failed insert means that w stands twice in the list of v, a
      // repeated edge.
      if (w < 1 || w > n || w == v || !arcs.insert({v, w}).second) return false;
    }
  }
  for (auto [v, w] : arcs) {
    if (!arcs.count({w, v})) return false;
  }
  // Each edge gives two arcs, so a path of three vertices has 4 = 2 * (3 - 1). The test for n == 0
  // also keeps the walk below from starting at a vertex 1 that does not exist.
  if (n == 0 || static_cast<int>(arcs.size()) != 2 * (n - 1)) return false;
  // The edge count alone does not prove a tree: a triangle beside a lone vertex has n = 4 and 6 =
  // 2 * 3 arcs. The walk from vertex 1 reaches 3 of its 4 vertices and rejects it.
  std::vector<int> stack = {1};
  std::vector<bool> seen(n + 1, false);
  seen[1] = true;
  int reached = 1;
  while (!stack.empty()) {
    int v = stack.back();
    stack.pop_back();
    for (int w : g.lists[v - 1]) {
      if (!seen[w]) {
        seen[w] = true;
        ++reached;
        stack.push_back(w);
      }
    }
  }
  return reached == n;
}

// Breadth-first distances in edges, indexed by vertex number from 1. Slot 0 is unused and stays
// -1, as does the slot of a vertex that cannot be reached.
std::vector<int> Distances(const Graph& g, int from) {
  std::vector<int> d(g.lists.size() + 1, -1);
  std::vector<int> queue = {from};
  d[from] = 0;
  // The vector serves as the queue: it grows while i walks along it, so the size has to be read
  // again on each pass, and entries are reached by index because push_back may move them.
  for (size_t i = 0; i < queue.size(); ++i) {
    for (int w : g.lists[queue[i] - 1]) {
      if (d[w] < 0) {
        d[w] = d[queue[i]] + 1;
        queue.push_back(w);
      }
    }
  }
  return d;
}

// Two sweeps: a vertex farthest from vertex 1 is one end of a longest path, so the largest
// distance from it is the diameter. This holds for trees, not for graphs with cycles, and needs at
// least one vertex.
int Diameter(const Graph& g) {
  std::vector<int> d = Distances(g, 1);
  // The search skips the unused slot 0, while the subtraction counts from begin(), so the result
  // is already a vertex number. With one vertex it is 1 and the diameter comes out as 0.
  int far = static_cast<int>(std::max_element(d.begin() + 1, d.end()) - d.begin());
  d = Distances(g, far);
  return *std::max_element(d.begin() + 1, d.end());
}

// A single vertex has an empty list and gives 0, which is why the bound --max-degree=0 below still
// lets the tree of one vertex through.
int MaxDegree(const Graph& g) {
  size_t most = 0;
  for (const auto& list : g.lists) most = std::max(most, list.size());
  return static_cast<int>(most);
}

// Equal exactly for isomorphic trees.
std::string CanonicalForm(const Graph& g) { return CanonicalForm(GraphFromLists(g.lists)); }

// The edges, each as (smaller, larger), in order: equal exactly for equal labelled trees.
std::string EdgeSet(const Graph& g) {
  std::string s;
  for (int v = 1; v <= static_cast<int>(g.lists.size()); ++v) {
    std::vector<int> larger;
    for (int w : g.lists[v - 1]) {
      // An edge stands in the lists of both its ends; taking it from the smaller end alone writes
      // it once. The path 2-1-3 gives "1-2 1-3 ".
      if (w > v) larger.push_back(w);
    }
    // Sorting takes away the order in which the file lists the neighbours, which would otherwise
    // make one labelled tree look like several.
    std::sort(larger.begin(), larger.end());
    for (int w : larger) s += std::to_string(v) + "-" + std::to_string(w) + " ";
  }
  return s;
}

// Pearson's statistic of the observed frequencies against equal expectations over `classes`.
double ChiSquare(const std::map<std::string, int>& observed, int classes, int draws) {
  const double expected = static_cast<double>(draws) / classes;
  double sum = 0;
  for (const auto& [key, count] : observed) sum += (count - expected) * (count - expected) / expected;
  // A class that was not drawn has no entry in the map, yet contributes (0 - expected)^2 /
  // expected = expected. With 5000 draws over 125 classes, two missing classes add 2 * 40 = 80.
  return sum + (classes - static_cast<int>(observed.size())) * expected;
}

// The upper 0.1% point of the chi-square distribution with k degrees of freedom (Wilson-Hilferty).
double ChiSquareLimit(int k) {
  // The normal quantile for an upper tail of 0.1%. For k = 124, t is about 1.129 and the limit
  // about 178.5, so the statistic may exceed its mean k by less than half.
  const double z = 3.0902;
  const double t = 1 - 2.0 / (9 * k) + z * std::sqrt(2.0 / (9 * k));
  return k * t * t * t;
}

ProgramRun AllTrees(const std::vector<std::string>& arguments, const TempDir& dir) {
  return Start(ALL_TREES_PROGRAM, arguments, dir);
}

ProgramRun RandomTrees(const std::vector<std::string>& arguments, const TempDir& dir) {
  return Start(RANDOM_TREES_PROGRAM, arguments, dir);
}

// ---------------------------------------------------------------- all-trees

TEST(AllTrees, CountsAreTheFreeTreeNumbers) {
  TempDir dir;
  ProgramRun run = AllTrees({"--count-only", dir.File("c.drg"), "1", "18", "1"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  // The program prints one line "n count" for each size, in rising order, and the whole output is
  // compared, so an extra line or message on standard output fails the test too.
  std::string expected;
  for (int n = 1; n <= 18; ++n)
    expected += std::to_string(n) + " " + std::to_string(kFreeTrees[n - 1]) + "\n";
  EXPECT_EQ(run.out, expected);
  // The library given on the command line is left valid and empty.
  EXPECT_TRUE(ReadLibrary(dir.File("c.drg")).empty());
}

TEST(AllTrees, WritesEveryTreeOnceAsAValidLibrary) {
  TempDir dir;
  const std::string lib = dir.File("all.drg");
  ProgramRun run = AllTrees({lib, "1", "12", "1"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Graph> graphs = ReadLibrary(lib);
  // The canonical forms seen so far, by size. They serve three checks: no tree comes twice, the
  // running number in the name is right, and the final totals match the table.
  std::map<int, std::set<std::string>> forms;
  for (const Graph& g : graphs) {
    const int n = static_cast<int>(g.lists.size());
    // An assertion rather than an expectation: a graph that is no tree would make the canonical
    // form below meaningless, so the test ends here.
    ASSERT_TRUE(IsTree(g)) << g.name;
    EXPECT_TRUE(forms[n].insert(CanonicalForm(g)).second) << g.name << " repeats an earlier tree";
    // Named T<n>_<k>, k counting the trees of each size from 1.
    std::string expected = "T";
    // The form has just been inserted, so the size of the set is already the number of this tree:
    // the first tree of one vertex is T1_1.
    expected += std::to_string(n) + "_" + std::to_string(forms[n].size());
    EXPECT_EQ(g.name, expected);
  }
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(static_cast<int64_t>(forms[n].size()), kFreeTrees[n - 1]) << n;
  // CRLF line ends, the count on the first line.
  const std::string text = ReadAll(lib);
  // 987 is the sum of the first twelve table entries, 1 + 1 + 1 + 2 + 3 + 6 + 11 + 23 + 47 + 106 +
  // 235 + 551. Calling rfind with position 0 tests for a prefix without searching the rest of the
  // text.
  EXPECT_EQ(text.rfind("987", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
}

TEST(AllTrees, StepsThroughTheSizes) {
  TempDir dir;
  const std::string lib = dir.File("c.drg");
  struct Case {
    std::vector<std::string> sizes;
    std::string counts;
  };
  // The maximum is included when a step lands on it (13 in the first case) and otherwise the run
  // stops below it (10, not 12). The huge step is the largest 64-bit integer: adding it to 10
  // would overflow, yet the run has to end after one size. Blanks around a number and a leading
  // plus are accepted.
  const Case cases[] = {
      {{"4", "13", "3"}, "4 2\n7 11\n10 106\n13 1301\n"},
      {{"4", "12", "3"}, "4 2\n7 11\n10 106\n"},
      {{"10", "20", "9223372036854775807"}, "10 106\n"},
      {{" 9", "+10 ", "1"}, "9 47\n10 106\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = AllTrees({"--count-only", lib, c.sizes[0], c.sizes[1], c.sizes[2]}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.counts) << c.sizes[2];
  }
}

// The filtered runs against the full list filtered here.
TEST(AllTrees, DegreeAndDiameterFilters) {
  TempDir dir;
  const std::string full = dir.File("full.drg");
  // This run without bounds is the reference: the 436 trees of up to 11 vertices are filtered
  // below with the helpers of this test, independently of the program's own bounds.
  ASSERT_EQ(AllTrees({full, "1", "11", "1"}, dir).status, 0);
  const std::vector<Graph> all = ReadLibrary(full);
  struct Case {
    std::vector<std::string> options;
    // 99 and 0 stand for no bound, since a tree of at most 11 vertices has neither a degree nor a
    // diameter above 10.
    int maxDegree, minDiameter, maxDiameter;
  };
  // The cases include the ends of the range: 0:0 leaves the single vertex, 1:1 the single edge and
  // 10:10 the path of 11 vertices, while 7:40 reaches past the largest diameter possible. Bounds
  // are tried alone and together, and in both spellings of an option's value.
  const Case cases[] = {
      {{"--max-degree", "3"}, 3, 0, 99},     {{"--max-degree", "2"}, 2, 0, 99},
      {{"--max-degree=0"}, 0, 0, 99},        {{"--diameter", "4:6"}, 99, 4, 6},
      {{"--diameter", "10:10"}, 99, 10, 10}, {{"--diameter", "0:2"}, 99, 0, 2},
      {{"--diameter", "7:40"}, 99, 7, 40},   {{"--max-degree", "4", "--diameter", "3:5"}, 4, 3, 5},
      {{"--diameter", "5:7"}, 99, 5, 7},     {{"--max-degree", "2", "--diameter", "3:5"}, 2, 3, 5},
      {{"--diameter", "0:0"}, 99, 0, 0},     {{"--diameter", "1:1"}, 99, 1, 1},
      {{"--diameter", "9:9"}, 99, 9, 9},     {{"--max-degree", "3", "--diameter", "4:9"}, 3, 4, 9},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    const std::string lib = dir.File("filtered.drg");
    for (const std::string& a : {lib, std::string("1"), std::string("11"), std::string("1")})
      args.push_back(a);
    ProgramRun run = AllTrees(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected, got;
    for (const Graph& g : all) {
      // Measured on the graph read back from the file, so the expected list does not depend on
      // what the program itself thinks the diameter is.
      int d = Diameter(g);
      if (MaxDegree(g) <= c.maxDegree && d >= c.minDiameter && d <= c.maxDiameter)
        expected.push_back(CanonicalForm(g));
    }
    for (const Graph& g : ReadLibrary(lib)) got.push_back(CanonicalForm(g));
    // Sorted, because a bounded run need not produce the trees in the order of the full run.
    // Duplicates stay in the vectors, so a tree written twice still fails the comparison.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << c.options[0] << " " << c.options.back();
    // The same command again with --count-only in front, built on a copy so that args stays as it
    // was. The counts by size must add up to the number of trees that the filter kept.
    ProgramRun counted = AllTrees(
        [&] {
          std::vector<std::string> a = args;
          a.insert(a.begin(), "--count-only");
          return a;
        }(),
        dir);
    int64_t total = 0;
    std::istringstream lines(counted.out);
    for (int n, k; lines >> n >> k;) total += k;
    EXPECT_EQ(total, static_cast<int64_t>(expected.size())) << c.options[0] << " " << c.options.back();
  }
}

// Sizes far beyond a whole run answer at once when a bound is tight: a star, the double
// stars (two centres sharing n - 2 leaves, at least one each), a path, and the path alone under degree 2.
TEST(AllTrees, LargeSizesWithTightDiameters) {
  TempDir dir;
  const std::string lib = dir.File("c.drg");
  EXPECT_EQ(AllTrees({"--count-only", "--diameter", "2:2", lib, "40", "40", "1"}, dir).out, "40 1\n");
  // With n = 40 the two centres share 38 leaves, and the splits run from 1 + 37 to 19 + 19, which
  // makes 19. With n = 41 there are 39 leaves, and 19 + 20 is the last split, so the count is 19
  // again.
  EXPECT_EQ(AllTrees({"--count-only", "--diameter", "3:3", lib, "40", "41", "1"}, dir).out, "40 19\n41 19\n");
  EXPECT_EQ(AllTrees({"--count-only", "--diameter", "999:999", lib, "1000", "1000", "1"}, dir).out,
            "1000 1\n");
  // Under a degree bound of 2 the path is the only tree, and the first one.
  EXPECT_EQ(AllTrees({"--count-only", "--max-degree", "2", lib, "1000", "1000", "1"}, dir).out, "1000 1\n");
  // The path of 1000 vertices has diameter 999, one more than allowed here, so the class is empty.
  // That is a count of 0, not an error.
  EXPECT_EQ(
      AllTrees({"--count-only", "--max-degree", "2", "--diameter", "0:998", lib, "1000", "1000", "1"}, dir)
          .out,
      "1000 0\n");
  // Twelve vertices leave ten leaves for the two centres: the splits 1 + 9 to 5 + 5 are the five
  // trees expected below.
  ASSERT_EQ(AllTrees({"--diameter", "3:3", lib, "12", "12", "1"}, dir).status, 0);
  std::vector<Graph> doubleStars = ReadLibrary(lib);
  ASSERT_EQ(doubleStars.size(), 5u);
  for (const Graph& g : doubleStars) EXPECT_EQ(Diameter(g), 3);
}

// With and without bounds: the parts deal out the trees of the whole run under the same bounds.
TEST(AllTrees, PartsAreDisjointAndCoverTheRun) {
  TempDir dir;
  const std::vector<std::string> bounds[] = {
      {}, {"--max-degree", "3", "--diameter", "5:7"}, {"--diameter", "4:5"}, {"--max-degree", "2"}};
  for (const std::vector<std::string>& bound : bounds) {
    // Puts a command together in the order: the options of this call, the bounds of this case,
    // then library, minimum, maximum and step. The whole run and the parts go through it, so they
    // differ only in --part and the file.
    auto run = [&](std::vector<std::string> head, const std::string& lib) {
      head.insert(head.end(), bound.begin(), bound.end());
      for (const std::string& a : {lib, std::string("9"), std::string("12"), std::string("1")})
        head.push_back(a);
      return AllTrees(head, dir);
    };
    const std::string full = dir.File("full.drg");
    ASSERT_EQ(run({}, full).status, 0);
    std::vector<std::string> whole;
    // The name goes into the comparison as well, so a part has to number its trees as the whole
    // run does instead of counting from 1 again.
    for (const Graph& g : ReadLibrary(full)) whole.push_back(g.name + " " + CanonicalForm(g));
    std::vector<std::string> joined;
    for (int r = 1; r <= 3; ++r) {
      const std::string lib = dir.File("part.drg");
      ASSERT_EQ(run({"--part", std::to_string(r) + "/3"}, lib).status, 0);
      // The slack of 8 in the check below comes from rounding: of c trees of one size a part gets
      // at least c / 3 rounded down, so three times that is at most 2 short, and there are four
      // sizes, 9 to 12.
      std::vector<Graph> part = ReadLibrary(lib);
      // Each size deals its trees round robin.
      EXPECT_GE(3 * part.size() + 8, whole.size());
      for (const Graph& g : part) joined.push_back(g.name + " " + CanonicalForm(g));
    }
    std::sort(whole.begin(), whole.end());
    std::sort(joined.begin(), joined.end());
    // One comparison of sorted vectors proves both properties: a tree dealt to two parts would
    // stand twice in joined, and one dealt to none would be absent.
    EXPECT_EQ(joined, whole) << (bound.empty() ? "no bound" : bound.back());
  }
}

// The counts under degree and diameter bounds against nauty's generator with the same bounds.
TEST(AllTrees, BoundedCountsAgreeWithNauty) {
  const std::string nauty = "/usr/bin/nauty-gentreeg";
  ASSERT_TRUE(fs::exists(nauty)) << "needs nauty-gentreeg (Debian package nauty)";
  TempDir dir;
  // The same bounds in both notations: the options of all-trees and the -D (degree) and -Z
  // (diameter) switches of nauty's generator.
  struct Case {
    std::vector<std::string> ours, theirs;
  };
  const Case cases[] = {
      {{"--max-degree", "2"}, {"-D2"}},
      {{"--max-degree", "3"}, {"-D3"}},
      {{"--max-degree", "4"}, {"-D4"}},
      {{"--max-degree", "5"}, {"-D5"}},
      {{"--diameter", "5:5"}, {"-Z5:5"}},
      {{"--diameter", "6:9"}, {"-Z6:9"}},
      {{"--diameter", "0:7"}, {"-Z0:7"}},
      {{"--diameter", "8:30"}, {"-Z8:30"}},
      {{"--max-degree", "3", "--diameter", "7:11"}, {"-D3", "-Z7:11"}},
      {{"--max-degree", "4", "--diameter", "4:6"}, {"-D4", "-Z4:6"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--count-only"};
    args.insert(args.end(), c.ours.begin(), c.ours.end());
    for (const std::string& a : {dir.File("c.drg"), std::string("4"), std::string("18"), std::string("1")})
      args.push_back(a);
    ProgramRun ours = AllTrees(args, dir);
    ASSERT_EQ(ours.status, 0) << ours.err;
    std::istringstream lines(ours.out);
    int n = 0;
    int64_t count = 0, sizes = 0;
    // One run of all-trees covers the sizes 4 to 18, while nauty takes a single size for each run,
    // so the peer is started again for each line of output.
    while (lines >> n >> count) {
      ++sizes;
      // With -u nauty counts the trees without writing them; the total then arrives in its summary
      // on standard error.
      std::vector<std::string> theirs = {"-u"};
      theirs.insert(theirs.end(), c.theirs.begin(), c.theirs.end());
      theirs.push_back(std::to_string(n));
      ProgramRun peer = RunProgram(nauty, theirs);
      // nauty refuses a diameter that no tree of n vertices has.
      if (peer.err.find("impossible diameter") != std::string::npos) {
        // For the bound 8:30 this concerns the sizes up to 8, since a path of 8 vertices has
        // diameter 7. Our side reports such a size with a count of 0.
        EXPECT_EQ(count, 0) << c.theirs.back() << " n " << n;
        continue;
      }
      ASSERT_EQ(peer.status, 0) << peer.err;
      // The text on both sides of the number is part of the search, so a count of 12 does not
      // match a summary that says 112 or 120.
      EXPECT_NE(peer.err.find(">Z " + std::to_string(count) + " trees"), std::string::npos)
          << c.theirs.back() << " n " << n << ": ours " << count << ", nauty " << peer.err;
    }
    // The sizes 4 to 18 make 15 lines. Without this check, output that is empty or cut short would
    // pass, because the loop would have compared too little.
    EXPECT_EQ(sizes, 15) << ours.out;
  }
}

// The class options on the command line: the counts are those of the library written, in each
// of the option's forms; contradictions are refused naming the option, with no tree written; an
// empty class is a count of 0 and an empty library.
TEST(AllTrees, ClassOptionsCountWhatTheyWrite) {
  TempDir dir;
  const std::vector<std::vector<std::string>> classes = {
      {"--min-degree-non-leaf", "3"},
      {"--leaves", "4"},
      {"--leaves", "3:5"},
      {"--leaves=:3"},
      {"--leaves", "7:"},
      {"--degree-sequence", "3,3,2,1,1,1,1"},
      {"--caterpillar"},
      {"--lobster", "--max-degree", "3"},
      {"--caterpillar", "--leaves", "4:5", "--diameter", "4:6"},
  };
  for (const auto& options : classes) {
    // Two copies of the same options, one to count and one to write, with separate libraries, so
    // that the file read back comes from the writing run.
    std::vector<std::string> counting = options, writing = options;
    counting.insert(counting.begin(), "--count-only");
    for (const std::string& a : {dir.File("c.drg"), std::string("1"), std::string("11"), std::string("1")})
      counting.push_back(a);
    for (const std::string& a : {dir.File("w.drg"), std::string("1"), std::string("11"), std::string("1")})
      writing.push_back(a);
    ProgramRun count = AllTrees(counting, dir), write = AllTrees(writing, dir);
    ASSERT_EQ(count.status, 0) << options[0] << ": " << count.err;
    ASSERT_EQ(write.status, 0) << options[0] << ": " << write.err;
    std::map<int, int64_t> written;
    for (const Graph& g : ReadLibrary(dir.File("w.drg"))) ++written[static_cast<int>(g.lists.size())];
    std::string expected;
    // Indexing the map creates a 0 for a size of which nothing was written, which matches the line
    // "n 0" that the program prints for an empty size.
    for (int n = 1; n <= 11; ++n) expected += std::to_string(n) + " " + std::to_string(written[n]) + "\n";
    EXPECT_EQ(count.out, expected) << options[0];
  }
  struct Refused {
    std::vector<std::string> options;
    std::string named;
  };
  // Each case contradicts itself or the sizes 5 to 8. The degrees 3,1,1 add up to 5, but a tree of
  // 3 vertices needs 2 * (3 - 1) = 4. Nine leaves need more than 8 vertices. The range 6:2 is
  // reversed. Inner vertices cannot have degree at least 4 and at most 3. In the last case the
  // sequence fits the sizes but holds a 4 above the bound of 3.
  const std::vector<Refused> refused = {
      {{"--degree-sequence", "3,1,1"}, "--degree-sequence"},
      {{"--degree-sequence", "2,1,1"}, "--degree-sequence"},  // 3 vertices: none of the sizes 5..8
      {{"--leaves", "9:12"}, "--leaves"},
      {{"--leaves", "6:2"}, "--leaves"},
      {{"--min-degree-non-leaf", "4", "--max-degree", "3"}, "--min-degree-non-leaf"},
      {{"--degree-sequence", "4,1,1,1,1", "--max-degree", "3"}, "--max-degree"},
  };
  for (const Refused& r : refused) {
    std::vector<std::string> args = r.options;
    for (const std::string& a : {dir.File("r.drg"), std::string("5"), std::string("8"), std::string("1")})
      args.push_back(a);
    // Removes what an earlier case may have left, so that the check for a missing or empty library
    // speaks about this run.
    fs::remove(dir.File("r.drg"));
    ProgramRun run = AllTrees(args, dir);
    EXPECT_EQ(run.status, 2) << r.named;
    EXPECT_NE(run.err.find(r.named), std::string::npos) << run.err;
    EXPECT_TRUE(!fs::exists(dir.File("r.drg")) || ReadLibrary(dir.File("r.drg")).empty()) << r.named;
  }
  // A vertex of degree 5 or more forces at least five leaves, so no tree has just three. Unlike
  // the refused cases this one ends with status 0: each option is acceptable alone, and the class
  // merely turns out empty.
  ProgramRun empty = AllTrees({"--min-degree-non-leaf", "5", "--caterpillar", "--leaves", "3", "--count-only",
                               dir.File("e.drg"), "6", "7", "1"},
                              dir);
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "6 0\n7 0\n");
  // The sequence describes the star of six vertices, whose diameter is 2, so the bound 3:3 leaves
  // nothing to write.
  ProgramRun none = AllTrees(
      {"--degree-sequence", "5,1,1,1,1,1", "--diameter", "3:3", dir.File("e.drg"), "6", "6", "1"}, dir);
  EXPECT_EQ(none.status, 0) << none.err;
  std::string first;
  std::getline(std::ifstream(dir.File("e.drg")), first);
  // Just the first character is compared, so the test leaves open what follows the 0 on the count
  // line. That the library really holds no graph is checked by reading it.
  EXPECT_EQ(first.substr(0, 1), "0");
  EXPECT_TRUE(ReadLibrary(dir.File("e.drg")).empty());
}

TEST(AllTrees, ResModIsTheZeroBasedPart) {
  TempDir dir;
  const std::string a = dir.File("a.drg");
  const std::string b = dir.File("b.drg");
  // Parts count from 1 and residues from 0, so --res-mod 0/4 has to equal --part 1/4, and 3/4 has
  // to equal 4/4. The files are compared byte by byte, names and order included.
  for (int r = 0; r < 4; ++r) {
    ASSERT_EQ(AllTrees({"--part", std::to_string(r + 1) + "/4", a, "8", "11", "1"}, dir).status, 0);
    ASSERT_EQ(AllTrees({"--res-mod", std::to_string(r) + "/4", b, "8", "11", "1"}, dir).status, 0);
    EXPECT_EQ(ReadAll(a), ReadAll(b)) << r;
  }
}

// ---------------------------------------------------------------- both generators

TEST(Generators, InvalidArgumentsWriteNothing) {
  TempDir dir;
  const std::string lib = dir.File("bad.drg");
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
  };
  // Most cases break one rule: a reversed or non-positive size, a zero step, text that is not a
  // whole number, a value too large for 64 bits, too few or too many words, or an unknown option.
  // Some limits are pinned here too: all-trees refuses 1001 but runs 1000 elsewhere, --part starts
  // at 1 so 0/2 fails, and --res-mod starts at 0 so 2/2 fails.
  const Case cases[] = {
      {ALL_TREES_PROGRAM, {lib, "5", "3", "1"}},
      {ALL_TREES_PROGRAM, {lib, "3", "5", "0"}},
      {ALL_TREES_PROGRAM, {lib, "0", "5", "1"}},
      {ALL_TREES_PROGRAM, {lib, "-4", "5", "1"}},
      {ALL_TREES_PROGRAM, {lib, "ten", "20", "1"}},
      {ALL_TREES_PROGRAM, {lib, "10", "20x", "1"}},
      {ALL_TREES_PROGRAM, {lib, "10", "99999999999999999999", "1"}},
      {ALL_TREES_PROGRAM, {lib, "10", "1001", "1"}},
      {ALL_TREES_PROGRAM, {lib, "10", "20"}},
      {ALL_TREES_PROGRAM, {lib, "10", "20", "1", "7"}},
      {ALL_TREES_PROGRAM, {"--max-degree", "-1", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--diameter", "5:3", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--diameter", "5", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--part", "0/2", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--part", "3/2", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--res-mod", "2/2", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--res-mod", "-1/2", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--res-mod", "0/0", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--part", "1/2", "--res-mod", "0/2", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--colour", lib, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {"--count-only=yes", lib, "3", "5", "1"}},
      {RANDOM_TREES_PROGRAM, {lib, "5", "3", "1"}},
      {RANDOM_TREES_PROGRAM, {lib, "3", "5", "0"}},
      {RANDOM_TREES_PROGRAM, {lib, "0", "5", "1"}},
      {RANDOM_TREES_PROGRAM, {lib, "1.5", "5", "1"}},
      {RANDOM_TREES_PROGRAM, {lib, "10", "2000000", "1"}},
      {RANDOM_TREES_PROGRAM, {"--unlabelled", lib, "10", "600", "1"}},
      {RANDOM_TREES_PROGRAM, {"--count", "0", lib, "3", "5", "1"}},
      {RANDOM_TREES_PROGRAM, {"--count", "3000000000", lib, "3", "5", "1"}},
      {RANDOM_TREES_PROGRAM, {"--seed", "-1", lib, "3", "5", "1"}},
      {RANDOM_TREES_PROGRAM, {"--seed", "x", lib, "3", "5", "1"}},
      {RANDOM_TREES_PROGRAM, {lib, "3", "5", "1", "--seed"}},
  };
  for (const Case& c : cases) {
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the program starts. It makes any opening for writing visible, since truncating the library
    // would remove it.
    std::ofstream(lib) << "stale content";
    ProgramRun run = Start(c.program, c.arguments, dir);
    std::string shown = fs::path(c.program).filename().string();
    for (const std::string& a : c.arguments) shown += " " + a;
    EXPECT_NE(run.status, 0) << shown;
    EXPECT_FALSE(run.err.empty()) << shown;
    EXPECT_EQ(ReadAll(lib), "stale content") << shown;  // a usage error writes nothing
  }
  // Without any argument there is no library to write, only the message.
  ProgramRun bare = Start(RANDOM_TREES_PROGRAM, {}, dir);
  EXPECT_NE(bare.status, 0);
  EXPECT_NE(bare.err.find("usage"), std::string::npos);
}

// An option whose value is missing takes no other word as its value: the library stays the
// library, and no file but it is written.
TEST(Generators, AnOptionWithoutItsValueTakesNoOtherWord) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;  // "LIB" stands for the library
  };
  const Case cases[] = {
      {ALL_TREES_PROGRAM, {"--max-degree", "LIB", "10", "12", "1"}},
      {ALL_TREES_PROGRAM, {"--diameter", "LIB", "10", "12", "1"}},
      {ALL_TREES_PROGRAM, {"--part", "LIB", "10", "12", "1"}},
      {ALL_TREES_PROGRAM, {"--max-degree=LIB", "LIB", "10", "12", "1"}},
      {RANDOM_TREES_PROGRAM, {"--seed", "LIB", "10", "12", "1"}},
      {RANDOM_TREES_PROGRAM, {"--count", "LIB", "10", "12", "1"}},
      {RANDOM_TREES_PROGRAM, {"--seed", "99999999999999999999999", "LIB", "10", "12", "1"}},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, because the check below lists the whole folder and a file left
    // by an earlier case would disturb it.
    TempDir dir;
    const std::string lib = dir.File("x.drg");
    std::vector<std::string> arguments;
    std::string shown = fs::path(c.program).filename().string();
    for (const std::string& a : c.arguments) {
      // Puts the real path in place of the marker, also inside the joined form of the option. The
      // list of cases cannot hold the path itself, as the folder is made later.
      arguments.push_back(a == "LIB" ? lib : a == "--max-degree=LIB" ? "--max-degree=" + lib : a);
      shown += " " + a;
    }
    std::ofstream(lib) << "stale content";
    ProgramRun run = Start(c.program, arguments, dir);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_NE(run.err.find("needs"), std::string::npos) << shown << ": " << run.err;
    EXPECT_EQ(ReadAll(lib), "stale content") << shown;  // a usage error writes nothing
    // Had the option swallowed the library as its value, the next word, 10, would have moved into
    // the library's place. A file of that name would show up in this listing.
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path)) files.insert(entry.path().filename().string());
    // The runner keeps the standard streams outside the folder: the library is all there is.
    EXPECT_EQ(files, (std::set<std::string>{"x.drg"})) << shown;
  }
  // Without a library on the command line, a size is not taken for one.
  TempDir dir;
  // Here 3 is a proper value of --max-degree, which leaves 10, 12 and 1: one word too few. Reading
  // 10 as the library and 12 as the minimum would be the mistake to catch.
  ProgramRun run = AllTrees({"--max-degree", "3", "10", "12", "1"}, dir);
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(fs::exists(dir.File("10")));
  EXPECT_FALSE(fs::exists(dir.File("12")));
}

// Every generator entry of the demo workspace, started as the workbench starts it (program and
// options from Path, then the library, min, max and step), writes trees of those sizes.
TEST(Generators, DemoWorkspaceEntriesRun) {
  TempDir dir;
  const std::vector<MenuItemDescrTag> entries =
      ReadPluginList(std::string(DEMO_WORKSPACE) + "/" + kGeneratorIni);
  // The loop below would pass without testing anything if the list were empty or could not be
  // read, so a least number of entries is required first.
  ASSERT_GE(entries.size(), 3u);
  for (const MenuItemDescrTag& entry : entries) {
    const std::string lib = dir.File("new.drg");
    // The library is created or emptied before each start, so trees written by the entry before
    // cannot satisfy the checks of this one.
    std::ofstream(lib).close();
    PluginCommand command = BuildPluginCommand(std::string(DEMO_WORKSPACE) + "/", kGeneratorFolder,
                                               entry.path, {lib, "6", "10", "2"});
    ProgramRun run = Start(command.program, command.arguments, dir);
    EXPECT_EQ(run.status, 0) << entry.caption << ": " << run.err;
    std::vector<Graph> graphs = ReadLibrary(lib);
    std::set<size_t> sizes;
    for (const Graph& g : graphs) {
      EXPECT_TRUE(IsTree(g)) << entry.caption;
      sizes.insert(g.lists.size());
    }
    // From 6 to 10 in steps of 2 gives three sizes. A set is compared because an entry may write
    // several trees of a size, and how many depends on its options.
    EXPECT_EQ(sizes, (std::set<size_t>{6, 8, 10})) << entry.caption;
  }
}

// A failed write is an error, not a short library passed off as whole.
TEST(Generators, WriteFailuresAreReported) {
  TempDir dir;
  for (const char* program : {ALL_TREES_PROGRAM, RANDOM_TREES_PROGRAM}) {
    // Linux lets /dev/full be opened but fails writes to it with "no space left", so this run
    // tests the writing. The next one names a folder that does not exist and tests the opening.
    // Both end with status 1, while the usage errors above that pin a status expect 2.
    ProgramRun run = Start(program, {"/dev/full", "10", "14", "1"}, dir);
    EXPECT_EQ(run.status, 1) << program;
    EXPECT_NE(run.err.find("failed"), std::string::npos) << program;
    run = Start(program, {dir.File("no/such/folder.drg"), "10", "14", "1"}, dir);
    EXPECT_EQ(run.status, 1) << program;
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << program;
  }
}

// On a full disk a generator stops at its first failed write, however many trees are asked for.
TEST(Generators, AFullDiskEndsTheRunAtOnce) {
  TempDir dir;
  // Neither run could finish in reasonable time: two billion random trees, or the free trees of up
  // to 40 vertices, of which size 24 alone has over 39 million. That the test returns at all shows
  // that the generator stopped early.
  const std::vector<std::pair<const char*, std::vector<std::string>>> runs = {
      {RANDOM_TREES_PROGRAM, {"--count", "2000000000", "/dev/full", "10", "10", "1"}},
      {ALL_TREES_PROGRAM, {"/dev/full", "1", "40", "1"}},
  };
  for (const auto& [program, arguments] : runs) {
    ProgramRun run = Start(program, arguments, dir);
    EXPECT_EQ(run.status, 1) << program;
    EXPECT_NE(run.err.find("failed"), std::string::npos) << program << ": " << run.err;
  }
}

// A generator killed halfway leaves a library whose count names the complete graphs in it.
TEST(Generators, AKilledRunLeavesTheCompleteGraphs) {
  TempDir dir;
  for (const char* program : {RANDOM_TREES_PROGRAM, ALL_TREES_PROGRAM}) {
    const std::string lib = dir.File("cut.drg");
    // The words own the text that argv will point to, so the vector must not change once the
    // pointers have been taken.
    std::vector<std::string> words = {program, lib, "12", "1000", "1"};
    // Converting to a string makes this compare the text; two char pointers would be compared by
    // address.
    if (program == std::string(RANDOM_TREES_PROGRAM))
      words = {program, "--count", "2000000000", lib, "30", "30", "1"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // The argument array has to end with a null pointer, as for exec.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Started directly, because the test needs the process id while the program is still running.
    ASSERT_EQ(posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ), 0);
    std::error_code ec;
    // Waits until the library has grown to 1 MiB, looking once a millisecond. By then many graphs
    // are on file, and the asked-for run is far from its end.
    for (std::uintmax_t size = 0; size < (std::uintmax_t{1} << 20);) {
      usleep(1000);
      size = fs::file_size(lib, ec);
      // On an error file_size returns the largest value of its type, which would end the loop at
      // once; setting it to 0 keeps the loop waiting.
      if (ec) size = 0;  // not made yet
    }
    // SIGKILL cannot be caught, so the program gets no chance to correct the count on its way out.
    // Whatever the file says at this moment has to be right already.
    kill(pid, SIGKILL);
    // Collects the process and makes sure that it is gone, so the file no longer changes while it
    // is read below.
    waitpid(pid, nullptr, 0);
    LibraryIndex index;
    ASSERT_TRUE(ReadLibraryIndex(lib, index));
    // Guards against a trivial pass: a count still at 0 would agree with an empty list of graphs.
    EXPECT_GT(index.count, 100) << program;
    std::vector<Graph> graphs = ReadLibrary(lib);
    ASSERT_EQ(static_cast<int>(graphs.size()), index.count);
    for (const Graph& g : graphs) {
      ASSERT_TRUE(IsTree(g)) << program << " " << g.name;
    }
  }
}

// ---------------------------------------------------------------- random-trees

TEST(RandomTrees, EveryGraphIsATreeOfItsSize) {
  TempDir dir;
  struct Case {
    std::vector<std::string> options;
    // Minimum, maximum and step, kept as text because they go to the command line unchanged; the
    // expected sizes are worked out from them with stoi.
    std::string sizes[3];
    int count;
  };
  const Case cases[] = {
      {{"--count", "4"}, {"1", "31", "3"}, 4},
      {{"--unlabelled", "--count", "4"}, {"1", "31", "3"}, 4},
      // Sizes whose counts no longer fit in 64 bits.
      {{"--unlabelled", "--count", "2"}, {"40", "70", "15"}, 2},
      {{}, {"3000", "3000", "1"}, 1},
  };
  for (const Case& c : cases) {
    const std::string lib = dir.File("random.drg");
    std::vector<std::string> args = c.options;
    args.push_back("--seed=77");
    args.push_back(lib);
    for (const std::string& s : c.sizes) args.push_back(s);
    ProgramRun run = RandomTrees(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Graph> graphs = ReadLibrary(lib);
    std::vector<int> sizes;
    // The order is part of the check: the trees of one size stand together, and the sizes rise.
    // With 1, 31, 3 and a count of 4 this gives eleven sizes and 44 graphs.
    for (int n = std::stoi(c.sizes[0]); n <= std::stoi(c.sizes[1]); n += std::stoi(c.sizes[2])) {
      for (int i = 0; i < c.count; ++i) sizes.push_back(n);
    }
    ASSERT_EQ(graphs.size(), sizes.size());
    for (size_t i = 0; i < graphs.size(); ++i) {
      EXPECT_EQ(static_cast<int>(graphs[i].lists.size()), sizes[i]);
      EXPECT_TRUE(IsTree(graphs[i])) << i;
      // Random trees are named by their size alone, without the running number that all-trees
      // adds, so several graphs in a library may share a name.
      EXPECT_EQ(graphs[i].name, std::string("T") += std::to_string(sizes[i]));
    }
    // The seed stands on each name line.
    const std::string text = ReadAll(lib);
    // Tells the mode by the first option, so a case for unlabelled trees has to list --unlabelled
    // first. The test for an empty list comes before the access to its first element.
    std::string nameLine =
        "T" + c.sizes[0] +
        (c.options.empty() || c.options[0] != "--unlabelled" ? " random tree, seed 77\r\n"
                                                             : " random unlabelled tree, seed 77\r\n");
    EXPECT_NE(text.find(nameLine), std::string::npos) << nameLine;
  }
}

TEST(RandomTrees, TheSeedFixesTheFile) {
  TempDir dir;
  for (std::string mode : {"--count=3", "--unlabelled"}) {
    // Runs the program with a seed and returns the bytes of the file. The file name differs from
    // call to call, so equal results also show that the name does not enter the output.
    auto file = [&](const std::string& seed, const std::string& name) {
      RandomTrees({mode, "--seed", seed, dir.File(name), "5", "60", "5"}, dir);
      return ReadAll(dir.File(name));
    };
    const std::string first = file("123456789", "a.drg");
    EXPECT_EQ(file("123456789", "b.drg"), first) << mode;
    // The seed is one higher than before; even neighbouring seeds must lead to different files.
    EXPECT_NE(file("123456790", "c.drg"), first) << mode;
  }
  // Without --seed the clock chooses it, and the name line tells which.
  ASSERT_EQ(RandomTrees({dir.File("clock.drg"), "4", "4", "1"}, dir).status, 0);
  std::string text = ReadAll(dir.File("clock.drg"));
  size_t at = text.find("seed ");
  ASSERT_NE(at, std::string::npos);
  // Cuts out what stands between "seed " (five characters) and the carriage return. If "seed "
  // begins at 16 and the line ends at 23, the length is 23 - 16 - 5 = 2, as for the seed 77.
  std::string seed = text.substr(at + 5, text.find('\r', at) - at - 5);
  // A run whose seed came from the clock can be repeated from its own output: giving the printed
  // seed back must reproduce the file byte for byte.
  RandomTrees({"--seed", seed, dir.File("again.drg"), "4", "4", "1"}, dir);
  EXPECT_EQ(ReadAll(dir.File("again.drg")), text);
}

// The same seed gives the same trees on every platform: the generator and its bounded draws
// are pinned to values worked out independently.
TEST(RandomTrees, TheGeneratorIsFixed) {
  Xoshiro256 rng(0);
  EXPECT_EQ(rng.Next(), 0x99ec5f36cb75f2b4ULL);
  EXPECT_EQ(rng.Next(), 0xbf6e1f784956452aULL);
  EXPECT_EQ(rng.Next(), 0x1a5f849d4933e6e0ULL);
  // The four draws that follow share one state, so their order matters: each pinned value depends
  // on how many raw words the draws before it used up.
  Xoshiro256 bounded(42);
  EXPECT_EQ(bounded.Below(10), 0u);
  EXPECT_EQ(bounded.Below(1000), 378u);
  EXPECT_EQ(bounded.Below(3), 2u);
  EXPECT_EQ(bounded.Below(0x8000000000000001ULL), 9147776489032658738ULL);
  // Bound 1 leaves 0 as the sole result. The last bound, 2^63 + 1, fits just once into the range
  // of a 64-bit word, the case in which an even draw has to discard nearly half of the raw words.
  for (uint64_t bound : {1ULL, 2ULL, 7ULL, 1000000007ULL, 0x8000000000000001ULL}) {
    for (int i = 0; i < 1000; ++i) ASSERT_LT(bounded.Below(bound), bound);
  }
  // Beyond 64 bits: whole words, rejected above the bound.
  const mpz_class big = (mpz_class(1) << 130) + 12345;
  // The bound has 131 bits and so spans three 64-bit words, of which the top one holds just a few
  // bits.
  for (int i = 0; i < 100; ++i) ASSERT_LT(DrawBelow(bounded, big), big);
}

TEST(RandomTrees, LabelledTreesOfFiveAreUniform) {
  TempDir dir;
  const int classes = 125;  // 5^3 labelled trees
  // Forty draws expected for each class, 5000 in all. A class missing by pure chance is then
  // practically impossible, so the check that 125 classes were seen is fair.
  const int draws = classes * 40;
  const std::string lib = dir.File("five.drg");
  ASSERT_EQ(RandomTrees({"--seed", "2024", "--count", std::to_string(draws), lib, "5", "5", "1"}, dir).status,
            0);
  std::map<std::string, int> observed;
  for (const Graph& g : ReadLibrary(lib)) {
    ASSERT_TRUE(IsTree(g));
    ++observed[EdgeSet(g)];
  }
  EXPECT_EQ(static_cast<int>(observed.size()), classes);
  // One degree of freedom fewer than classes, because the counts have to add up to the number of
  // draws. The seed is fixed, so the outcome is the same on each run and the test does not fail
  // now and then by chance.
  EXPECT_LT(ChiSquare(observed, classes, draws), ChiSquareLimit(classes - 1));
}

TEST(RandomTrees, UnlabelledTreesOfTenAreUniform) {
  TempDir dir;
  // The number of free trees of ten vertices, as in kFreeTrees. Here the classes are shapes, so
  // the draws are grouped by canonical form and not by edge set.
  const int classes = 106;
  const int draws = classes * 40;
  const std::string lib = dir.File("ten.drg");
  ASSERT_EQ(RandomTrees(
                {"--unlabelled", "--seed", "99", "--count", std::to_string(draws), lib, "10", "10", "1"}, dir)
                .status,
            0);
  std::map<std::string, int> observed;
  for (const Graph& g : ReadLibrary(lib)) {
    ASSERT_TRUE(IsTree(g));
    ++observed[CanonicalForm(g)];
  }
  EXPECT_EQ(static_cast<int>(observed.size()), classes);
  EXPECT_LT(ChiSquare(observed, classes, draws), ChiSquareLimit(classes - 1));
}

// Bicentroidal trees are drawn apart: at n = 2, 4, 6 they are half or more of all trees.
TEST(RandomTrees, SmallEvenUnlabelledSizesAreUniform) {
  TempDir dir;
  // The sizes have 2, 6 and 23 trees, so 120, 360 and 1380 draws. With n = 4 the two classes are
  // the star, with a single centroid, and the path, with two, so a wrong weight between the two
  // kinds shows directly.
  for (int n : {4, 6, 8}) {
    const int classes = static_cast<int>(kFreeTrees[n - 1]);
    const int draws = classes * 60;
    const std::string lib = dir.File("even.drg");
    std::string size = std::to_string(n);
    ASSERT_EQ(
        RandomTrees({"--unlabelled", "--seed", "5", "--count", std::to_string(draws), lib, size, size, "1"},
                    dir)
            .status,
        0);
    std::map<std::string, int> observed;
    for (const Graph& g : ReadLibrary(lib)) ++observed[CanonicalForm(g)];
    EXPECT_EQ(static_cast<int>(observed.size()), classes) << n;
    EXPECT_LT(ChiSquare(observed, classes, draws), ChiSquareLimit(classes - 1)) << n;
  }
}

// The exact big-number sampler takes the same draws as the 64-bit one, so where both apply
// they give the same trees; and both count the free trees.
TEST(RandomTrees, BothNumberTypesAgree) {
  const int32_t largest = LargestSizeFor64Bits();
  // Pins the last size at which 64-bit numbers are used. Changing how the sampler holds its counts
  // may move this limit, and the number then has to be worked out again.
  EXPECT_EQ(largest, 42);
  UnlabelledTreeSampler<uint64_t> small(largest);
  UnlabelledTreeSampler<mpz_class> big(largest);
  for (int n = 1; n <= 24; ++n)
    EXPECT_EQ(big.FreeTreeCount(n), mpz_class(std::to_string(kFreeTrees[n - 1]))) << n;
  // A size past the end of the table, with a count that no longer fits in 32 bits.
  EXPECT_EQ(big.FreeTreeCount(30), mpz_class("14830871802"));
  // Up to the largest size the 64-bit counts are exact.
  for (int n = 1; n <= largest; ++n) {
    EXPECT_EQ(mpz_class(std::to_string(small.FreeTreeCount(n))), big.FreeTreeCount(n)) << n;
    EXPECT_EQ(mpz_class(std::to_string(small.RootedTreeCount(n))), big.RootedTreeCount(n)) << n;
  }
  // Two generators with equal seeds, one for each sampler, and neither is set back between draws.
  // If one sampler used a single word more than the other, the following draws would drift apart
  // and the comparison would fail.
  Xoshiro256 a(7), b(7);
  std::vector<int32_t> pa, pb;
  for (int n = 1; n <= largest; ++n) {
    for (int i = 0; i < 10; ++i) {
      small.Draw(n, a, pa);
      big.Draw(n, b, pb);
      ASSERT_EQ(pa, pb) << n;
    }
  }
}

// std::to_string has no form for 128-bit integers. The digits come out lowest first and are put in
// front, so 120 grows as "0", "20", "120". The do loop runs once even for 0, which gives "0" and
// not an empty string.
std::string Decimal(unsigned __int128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// The same for 128-bit numbers, up to the largest size they hold, where draws need two words.
TEST(RandomTrees, WideNumbersAgreeWithBigOnes) {
  const int32_t largest = LargestSizeFor128Bits();
  // The counterpart of the 42 for 64 bits: twice the width carries the counts to twice the size.
  EXPECT_EQ(largest, 84);
  UnlabelledTreeSampler<unsigned __int128> wide(largest);
  UnlabelledTreeSampler<mpz_class> big(largest);
  for (int n = 1; n <= largest; ++n) {
    EXPECT_EQ(Decimal(wide.FreeTreeCount(n)), big.FreeTreeCount(n).get_str()) << n;
    EXPECT_EQ(Decimal(wide.RootedTreeCount(n)), big.RootedTreeCount(n).get_str()) << n;
  }
  Xoshiro256 a(9), b(9);
  std::vector<int32_t> pa, pb;
  for (int n = 1; n <= largest; ++n) {
    for (int i = 0; i < 20; ++i) {
      wide.Draw(n, a, pa);
      big.Draw(n, b, pb);
      ASSERT_EQ(pa, pb) << n;
    }
  }
  // Bounds of one and of two words draw alike.
  for (const char* decimal : {"1", "18446744073709551615", "18446744073709551616",
                              "340282366920938463463374607431768211455", "3802951800684688204490109616128"}) {
    // The bounds sit at the edges of the number type: 2^64 - 1 is the last that fits in one word,
    // 2^64 the first that needs two, and 2^128 - 1 the largest of all.
    const mpz_class bound(decimal);
    // C++ has no 128-bit literals, so the value is built digit by digit, each step taking ten
    // times the old value plus the next digit. The bounds above stay below 2^128, so this does not
    // overflow.
    unsigned __int128 wideBound = 0;
    for (char c : bound.get_str()) wideBound = wideBound * 10 + static_cast<unsigned>(c - '0');
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Decimal(DrawBelow(a, wideBound)), DrawBelow(b, bound).get_str());
  }
}

template <int W>
std::string Decimal(Words<W> value) {
  std::string digits;
  const Words<W> ten(10);
  do {
    // There is no remainder operator in use here; the digit is found as value - (value / 10) * 10.
    // For 47 that is 47 - 40 = 7. The difference is below ten, so the word w[0] holds it
    // completely.
    const Words<W> next = value / ten;
    Words<W> digit = value;
    digit -= next * ten;
    digits.insert(digits.begin(), static_cast<char>('0' + digit.w[0]));
    value = next;
  } while (!(value == Words<W>(0)));
  return digits;
}

// Past 128 bits, numbers of a few words: the same counts and the same draws as GMP's, at the
// widths the program takes for 200 and 500 vertices, and the width is enough for every size.
template <int W>
void CheckWordsAgainstBig(int32_t largest, int32_t from, int32_t step, int draws) {
  // Comes before the samplers are built: with fewer words than the largest size needs, the counts
  // would not fit and the later comparisons would say nothing useful.
  ASSERT_LE(WordsForSize(largest), W);
  UnlabelledTreeSampler<Words<W>> words(largest);
  UnlabelledTreeSampler<mpz_class> big(largest);
  for (int n = 1; n <= largest; ++n) {
    // Free tree counts (a table of their own for each size) at the sizes drawn.
    if (n >= from && (n - from) % step == 0) {
      ASSERT_EQ(Decimal(words.FreeTreeCount(n)), big.FreeTreeCount(n).get_str()) << n;
    }
    ASSERT_EQ(Decimal(words.RootedTreeCount(n)), big.RootedTreeCount(n).get_str()) << n;
    // The largest count held, (n - 1) a(n), stays below 2^(64 W - 1).
    if (n > LargestSizeFor128Bits()) {
      // This product is larger than the count itself, so checking its bits covers both. In base 2
      // mpz_sizeinbase is exact, and WordsForSize is asked for each n, so the width is tested
      // where it changes and not just at the largest size.
      const mpz_class held = mpz_class(n - 1) * big.RootedTreeCount(n);
      ASSERT_LT(mpz_sizeinbase(held.get_mpz_t(), 2), static_cast<size_t>(64 * WordsForSize(n) - 1)) << n;
    }
  }
  // As in the tests for the narrower types, equal seeds and a shared course of draws also prove
  // that both samplers use the same number of random words.
  Xoshiro256 a(13), b(13);
  std::vector<int32_t> pa, pb;
  for (int n = from; n <= largest; n += step) {
    for (int i = 0; i < draws; ++i) {
      words.Draw(n, a, pa);
      big.Draw(n, b, pb);
      ASSERT_EQ(pa, pb) << n;
    }
  }
}

TEST(RandomTrees, WordNumbersAgreeWithBigOnes) {
  // Five words for sizes 60 to 200 in steps of 7, five draws each. The second call takes fewer
  // sizes and draws, 300, 400 and 500 with three each, as the numbers there are longer.
  CheckWordsAgainstBig<5>(200, 60, 7, 5);
  CheckWordsAgainstBig<13>(500, 300, 100, 3);
  // Bounds of one to five words draw alike.
  Xoshiro256 a(4), b(4);
  // The last is 2^318 + 12345.
  const std::vector<std::string> bounds = {
      "1", "18446744073709551615", "18446744073709551616", "340282366920938463463374607431768211457",
      "533996758980227520598755426542388028650676130589163192486760401955554931445160137505740521746489"};
  for (const std::string& decimal : bounds) {
    const mpz_class bound(decimal);
    // Built from the decimal digits, with the multiplication before the addition: "12" becomes 1 *
    // 10 + 2. The loop relies on a default Words being zero.
    Words<5> wordsBound;
    for (char c : bound.get_str()) {
      wordsBound = wordsBound * Words<5>(10);
      wordsBound += Words<5>(static_cast<uint64_t>(c - '0'));
    }
    // Both generators run on from one bound to the next, so a draw that used a different number of
    // words would also upset the comparisons for the bounds after it.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Decimal(DrawBelow(a, wordsBound)), DrawBelow(b, bound).get_str());
  }
}

}  // namespace
