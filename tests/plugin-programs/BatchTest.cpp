// The batch mode of tree-embed and tree-facts, run as processes: one graph against every graph
// of a library, the results file a TSV file with a header and one line per library graph.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SearchPluginTest.h"

namespace {

using namespace plugin_test;

// Trees of several shapes, then a cycle, a disconnected forest, asymmetric lists, a graph
// without vertices and a tree with a loop.
const char kMixed[] =
    "9\r\n"
    "P4\r\n4\r\n2 0\r\n1 3 0\r\n2 4 0\r\n3 0\r\n*1\r\n"
    "S5\r\n5\r\n2 3 4 5 0\r\n1 0\r\n1 0\r\n1 0\r\n1 0\r\n*2\r\n"
    "Spider\r\n7\r\n2 4 6 0\r\n1 3 0\r\n2 0\r\n1 5 0\r\n4 0\r\n1 7 0\r\n6 0\r\n*3\r\n"
    "C4\r\n4\r\n2 4 0\r\n1 3 0\r\n2 4 0\r\n1 3 0\r\n*4\r\n"
    "Forest\r\n4\r\n2 0\r\n1 0\r\n4 0\r\n3 0\r\n*5\r\n"
    "Odd\r\n3\r\n2 0\r\n3 0\r\n2 0\r\n*6\r\n"
    "Nothing\r\n0\r\n*7\r\n"
    "Loop\r\n2\r\n1 2 0\r\n1 0\r\n*8\r\n"
    "P2\r\n2\r\n2 0\r\n1 0\r\n*9\r\n";

const char kPath3[] = "P3\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n*\r\n";

std::vector<std::vector<std::string>> Rows(const std::string& tsv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(tsv);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// The count of one tree-embed run on the pair, as its report's first line gives it.
std::string PairCount(const std::string& pattern, const std::string& host, const TempDir& dir) {
  const std::string in = dir.Write("pair.txt", pattern + host);
  const std::string rep = dir.File("pair.rep");
  Start(TREE_EMBED_PROGRAM, {"--count-only", in, rep}, dir);
  const std::string report = ReadAll(rep);
  return report.substr(0, report.find('\r'));
}

// The graph text of library graph k (1-based) of kMixed, as the plug-in input has it.
std::string MixedGraph(int k) {
  std::string text = kMixed;
  size_t start = text.find("\r\n") + 2;
  for (int i = 1; i < k; ++i) start = text.find('*', start), start = text.find("\r\n", start) + 2;
  const size_t star = text.find('*', start);
  return text.substr(start, star - start) + "*\r\n";
}

TEST(Batch, CountsEqualTheCountsOfOneRunPerPair) {
  TempDir dir;
  const std::string library = dir.Write("mixed.drg", kMixed);
  const std::string pattern = dir.Write("pattern.txt", kPath3);
  ASSERT_EQ(Start(TREE_EMBED_PROGRAM, {"--batch", pattern, library, dir.File("r.tsv")}, dir).status, 0);
  const auto rows = Rows(ReadAll(dir.File("r.tsv")));
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"No.", "embeddings"}));
  const char* refused[] = {"not a tree", "not a tree", "not symmetric", "empty", "not a tree"};
  for (int k = 1; k <= 9; ++k) {
    ASSERT_EQ(rows[k].size(), 2u);
    EXPECT_EQ(rows[k][0], std::to_string(k));
    if (k >= 4 && k <= 8) {
      EXPECT_EQ(rows[k][1], refused[k - 4]) << k;
    } else {
      EXPECT_EQ(rows[k][1], PairCount(kPath3, MixedGraph(k), dir)) << k;
    }
  }

  // Reversed: each library tree in the chosen host.
  const std::string host = dir.Write("host.txt", MixedGraph(3));
  ASSERT_EQ(Start(TREE_EMBED_PROGRAM, {"--batch", "--reverse", host, library, dir.File("v.tsv")}, dir).status,
            0);
  const auto reversed = Rows(ReadAll(dir.File("v.tsv")));
  ASSERT_EQ(reversed.size(), 10u);
  for (int k : {1, 2, 3, 9}) EXPECT_EQ(reversed[k][1], PairCount(MixedGraph(k), MixedGraph(3), dir)) << k;
  EXPECT_EQ(reversed[4][1], "not a tree");
}

