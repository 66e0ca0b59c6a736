/*
 * Feeds report texts to the parser and checks the count taken from line one and the lines kept
 * after it. The count decides how many lines are read, within a limit on their number and on their
 * length. The last test goes through a file on disk instead of a text.
 */
#include <gtest/gtest.h>

#include "formats/ReportFile.h"
#include "support/TempFile.h"

namespace {

TEST(ReportFileTest, ReadsTheCountAndTheSubstitutionLines) {
  // Reading stops after the two counted lines, so the blank line and the [Data] part never reach
  // the list.
  const ReportFile report = ParseReport("2\r\nfirst\r\nsecond\r\n\r\n[Data]\r\nP3\r\n3\r\n2 0 \r\n");
  EXPECT_EQ(report.status, ReportStatus::Ok);
  EXPECT_EQ(report.count, 2);
  EXPECT_EQ(report.countText, "2");
  EXPECT_EQ(report.lines, (std::vector<std::string>{"first", "second"}));
}

TEST(ReportFileTest, TakesEveryKindOfLineEnd) {
  // A lone \r ends a line and \r\n ends one line, not two. After b\r\n the next \n therefore
  // closes an empty line, which is kept as the third entry.
  const ReportFile report = ParseReport("4\na\rb\r\n\nc");
  EXPECT_EQ(report.lines, (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(ReportFileTest, ReadsTheCountOfLineOne) {
  struct Case {
    const char* text;
    ReportStatus status;
    int64_t count;
    // The digits as text, without sign or leading zeros. They stay exact where the number is
    // capped at INT64_MAX, as for 10^30.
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
  // The limit itself is still read: 100000 gives the one line present, 100001 gives none.
  EXPECT_TRUE(ParseReport("100001\nline\n").lines.empty());
  EXPECT_EQ(ParseReport("100000\nline\n").lines.size(), 1u);
  // 10^30 embeddings: far above the limit, never an overflow.
  const ReportFile huge = ParseReport("1000000000000000000000000000000\nline\n");
  EXPECT_GT(huge.count, kReportLineLimit);
  EXPECT_TRUE(huge.lines.empty());
}

TEST(ReportFileTest, ReadsOneLineForACountOfZeroAndStopsAtTheCount) {
  EXPECT_EQ(ParseReport("0\n\n[Data]\n").lines, (std::vector<std::string>{""}));
  EXPECT_EQ(ParseReport("1\na\nb\nc\n").lines, (std::vector<std::string>{"a"}));
  // Fewer lines than the count: as many as there are.
  EXPECT_EQ(ParseReport("5\na\nb").lines, (std::vector<std::string>{"a", "b"}));
  // No count: read as a count of 0, so the window fills its one row all the same.
  EXPECT_EQ(ParseReport("none\nsecond\nthird\n").lines, (std::vector<std::string>{"second"}));
}

TEST(ReportFileTest, CutsOverlongLines) {
  // The ten characters too many are dropped and do not start a line of their own, so the second
  // entry is still "next".
  const ReportFile report = ParseReport("2\n" + std::string(kReportLineLength + 10, 'x') + "\nnext\n");
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[0].size(), kReportLineLength);
  EXPECT_EQ(report.lines[1], "next");
}

TEST(ReportFileTest, ReadsFilesAndReportsAMissingOne) {
  const TempFile file("1\r\nonly\r\n");
  const ReportFile report = ReadReport(file.path());
  EXPECT_EQ(report.status, ReportStatus::Ok);
  EXPECT_EQ(report.lines, (std::vector<std::string>{"only"}));
  // Made without content, this one is expected to leave nothing readable at its path.
  const TempFile missing;
  EXPECT_EQ(ReadReport(missing.path()).status, ReportStatus::Unreadable);
}

}  // namespace
