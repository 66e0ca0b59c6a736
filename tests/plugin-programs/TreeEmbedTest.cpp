// tree-embed, run as a process on input files of two graph texts; reports read back through the
// workbench's report reader and compared with a brute-force search.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "SearchPluginTest.h"
#include "formats/ReportFile.h"

namespace {

using namespace plugin_test;

struct EmbedRun {
  int status = -1;
  std::string text;  // the report as written
  ReportFile report;
  std::string err;
};

EmbedRun RunEmbed(const std::string& input, const std::vector<std::string>& options, const TempDir& dir) {
  const std::string in = dir.File("~temp.drg");
  const std::string rep = dir.File("embed.rep");
  { std::ofstream(in, std::ios::binary) << input; }
  { std::ofstream(rep, std::ios::binary); }
  std::vector<std::string> arguments = options;
  arguments.push_back(in);
  arguments.push_back(rep);
  ProgramRun run = Start(TREE_EMBED_PROGRAM, arguments, dir);
  EmbedRun result{run.status, ReadAll(rep), {}, run.err};
  result.report = ParseReport(result.text);
  return result;
}

EmbedRun RunEmbed(const Graph& pattern, const Graph& host, const std::vector<std::string>& options,
                  const TempDir& dir) {
  return RunEmbed(GraphText(pattern) + GraphText(host), options, dir);
}

// Every injective map of the pattern's vertices that takes edges (and loops) to edges (and
// loops), found by trying every host vertex for each pattern vertex (next to the image of an
// earlier neighbour where there is one), then sorted.
std::vector<std::string> BruteForce(const Graph& pattern, const Graph& host) {
  const int k = static_cast<int>(pattern.lists.size());
  const int n = static_cast<int>(host.lists.size());
  std::vector<std::vector<char>> joined(n + 1, std::vector<char>(n + 1, 0));
  for (int h = 1; h <= n; ++h)
    for (int w : host.lists[h - 1]) joined[h][w] = 1;
  // Breadth first through each component, so that most vertices have an earlier neighbour.
  std::vector<int> order, rank(k + 1, -1);
  for (int s = 1; s <= k; ++s) {
    if (rank[s] >= 0) continue;
    rank[s] = static_cast<int>(order.size());
    order.push_back(s);
    for (size_t i = rank[s]; i < order.size(); ++i)
      for (int w : pattern.lists[order[i] - 1])
        if (rank[w] < 0) {
          rank[w] = static_cast<int>(order.size());
          order.push_back(w);
        }
  }
  std::vector<std::vector<int>> found;
  std::vector<int> image(k + 1, 0);
  std::vector<char> used(n + 1, 0);
  auto place = [&](auto&& self, int at) -> void {
    if (at == k) {
      found.push_back(image);
      return;
    }
    const int v = order[at];
    int anchor = 0;
    for (int w : pattern.lists[v - 1])
      if (rank[w] < at) anchor = w;
    std::vector<int> all;
    for (int h = 1; h <= n; ++h) all.push_back(h);
    for (int h : anchor ? host.lists[image[anchor] - 1] : all) {
      if (used[h]) continue;
      bool fits = true;
      for (int w : pattern.lists[v - 1])
        if (rank[w] < at || w == v) fits = fits && joined[h][w == v ? h : image[w]];
      if (!fits) continue;
      image[v] = h;
      used[h] = 1;
      self(self, at + 1);
      used[h] = 0;
    }
  };
  place(place, 0);
  std::sort(found.begin(), found.end());
  std::vector<std::string> lines;
  for (const auto& images : found) {
    std::string line;
    for (int u = 1; u <= k; ++u)
      line += (u > 1 ? " " : "") + std::to_string(u) + "->" + std::to_string(images[u]);
    lines.push_back(line);
  }
  return lines;
}

void ExpectSameAsBruteForce(const Graph& pattern, const Graph& host, const TempDir& dir) {
  const std::vector<std::string> expected = BruteForce(pattern, host);
  EmbedRun run = RunEmbed(pattern, host, {"--max-lines", "0"}, dir);
  const std::string shown = GraphText(pattern) + GraphText(host);
  ASSERT_EQ(run.status, 0) << shown << run.err;
  ASSERT_EQ(run.report.status, ReportStatus::Ok) << shown;
  ASSERT_EQ(run.report.countText, std::to_string(expected.size())) << shown;
  if (expected.empty()) {
    EXPECT_EQ(run.text, "0\r\n") << shown;
    return;
  }
  EXPECT_EQ(run.report.lines, expected) << shown;
  EXPECT_TRUE(run.text.ends_with("\r\n")) << shown;
}

Graph Star(int leaves) {
  std::vector<std::pair<int, int>> edges;
  for (int v = 2; v <= leaves + 1; ++v) edges.emplace_back(1, v);
  return FromEdges("S", leaves + 1, edges);
}

Graph Path(int n) {
  std::vector<std::pair<int, int>> edges;
  for (int v = 2; v <= n; ++v) edges.emplace_back(v - 1, v);
  return FromEdges("P", n, edges);
}

std::string FallingFactorial(int m, int k) {
  mpz_class product = 1;
  for (int i = 0; i < k; ++i) product *= m - i;
  return product.get_str();
}

// Graphs side by side in one, vertices renumbered at random across the whole.
Graph Union(const std::vector<Graph>& parts, std::mt19937& random) {
  Graph all{"U", {}};
  for (const Graph& g : parts) {
    const int offset = static_cast<int>(all.lists.size());
    for (const auto& list : g.lists) {
      all.lists.emplace_back();
      for (int w : list) all.lists.back().push_back(w + offset);
    }
  }
  return Relabel(all, random);
}

// Every tree of up to 7 vertices in every tree of one host size. The hosts stand side by side
// in one forest, so one run covers them all, and all graphs are renumbered at random so that
// vertex 1's neighbours are not always numbered next.
class AllSmallTrees : public testing::TestWithParam<int> {};

TEST_P(AllSmallTrees, MatchBruteForce) {
  TempDir dir;
  const std::vector<Graph> trees = AllTrees(1, 9, dir);
  ASSERT_EQ(trees.size(), 95u);
  std::mt19937 random(GetParam());
  std::vector<Graph> hosts;
  for (const Graph& t : trees)
    if (static_cast<int>(t.lists.size()) == GetParam()) hosts.push_back(t);
  const Graph forest = Union(hosts, random);
  for (const Graph& pattern : trees) {
    if (pattern.lists.size() > 7) continue;
    ExpectSameAsBruteForce(Relabel(pattern, random), forest, dir);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(HostSizes, AllSmallTrees, testing::Range(1, 10));

// A host vertex of many neighbours keeps its lists of fitting neighbours: a centre with 17 legs
// of one, two and three edges, and every tree of up to 5 vertices.
TEST(TreeEmbed, TreesInAHostOfHighDegreeMatchBruteForce) {
  TempDir dir;
  std::vector<std::pair<int, int>> edges;
  int next = 2;
  for (int leg = 0; leg < 17; ++leg)
    for (int i = 0, last = 1; i <= leg % 3; ++i, last = next++) edges.emplace_back(last, next);
  std::mt19937 random(17);
  const Graph host = Relabel(FromEdges("Legs", next - 1, edges), random);
  for (const Graph& pattern : AllTrees(1, 5, dir)) {
    ExpectSameAsBruteForce(Relabel(pattern, random), host, dir);
    if (HasFatalFailure()) return;
  }
}

// Patterns whose branches are alike, numbered so that a vertex is often placed before its
// ancestors, in a host where one vertex has many neighbours (kept lists of fitting ones) and
// the others few: lines that share their first images, checks of children of one class and
// of several, all in the brute force's order.
TEST(TreeEmbed, PatternsOfLikeBranchesListInOrder) {
  TempDir dir;
  std::vector<std::pair<int, int>> edges;
  int next = 2;
  // Legs from vertex 1: a path of one to three edges, the longer ones forked at the end.
  for (int leg = 0; leg < 18; ++leg) {
    int last = 1;
    for (int i = 0; i <= leg % 3; ++i, last = next++) edges.emplace_back(last, next);
    if (leg % 3 > 0) edges.emplace_back(last - 1, next++);
  }
  std::mt19937 random(18);
  const Graph host = Relabel(FromEdges("Legs", next - 1, edges), random);
  const Graph patterns[] = {
      FromEdges("Binary", 7, {{1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}}),
      FromEdges("Spider", 7, {{1, 2}, {2, 3}, {1, 4}, {4, 5}, {1, 6}, {6, 7}}),
      FromEdges("Forks", 8, {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {3, 7}, {3, 8}}),
      FromEdges("Mixed", 7, {{1, 2}, {1, 3}, {3, 4}, {1, 5}, {5, 6}, {6, 7}}),
  };
  for (const Graph& pattern : patterns)
    for (int numbering = 0; numbering < 3; ++numbering) {
      ExpectSameAsBruteForce(numbering == 0 ? pattern : Relabel(pattern, random), host, dir);
      if (HasFatalFailure()) return;
    }
}

// Cycles, forests, loops and isolated vertices on either side take the general search.
TEST(TreeEmbed, GeneralGraphsMatchBruteForce) {
  TempDir dir;
  std::mt19937 random(7);
  auto randomGraph = [&](int n, double density) {
    std::vector<std::pair<int, int>> edges;
    std::bernoulli_distribution edge(density), loop(0.1);
    for (int a = 1; a <= n; ++a) {
      if (loop(random)) edges.emplace_back(a, a);
      for (int b = a + 1; b <= n; ++b)
        if (edge(random)) edges.emplace_back(a, b);
    }
    return FromEdges("G", n, edges);
  };
  for (int i = 0; i < 100; ++i) {
    const int k = 1 + i % 5;
    const int n = 1 + i % 7;
    ExpectSameAsBruteForce(randomGraph(k, 0.4), randomGraph(n, 0.6), dir);
    if (HasFatalFailure()) return;
  }
  const Graph triangle = FromEdges("C3", 3, {{1, 2}, {2, 3}, {1, 3}});
  const Graph twoEdges = FromEdges("2K2", 4, {{1, 2}, {3, 4}});
  const Graph isolated = FromEdges("3K1", 3, {});
  ExpectSameAsBruteForce(triangle, FromEdges("K4", 4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}), dir);
  ExpectSameAsBruteForce(twoEdges, Path(6), dir);
  ExpectSameAsBruteForce(isolated, Path(5), dir);
  ExpectSameAsBruteForce(Path(3), triangle, dir);
}

TEST(TreeEmbed, StarsInStarsAndPathsInPaths) {
  TempDir dir;
  struct Case {
    Graph pattern, host;
    std::string count;
  };
  const Case cases[] = {
      {Star(2), Star(2), FallingFactorial(2, 2)},
      {Star(3), Star(5), FallingFactorial(5, 3)},
      {Star(5), Star(5), FallingFactorial(5, 5)},
      {Star(6), Star(5), "0"},
      {Star(10), Star(1000), FallingFactorial(1000, 10)},
      {Star(39), Star(9999), FallingFactorial(9999, 39)},
      {Path(2), Path(2), "2"},
      {Path(3), Path(10), "16"},
      {Path(5), Path(100), "192"},
      {Path(11), Path(10), "0"},
      {Path(40), Path(10000), "19922"},
  };
  for (const Case& c : cases) {
    EmbedRun run = RunEmbed(c.pattern, c.host, {"--count-only"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.text, c.count + "\r\n") << c.pattern.lists.size() << " in " << c.host.lists.size();
  }
}

// A long pattern has few places where a whole embedding can pass: a path in itself two per
// subtree class. The counting keeps cells only there, so it ends at once however long the path,
// and the listing finds its lines through the same cells.
TEST(TreeEmbed, LongPathsInPaths) {
  TempDir dir;
  std::mt19937 random(7);
  struct Case {
    Graph pattern, host;
    std::string count;
  };
  const Case cases[] = {
      {Path(20000), Path(20000), "2"},
      {Path(19998), Path(20000), "6"},
      {Path(19999), Union({Path(20000), Path(19999)}, random), "6"},
      {Relabel(Path(20000), random), Relabel(Path(20000), random), "2"},
  };
  for (const Case& c : cases) {
    EmbedRun run = RunEmbed(c.pattern, c.host, {"--count-only"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.text, c.count + "\r\n") << c.pattern.lists.size() << " in " << c.host.lists.size();
  }
  // A path of k vertices in one of k + 1: up from 1 and 2, down from k and k + 1.
  const int k = 3000;
  std::vector<std::string> lines(4);
  for (int v = 1; v <= k; ++v) {
    const std::string gap = v > 1 ? " " : "";
    lines[0] += gap + std::to_string(v) + "->" + std::to_string(v);
    lines[1] += gap + std::to_string(v) + "->" + std::to_string(v + 1);
    lines[2] += gap + std::to_string(v) + "->" + std::to_string(k + 1 - v);
    lines[3] += gap + std::to_string(v) + "->" + std::to_string(k + 2 - v);
  }
  EmbedRun run = RunEmbed(Path(k), Path(k + 1), {}, dir);
  EXPECT_EQ(run.report.countText, "4");
  EXPECT_EQ(run.report.lines, lines);
}

// Vertices without edges are not searched but counted as the ways to pick their images.
TEST(TreeEmbed, ManyIsolatedVertices) {
  TempDir dir;
  const Graph many = FromEdges("E", 100000, {});
  const Graph half = FromEdges("E", 50000, {});
  mpz_class all, rest;
  mpz_fac_ui(all.get_mpz_t(), 100000);
  mpz_fac_ui(rest.get_mpz_t(), 50000);
  EXPECT_EQ(RunEmbed(many, many, {"--count-only"}, dir).text, all.get_str() + "\r\n");
  EXPECT_EQ(RunEmbed(half, many, {"--count-only"}, dir).text, mpz_class(all / rest).get_str() + "\r\n");
}

// The bound applies to the lines, never to the count on line 1.
TEST(TreeEmbed, LineBound) {
  TempDir dir;
  const std::string count = FallingFactorial(102, 3);  // 1030200
  auto lineCount = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n') - 1; };
  EmbedRun bounded = RunEmbed(Star(3), Star(102), {}, dir);
  EXPECT_TRUE(bounded.text.starts_with(count + "\r\n1->1 2->2 3->3 4->4\r\n1->1 2->2 3->3 4->5\r\n"));
  EXPECT_EQ(lineCount(bounded.text), 1000000);
  EmbedRun all = RunEmbed(Star(3), Star(102), {"--max-lines", "0"}, dir);
  EXPECT_EQ(lineCount(all.text), 1030200);
  EXPECT_TRUE(all.text.ends_with("\r\n1->1 2->103 3->102 4->101\r\n"));
  EmbedRun five = RunEmbed(Star(3), Star(102), {"--max-lines=5"}, dir);
  EXPECT_EQ(five.report.countText, count);
  EXPECT_EQ(lineCount(five.text), 5);
  EXPECT_EQ(RunEmbed(Path(3), Star(4), {"--count-only", "--max-lines", "1"}, dir).text, "12\r\n");
}

// Beside the line bound a byte bound: whole lines only, the count on line 1 always whole. Its
// default keeps the report of a 1000-vertex star in itself (about 8.8 GB of lines below the
// line bound) within what the report window reads.
TEST(TreeEmbed, ByteBound) {
  TempDir dir;
  const std::string count = "2432902008176640000";  // 20!: the leaves of a star in themselves
  // The report window reads no lines above its limit: the lines after the count, read here.
  auto lines = [](const std::string& text) {
    std::vector<std::string> all;
    for (size_t at = text.find("\r\n") + 2, end; (end = text.find("\r\n", at)) != std::string::npos;
         at = end + 2)
      all.push_back(text.substr(at, end - at));
    return all;
  };
  const std::vector<std::string> reference =
      lines(RunEmbed(Star(20), Star(20), {"--max-lines", "50"}, dir).text);
  ASSERT_EQ(reference.size(), 50u);
  for (const int bound : {1, 99, 1000, 4321}) {
    EmbedRun run = RunEmbed(Star(20), Star(20), {"--max-bytes", std::to_string(bound)}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.report.countText, count);
    // The oracle: the longest run of the reference's lines that fits, line ends included.
    std::string expected = count + "\r\n";
    size_t bytes = 0;
    for (const std::string& line : reference) {
      if (bytes + line.size() + 2 > static_cast<size_t>(bound)) break;
      bytes += line.size() + 2;
      expected += line + "\r\n";
    }
    EXPECT_EQ(run.text, expected) << bound;
  }
  EXPECT_EQ(lines(RunEmbed(Star(20), Star(20), {"--max-bytes=0", "--max-lines", "3"}, dir).text).size(), 3u);

  const std::string in = dir.File("star.txt"), rep = dir.File("star.rep");
  { std::ofstream(in, std::ios::binary) << GraphText(Star(999)) + GraphText(Star(999)); }
  const ProgramRun big = Start(TREE_EMBED_PROGRAM, {in, rep}, dir);
  ASSERT_EQ(big.status, 0) << big.err;
  const auto size = static_cast<int64_t>(std::filesystem::file_size(rep));
  EXPECT_LE(size, (int64_t{256} << 20) + 2600);  // the count line: 999! has 2565 digits
  EXPECT_GT(size, (int64_t{255} << 20));
  std::ifstream head(rep, std::ios::binary);
  std::string first;
  std::getline(head, first);
  EXPECT_EQ(first.size(), 2565u + 1);  // 999! and the CR
}

// A whole report: the path 1-2-3 in the star with centre 1.
TEST(TreeEmbed, ReportOfPathInStar) {
  TempDir dir;
  EmbedRun run = RunEmbed(FromEdges("P3", 3, {{1, 2}, {2, 3}}), Star(3), {}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.text,
            "6\r\n1->2 2->1 3->3\r\n1->2 2->1 3->4\r\n1->3 2->1 3->2\r\n"
            "1->3 2->1 3->4\r\n1->4 2->1 3->2\r\n1->4 2->1 3->3\r\n");
  EXPECT_EQ(run.report.count, 6);
  EXPECT_EQ(run.report.lines.size(), 6u);
}

// A spider of n vertices: floor(sqrt(n)) legs, as even as possible, from vertex 1.
Graph Spider(int n) {
  int legs = 1;
  while ((legs + 1) * (legs + 1) <= n) ++legs;
  std::vector<std::pair<int, int>> edges;
  int next = 2;
  for (int leg = 0; leg < legs; ++leg) {
    const int length = (n - 1) / legs + (leg < (n - 1) % legs ? 1 : 0);
    for (int i = 0, last = 1; i < length; ++i, last = next++) edges.emplace_back(last, next);
  }
  return FromEdges("Spider", n, edges);
}

// Four legs of at most 5 in a hundred legs of about 100: 100 * 99 * 98 * 97.
TEST(TreeEmbed, SpiderInSpider) {
  TempDir dir;
  EXPECT_EQ(RunEmbed(Spider(20), Spider(10000), {"--count-only"}, dir).text, "94109400\r\n");
}

TEST(TreeEmbed, EmptyPatternAndEmptyHost) {
  TempDir dir;
  const Graph none = FromEdges("E", 0, {});
  EmbedRun empty = RunEmbed(none, Path(3), {}, dir);
  EXPECT_EQ(empty.text, "1\r\n\r\n");
  EXPECT_EQ(RunEmbed(Path(1), none, {}, dir).text, "0\r\n");
  EXPECT_EQ(RunEmbed(Path(1), Path(3), {}, dir).text, "3\r\n1->1\r\n1->2\r\n1->3\r\n");
}

TEST(TreeEmbed, MalformedInputGivesZeroAndAMessage) {
  TempDir dir;
  const std::string p3 = "P3\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n*\r\n";
  struct Case {
    const char* what;
    std::string input;
  };
  const Case cases[] = {
      {"one graph", p3},
      {"three graphs", p3 + p3 + p3},
      {"asymmetric lists", p3 + "A\r\n2\r\n2 0\r\n0\r\n*\r\n"},
      {"asymmetric once the numbers that are no vertex are skipped", p3 + "A\r\n2\r\n3 0\r\n1 0\r\n*\r\n"},
      {"not a number", p3 + "A\r\n2\r\nx 0\r\n1 0\r\n*\r\n"},
      {"no star line", p3 + "A\r\n2\r\n2 0\r\n1 0\r\n"},
      {"list cut short", p3 + "A\r\n2\r\n2 0\r\n1"},
      {"no vertex count", p3 + "A\r\n"},
      {"vertex count beyond the text", p3 + "A\r\n99999999999999\r\n0\r\n*\r\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    EmbedRun run = RunEmbed(c.input, {}, dir);
    EXPECT_NE(run.status, 0) << c.what;
    EXPECT_EQ(run.text, "0\r\n") << c.what;
    EXPECT_FALSE(run.err.empty()) << c.what;
  }
}

// The library window skips the numbers in a list that are no vertex and shows such a graph as
// the tree it is; its graph text keeps them as they stand, and the search reads them as the
// window does.
TEST(TreeEmbed, NumbersThatAreNoVertexAreSkippedAsTheWindowSkipsThem) {
  TempDir dir;
  const std::string edge = "E\r\n2\r\n2 3 0\r\n-1 1 0\r\n*\r\n";
  const std::string path = "P3\r\n3\r\n2 99 0\r\n1 3 -7 0\r\n2 2147483647 0\r\n*\r\n";
  EmbedRun run = RunEmbed(edge + path, {}, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.text, "4\r\n1->1 2->2\r\n1->2 2->1\r\n1->2 2->3\r\n1->3 2->2\r\n");
}

TEST(TreeEmbed, BadCommandLines) {
  TempDir dir;
  const std::string rep = dir.File("bad.rep");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    bool reportWritten;
  };
  // Input that cannot be searched gets the report "0"; a usage error (status 2) writes nothing.
  const Case cases[] = {
      {"empty input argument (no such file)", {"", rep}, true},
      {"missing input file", {dir.File("none.drg"), rep}, true},
      {"bound without a number", {"--max-lines", "x", dir.File("none.drg"), rep}, false},
      {"negative bound", {"--max-lines", "-1", dir.File("none.drg"), rep}, false},
      {"unknown option", {"--fast", dir.File("none.drg"), rep}, false},
      {"--reverse without --batch", {"--reverse", dir.File("none.drg"), rep}, false},
      {"no report file", {dir.File("none.drg")}, false},
  };
  for (const Case& c : cases) {
    { std::ofstream(rep, std::ios::binary) << "precious\n"; }
    ProgramRun run = Start(TREE_EMBED_PROGRAM, c.arguments, dir);
    EXPECT_NE(run.status, 0) << c.what;
    EXPECT_EQ(run.status == 2, !c.reportWritten) << c.what;
    EXPECT_FALSE(run.err.empty()) << c.what;
    EXPECT_EQ(ReadAll(rep), c.reportWritten ? "0\r\n" : "precious\n") << c.what;
  }
}

}  // namespace