TEST(Batch, RefusesWhatItCannotRun) {
  TempDir dir;
  const std::string library = dir.Write("mixed.drg", kMixed);
  const std::string cycle = dir.Write("cycle.txt", MixedGraph(4));
  const std::string bad = dir.Write("bad.txt", "P2\r\n2\r\n2 0\r\n");
  const std::string pattern = dir.Write("pattern.txt", kPath3);
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } cases[] = {
      {{"--batch", pattern, library}, 2, "expected the input file"},
      {{"--batch", "--fast", pattern, library, dir.File("r.tsv")}, 2, "unknown option --fast"},
      {{"--batch", cycle, library, dir.File("r.tsv")}, 1, "the pattern is not a tree"},
      {{"--batch", bad, library, dir.File("r.tsv")}, 1, "bad.txt"},
      {{"--batch", pattern, dir.File("none.drg"), dir.File("r.tsv")}, 1, "cannot be read"},
      {{"--batch", pattern, library, dir.File("no/such/folder.tsv")}, 3, "cannot be written"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Start(TREE_EMBED_PROGRAM, c.arguments, dir);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// A slip on the command line of any plug-in (an unknown option, --reverse without --batch, a bad
// bound, a missing word) is a usage error, status 2, that writes nothing: not the last file
// word, which may then be a library or the input.
TEST(Batch, AUsageErrorOfAnyPlugInWritesNothing) {
  TempDir dir;
  const std::string pattern = dir.Write("pattern.txt", kPath3);
  const std::string precious = dir.Write("v.drg", "precious\n");
  const struct {
    const char* program;
    std::vector<std::string> arguments;
  } cases[] = {
      {TREE_EMBED_PROGRAM, {"--reverse", pattern, precious}},
      {TREE_EMBED_PROGRAM, {"--bogus", pattern, precious}},
      {TREE_EMBED_PROGRAM, {"--max-lines", "x", pattern, precious}},
      {TREE_EMBED_PROGRAM, {"--batch", "--bogus", pattern, pattern, precious}},
      {TREE_EMBED_PROGRAM, {"--batch", pattern, precious}},
      {TREE_FACTS_PROGRAM, {"--bogus", precious}},
      {TREE_FACTS_PROGRAM, {"--batch", pattern, precious}},
      {ALL_TREES_PROGRAM, {"--bogus", precious, "3", "5", "1"}},
      {ALL_TREES_PROGRAM, {precious, "5", "3", "1"}},
      {RANDOM_TREES_PROGRAM, {"--seed", "x", precious, "3", "5", "1"}},
  };
  for (const auto& c : cases) {
    const std::string shown = testing::PrintToString(c.arguments);
    const ProgramRun run = Start(c.program, c.arguments, dir);
    EXPECT_EQ(run.status, 2) << c.program << shown;
    EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(precious), "precious\n") << c.program << shown;
    EXPECT_EQ(ReadAll(pattern), kPath3) << c.program << shown;
  }
}

// The results file is a pipe: the plug-in opens it once it has taken the library's stamp, and
// blocks on a full pipe until it is read, so the library is rewritten surely between its first
// look and its last.
TEST(Batch, ALibraryRewrittenDuringTheRunIsReportedAndTheLinesKept) {
  TempDir dir;
  constexpr int kGraphs = 20000;  // lines well beyond what a pipe holds
  std::string text = std::to_string(kGraphs) + "\r\n";
  for (int k = 1; k <= kGraphs; ++k) text += "P2\r\n2\r\n2 0\r\n1 0\r\n*" + std::to_string(k) + "\r\n";
  const std::string library = dir.Write("many.drg", text);
  const std::string pattern = dir.Write("pattern.txt", kPath3);
  const std::string results = dir.File("r.tsv");
  ASSERT_EQ(mkfifo(results.c_str(), 0600), 0);
  ProgramRun run;
  std::thread plugin([&] {
    run = Start(TREE_EMBED_PROGRAM, {"--batch", pattern, library, results}, dir);
    // A plug-in that ended without opening the pipe must not leave the reader waiting.
    const int unblock = open(results.c_str(), O_WRONLY | O_NONBLOCK);
    if (unblock >= 0) close(unblock);
  });
  const int in = open(results.c_str(), O_RDONLY);  // returns once the plug-in has opened it
  if (in < 0) {
    plugin.join();
    FAIL() << "the results pipe cannot be read";
  }
  const struct timespec times[2] = {{978307200, 0}, {978307200, 0}};  // 1 January 2001
  EXPECT_EQ(utimensat(AT_FDCWD, library.c_str(), times, 0), 0);
  std::string written;
  char buffer[4096];
  for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;)
    written.append(buffer, static_cast<size_t>(got));
  close(in);
  plugin.join();
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("changed while the batch read it"), std::string::npos) << run.err;
  const auto rows = Rows(written);
  ASSERT_EQ(rows.size(), kGraphs + 1u);
  EXPECT_EQ(rows[kGraphs], (std::vector<std::string>{std::to_string(kGraphs), "0"}));
}

TEST(Batch, FactsMakeOneTsvLinePerGraph) {
  TempDir dir;
  const std::string library = dir.Write("mixed.drg", kMixed);
  ASSERT_EQ(Start(TREE_FACTS_PROGRAM, {"--batch", dir.Write("none.txt", ""), library, dir.File("f.tsv")}, dir)
                .status,
            0);
  const auto rows = Rows(ReadAll(dir.File("f.tsv")));
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0][0], "No.");
  EXPECT_EQ(rows[0][1], "order");
  const std::set<std::string> names(rows[0].begin(), rows[0].end());
  EXPECT_EQ(names.size(), rows[0].size()) << "a column name twice";
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(rows[k][0], std::to_string(k));
  // Empty cells keep their tabs, so that every line has the header's columns.
  const std::string text = ReadAll(dir.File("f.tsv"));
  std::istringstream lines(text);
  size_t tabs = std::string::npos;
  for (std::string line; std::getline(lines, line);) {
    const size_t count = static_cast<size_t>(std::count(line.begin(), line.end(), '\t'));
    if (tabs == std::string::npos) tabs = count;
    EXPECT_EQ(count, tabs) << line;
  }
  EXPECT_EQ(rows[1][1], "4");          // P4's order
  EXPECT_EQ(rows[4][1 + 6], "false");  // C4 is no tree
}

}  // namespace
