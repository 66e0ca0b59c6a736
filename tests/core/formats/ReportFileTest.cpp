/*
 * Checks how a plugin's report is read: a count on line one, then substitution lines, then a data
 * section with the pattern and host graphs. ParseReport works on text in memory, while ReadReport
 * and ReadReportData take a file and also look for the data section. ParseSubstitution turns one
 * line into vertex images, and SubstitutionMismatch tells whether such images fit the two graphs.
 * The count steers how many lines are kept, while the data section is found independently of it.
 */
#include <gtest/gtest.h>

#include "formats/ReportFile.h"
#include "support/MakeGraph.h"
#include "support/TempFile.h"

namespace {

TEST(ReportFileTest, ReadsTheCountAndTheSubstitutionLines) {
  const ReportFile report = ParseReport("2\r\nfirst\r\nsecond\r\n\r\n[Data]\r\nP3\r\n3\r\n2 0 \r\n");
  EXPECT_EQ(report.status, ReportStatus::Ok);
  EXPECT_EQ(report.count, 2);
  EXPECT_EQ(report.countText, "2");
  EXPECT_EQ(report.lines, (std::vector<std::string>{"first", "second"}));
}

TEST(ReportFileTest, TakesEveryKindOfLineEnd) {
  const ReportFile report = ParseReport("4\na\rb\r\n\nc");
  // A lone carriage return, a lone newline and the two together each end one line. The empty entry
  // comes from the newline after the pair, and the last line needs no end.
  EXPECT_EQ(report.lines, (std::vector<std::string>{"a", "b", "", "c"}));
}

// Blanks and a plus sign may come before the digits, but a line end may not: "\n5\n" has no count.
// A number above INT64_MAX is held at INT64_MAX in count, while countText keeps its digits,
// without sign or leading zeros.
TEST(ReportFileTest, ReadsTheCountOfLineOne) {
  struct Case {
    const char* text;
    ReportStatus status;
    int64_t count;
    const char* countText;
  } cases[] = {
      {"  \t12 found\n", ReportStatus::Ok, 12, "12"},
      {"+3\n", ReportStatus::Ok, 3, "3"},
      {"007\n", ReportStatus::Ok, 7, "7"},
      {"0\n", ReportStatus::Ok, 0, "0"},
      {"000\n", ReportStatus::Ok, 0, "0"},
      {"5", ReportStatus::Ok, 5, "5"},
      {"", ReportStatus::NoCount, 0, "0"},
      {"\n5\n", ReportStatus::NoCount, 0, "0"},
      {"none\n", ReportStatus::NoCount, 0, "0"},
      {"-4\n", ReportStatus::NoCount, 0, "0"},
      {"+\n", ReportStatus::NoCount, 0, "0"},
      {"9223372036854775807\n", ReportStatus::Ok, INT64_MAX, "9223372036854775807"},
      {"1000000000000000000000000000000\n", ReportStatus::Ok, INT64_MAX, "1000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    const ReportFile report = ParseReport(c.text);
    EXPECT_EQ(report.status, c.status) << c.text;
    EXPECT_EQ(report.count, c.count) << c.text;
    EXPECT_EQ(report.countText, c.countText) << c.text;
  }
}

TEST(ReportFileTest, ReadsNoLinesAboveTheLimit) {
  // The limit itself is still read: 100000 keeps its line, 100001 keeps none.
  EXPECT_TRUE(ParseReport("100001\nline\n").lines.empty());
  EXPECT_EQ(ParseReport("100000\nline\n").lines.size(), 1u);
  // 10^30 embeddings: far above the limit, never an overflow.
  const ReportFile huge = ParseReport("1000000000000000000000000000000\nline\n");
  // The count stops at INT64_MAX instead of wrapping round, so it still compares as above the
  // limit.
  EXPECT_GT(huge.count, kReportLineLimit);
  EXPECT_TRUE(huge.lines.empty());
}

TEST(ReportFileTest, ReadsOneLineForACountOfZeroAndStopsAtTheCount) {
  // A count of 0 still takes one line, here the empty one before the section.
  EXPECT_EQ(ParseReport("0\n\n[Data]\n").lines, (std::vector<std::string>{""}));
  EXPECT_EQ(ParseReport("1\na\nb\nc\n").lines, (std::vector<std::string>{"a"}));
  // Fewer lines than the count: as many as there are.
  EXPECT_EQ(ParseReport("5\na\nb").lines, (std::vector<std::string>{"a", "b"}));
  // No count: read as a count of 0, so the window fills its one row all the same.
  EXPECT_EQ(ParseReport("none\nsecond\nthird\n").lines, (std::vector<std::string>{"second"}));
}

TEST(ReportFileTest, CutsOverlongLines) {
  const ReportFile report = ParseReport("2\n" + std::string(kReportLineLength + 10, 'x') + "\nnext\n");
  ASSERT_EQ(report.lines.size(), 2u);
  // The ten bytes over the limit are dropped and do not become a line of their own, so the second
  // entry is "next".
  EXPECT_EQ(report.lines[0].size(), kReportLineLength);
  EXPECT_EQ(report.lines[1], "next");
}

TEST(ReportFileTest, ReadsFilesAndReportsAMissingOne) {
  const TempFile file("1\r\nonly\r\n");
  const ReportFile report = ReadReport(file.path());
  EXPECT_EQ(report.status, ReportStatus::Ok);
  EXPECT_EQ(report.lines, (std::vector<std::string>{"only"}));
  const TempFile missing;
  EXPECT_EQ(ReadReport(missing.path()).status, ReportStatus::Unreadable);
}

// The data section the program appends: P3 (the path 1-2-3) and S4 (a star with centre 1).
constexpr const char* kData =
    "\r\n[Data]\r\nP3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n"
    "S4\r\n4\r\n2 3 4 0 \r\n1 0 \r\n1 0 \r\n1 0 \r\n*\r\n";

// kData begins with a line end, which closes a plugin line left open or adds a blank line after a
// closed one. The section counts as found only when "[Data]" is a whole line and two complete
// graphs follow. In the last case, starting at the second "[Data]" would read a graph named 1 and
// then find no host.
TEST(ReportFileTest, FindsTheDataSectionWhereverThePluginLinesEnd) {
  struct Case {
    std::string text;
    bool found;
  } cases[] = {
      {std::string("2\r\n1->2 2->1 3->3\r\n1->3 2->1 3->2") + kData, true},
      {std::string("6\n1->2 2->1 3->3\n") + kData, true},  // fewer lines than the count
      {std::string("0") + kData, true},
      {"1\nx [Data]\nP3\n3\n2 0\n1 3 0\n2 0\n*\nS4\n1\n0\n*\n", false},          // not a line of its own
      {"1\n\n[Data]\nP3\n3\n2 0\n1 3 0\n2 0\n*\n", false},                       // no host
      {"1\n\n[Data]\nP3\n3\n2 0\n1 3 0\n2 0\n*\nS4\n4\n2 3 4 0\n1 0\n", false},  // host cut short
      {"1\n1->1\n", false},
      // A host named like the section's line: the line before the pattern still counts.
      {"1\n\n[Data]\nP2\n2\n2 0\n1 0\n*\n[Data]\n1\n0\n*\n", true},
  };
  for (const Case& c : cases) {
    const TempFile file(c.text);
    const ReportFile report = ReadReport(file.path());
    EXPECT_EQ(report.data.found, c.found) << c.text;
  }
  const TempFile file(std::string("1\r\n1->1 2->2 3->3") + kData);
  const ReportData data = ReadReport(file.path()).data;
  EXPECT_EQ(data.pattern.name, "P3");
  // These are the joined lists of the path: 2 for vertex 1, then 1 and 3 for vertex 2, then 2 for
  // vertex 3.
  EXPECT_EQ(data.pattern.neighbours, (std::vector<int32_t>{2, 1, 3, 2}));
  EXPECT_EQ(data.host.name, "S4");
  EXPECT_EQ(data.host.vertexCount, 4);
}

TEST(ReportFileTest, FindsTheDataSectionBehindManyBlocks) {
  std::string text = "200000\n";
  // Each line has 15 bytes, so the section starts some 3,000,000 bytes into the file. The count is
  // also above the line limit, which must not stop the search.
  for (int k = 0; k < 200000; ++k) text += "1->2 2->1 3->3\n";
  const TempFile file(text + kData);
  EXPECT_TRUE(ReadReportData(file.path()).found);
}

// The left sides must run 1, 2, 3 and so on, with no blank inside a pair and each image within
// int32_t. Whether an image exists in the host is not checked here.
TEST(ReportFileTest, ParsesOnlyThePluginsFormOfASubstitution) {
  struct Case {
    const char* line;
    std::vector<int32_t> images;  // empty: not of the form
  } cases[] = {
      {"1->3 2->1 3->2", {3, 1, 2}},
      {"  1->12\t2->7 ", {12, 7}},
      {"1->0", {0}},  // of the form; the host decides whether it fits
      {"", {}},
      {"substitution 1", {}},
      {"2->1 1->2", {}},  // pattern vertices out of order
      {"1->2 1->3", {}},
      {"1->2,2->3", {}},
      {"1->-2", {}},
      {"1-> 2", {}},
      {"1->2 2->", {}},
      {"1->99999999999", {}},
      {"1->2 2->3x", {}},
  };
  for (const Case& c : cases) {
    // Starts with a stray value, so a parser that appended to the vector without clearing it would
    // give {42, 3, 1, 2} for the first case.
    std::vector<int32_t> images{42};
    EXPECT_EQ(ParseSubstitution(c.line, images), !c.images.empty()) << c.line;
    if (!c.images.empty()) {
      EXPECT_EQ(images, c.images) << c.line;
    }
  }
}

// The path has edges 1-2 and 2-3, and each edge of the star contains vertex 1, so the middle of
// the path has to go to 1. {2, 1, 3} turns the edges into 2-1 and 1-3, which exist. {1, 2, 3}
// keeps 1-2 but needs 2-3, which the star lacks.
TEST(ReportFileTest, TellsWhyASubstitutionDoesNotFit) {
  const TreeTag path = MakeGraph({{2}, {1, 3}, {2}});
  const TreeTag star = MakeGraph({{2, 3, 4}, {1}, {1}, {1}});
  struct Case {
    std::vector<int32_t> images;
    const char* reason;  // empty: it fits
  } cases[] = {
      {{2, 1, 3}, ""},
      {{4, 1, 2}, ""},
      {{2, 1}, "maps 2 vertices"},
      {{2, 1, 3, 4}, "maps 4 vertices"},
      {{2, 1, 5}, "goes to 5"},
      {{0, 1, 2}, "goes to 0"},
      {{2, 1, 2}, "both go to 2"},
      {{1, 2, 3}, "the edge 2-3 goes to 2-3"},
  };
  for (const Case& c : cases) {
    const std::string why = SubstitutionMismatch(path, star, c.images);
    // The fitting case needs its own check, because searching for an empty reason would succeed in
    // whatever message came back.
    if (*c.reason == 0) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
  }
}

}  // namespace
