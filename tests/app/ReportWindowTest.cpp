/*
 * Opens report files in the real main window and reads the resulting child window's grid, caption
 * and tag. The fixture writes a report into a temporary folder, has the main window open it, and
 * collects message boxes in a recorder, so a test can also check that no box was shown. Row 0 of
 * the grid is the header and column 0 holds the line numbers, so line k of a report stands in row
 * k.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <functional>

#include "AppTest.h"
#include "support/Named.h"
#include "widgets/Grid.h"
#include "windows/Main.h"
#include "windows/Report.h"

namespace {

// Builds a report of n numbered lines followed by a [Data] part, which lies beyond the count and
// so must not appear in the grid.
std::string Substitutions(int n) {
  std::string text = std::to_string(n) + "\r\n";
  for (int k = 1; k <= n; ++k) text += "substitution " + std::to_string(k) + "\r\n";
  return text + "\r\n[Data]\r\nP3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n";
}

class ReportWindowTest : public testing::Test {
 protected:
  // Qt calls a child visible only when its parents are, so the isVisible check below needs the
  // main window shown first.
  ReportWindowTest() { main.show(); }

  // Each call writes the same r.rep, so a second call in one test replaces the file of the first;
  // the earlier window stays open.
  TfmReport* Open(const std::string& content) {
    return main.OpenReportWindow(folder.Write("r.rep", content));
  }

  // The order of the members matters: main is built last and destroyed first, so the recorder and
  // the folder exist for as long as the window does.
  MessageRecorder messages;
  TempDir folder;
  TfmMain main;
};

TEST_F(ReportWindowTest, SizesTheGridByTheCount) {
  struct Case {
    int n;
    int numberWidth;
    int height;
  } cases[] = {
      {1, 13, 52},                    // 26 * (n + 1)
      {2, 16, 78},    {9, 25, 240},   // 260 would pass half the 480-pixel window
      {11, 26, 240},  {30, 32, 240},  // not 806: the grid scrolls
      {101, 39, 240},
  };
  for (const Case& c : cases) {
    TfmReport* report = Open(Substitutions(c.n));
    ASSERT_NE(report, nullptr);
    // One row more than the count, for the header.
    EXPECT_EQ(report->sgSubsts->RowCount(), c.n + 1) << c.n;
    EXPECT_EQ(report->sgSubsts->ColWidth(0), c.numberWidth) << c.n;
    EXPECT_EQ(report->sgSubsts->height(), c.height) << c.n;
    EXPECT_TRUE(report->sgSubsts->isEnabled());
    // A short first line: column 1 takes the rest of the grid.
    EXPECT_EQ(report->sgSubsts->ColWidth(1), report->width() - c.numberWidth) << c.n;
  }
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReportWindowTest, NumbersTheLinesUnderItsHeader) {
  TfmReport* report = Open(Substitutions(12));
  ASSERT_NE(report, nullptr);
  const StringGrid& grid = *report->sgSubsts;
  EXPECT_EQ(grid.Cell(0, 0), "No.");
  EXPECT_EQ(grid.Cell(1, 0), " 12 Substitutions:");
  EXPECT_EQ(grid.Cell(0, 1), "1");
  EXPECT_EQ(grid.Cell(1, 1), "substitution 1");
  EXPECT_EQ(grid.Cell(0, 12), "12");
  EXPECT_EQ(grid.Cell(1, 12), "substitution 12");
  EXPECT_EQ(report->Tag(), kReportWindowTag);
  // The caption may begin with any folder, and the hour may have one or two digits, while minutes
  // and seconds have two.
  const QRegularExpression caption("^.*r\\.rep   Opened at: \\d{1,2}:\\d\\d:\\d\\d$");
  EXPECT_TRUE(caption.match(report->windowTitle()).hasMatch()) << report->windowTitle().toStdString();
}

TEST_F(ReportWindowTest, ShowsEmptyLinesAsBlanksAndMissingLinesAsNothing) {
  TfmReport* report = Open("4\n  12 ignored\nfirst\n\nthird");
  ASSERT_NE(report, nullptr);
  const StringGrid& grid = *report->sgSubsts;
  EXPECT_EQ(grid.Cell(1, 0), " 4 Substitutions:");
  EXPECT_EQ(grid.Cell(1, 1), "  12 ignored");
  EXPECT_EQ(grid.Cell(1, 2), "first");
  // An empty line of the file is shown as one blank, which sets it apart from a line the file does
  // not have; that cell stays empty, as the next report shows.
  EXPECT_EQ(grid.Cell(1, 3), " ");
  EXPECT_EQ(grid.Cell(1, 4), "third");
  EXPECT_EQ(grid.Cell(0, 4), "4");

  // The count promises three lines and the file has one: the rows and their numbers still follow
  // the count.
  report = Open("3\nonly\n");
  EXPECT_EQ(report->sgSubsts->Cell(1, 2), "");
  EXPECT_EQ(report->sgSubsts->Cell(0, 3), "3");
}

TEST_F(ReportWindowTest, WidensColumnOneForALongFirstLine) {
  const std::string longLine(100, 's');
  TfmReport* report = Open("2\n" + longLine + "\nshort\n");
  ASSERT_NE(report, nullptr);
  // Guards the next check: in a window of 1000 pixels or more, the width could come from filling
  // the grid rather than from the 100 characters of the first line.
  EXPECT_GT(1000, report->width());
  EXPECT_EQ(report->sgSubsts->ColWidth(1), 1000);
}

TEST_F(ReportWindowTest, ShowsACountOfZeroWithOneUnnumberedRow) {
  TfmReport* report = Open("0\r\n\r\n[Data]\r\n");
  ASSERT_NE(report, nullptr);
  // The header and one row, the same as for a count of 1. That row takes the blank line after the
  // count and gets no number.
  EXPECT_EQ(report->sgSubsts->RowCount(), 2);
  EXPECT_EQ(report->sgSubsts->Cell(1, 0), " 0 Substitutions:");
  EXPECT_EQ(report->sgSubsts->Cell(0, 1), "");
  EXPECT_EQ(report->sgSubsts->Cell(1, 1), " ");
  EXPECT_EQ(report->sgSubsts->ColWidth(0), 13);
}

TEST_F(ReportWindowTest, DisablesTheGridAboveOneHundredThousand) {
  TfmReport* report = Open(Substitutions(100001));
  ASSERT_NE(report, nullptr);
  const StringGrid& grid = *report->sgSubsts;
  EXPECT_FALSE(grid.isEnabled());
  // The rows are still made for the whole count, but they stay unfilled, without text or numbers.
  // The number column is 26 pixels wide here, narrower than the 39 used for 101 filled lines.
  EXPECT_EQ(grid.RowCount(), 100002);
  EXPECT_EQ(grid.ColWidth(0), 26);
  EXPECT_EQ(grid.ColWidth(1), report->width() - 26);
  EXPECT_EQ(grid.height(), 240);
  EXPECT_EQ(grid.Cell(1, 0), " 100001 Substitutions:");
  EXPECT_EQ(grid.Cell(0, 1), "");
  EXPECT_EQ(grid.Cell(1, 1), "");
  EXPECT_EQ(grid.Cell(0, 100001), "");
}

TEST_F(ReportWindowTest, ReadsACountBeyondAnyIntegerAsAboveTheLimit) {
  TfmReport* report = Open("1000000000000000000000000000000\nfirst\n");
  ASSERT_NE(report, nullptr);
  EXPECT_FALSE(report->sgSubsts->isEnabled());
  // The header shows the digits as they stand in the file, since the number itself does not fit an
  // integer.
  EXPECT_EQ(report->sgSubsts->Cell(1, 0), " 1000000000000000000000000000000 Substitutions:");
  EXPECT_EQ(report->sgSubsts->ColWidth(0), 26);
  EXPECT_EQ(report->sgSubsts->height(), 240);
}

// A window opens for every report: a file that cannot be read shows the box first, a first
// line without a count none; both fill with the count 0.
TEST_F(ReportWindowTest, OpensAWindowForEveryReport) {
  ASSERT_NE(Open(Substitutions(7)), nullptr);  // a good one first: nothing of it shows later
  struct Case {
    const char* name;
    // A function, so that each file is written when its turn comes. Three cases share the name
    // r.rep, and writing them while the table is built would leave the last content for all three.
    std::function<std::string()> path;
    bool box;
    const char* firstRow;
  } cases[] = {
      {"missing", [&] { return folder.File("missing.rep"); }, true, ""},
      {"a folder", [&] { return folder.File(""); }, true, ""},
      {"no count", [&] { return folder.Write("r.rep", "no count here\nline\nnext\n"); }, false, "line"},
      {"negative", [&] { return folder.Write("r.rep", "-3\nline\n"); }, false, "line"},
      {"empty", [&] { return folder.Write("r.rep", ""); }, false, ""},
  };
  for (const Case& c : cases) {
    messages.messages.clear();
    // Windows of earlier cases stay open, so the check is for one more than before.
    const int before = static_cast<int>(main.ChildWindows().size());
    TfmReport* report = main.OpenReportWindow(c.path());
    ASSERT_NE(report, nullptr) << c.name;
    EXPECT_TRUE(report->isVisible()) << c.name;
    EXPECT_EQ(main.ChildWindows().size(), before + 1) << c.name;
    EXPECT_EQ(report->Tag(), kReportWindowTag) << c.name;
    const std::vector<Message> boxes =
        c.box ? std::vector<Message>{{"error in report", "Error"}} : std::vector<Message>{};
    EXPECT_EQ(messages.messages, boxes) << c.name;
    EXPECT_EQ(report->sgSubsts->Cell(1, 0), " 0 Substitutions:") << c.name;
    EXPECT_EQ(report->sgSubsts->RowCount(), 2) << c.name;
    // Trimmed, because an empty line shows as one blank and a missing line as nothing; this table
    // does not tell them apart.
    EXPECT_EQ(report->sgSubsts->Cell(1, 1).trimmed(), c.firstRow) << c.name;
    EXPECT_EQ(report->sgSubsts->Cell(0, 1), "") << c.name;  // no numbered rows
  }
}

TEST_F(ReportWindowTest, OpensThroughTheMenuWithAReportFilter) {
  const std::string path = folder.Write("menu.rep", Substitutions(3));
  OpenFileRequest asked;
  // Takes the place of the file dialog: it keeps the request for the checks below and answers with
  // the prepared path at once.
  main.chooseFile = [&](const OpenFileRequest& request) {
    asked = request;
    return QString::fromStdString(path);
  };
  NamedAction(main, "miReport")->trigger();
  EXPECT_EQ(asked.filter, "Report File (*.rep);;Any File (*)");
  EXPECT_EQ(asked.initialFolder.toStdString(), main.AppDir());
  EXPECT_EQ(asked.defaultExtension, "rep");
  EXPECT_EQ(asked.requiredExtension, ".rep");
  ASSERT_EQ(main.ChildWindows().size(), 1);
  EXPECT_EQ(main.ChildWindows()[0]->Tag(), kReportWindowTag);

  // Cancelled: nothing opens.
  main.chooseFile = [](const OpenFileRequest&) { return QString(); };
  NamedAction(main, "miReport")->trigger();
  // Still the one window from the first choice.
  EXPECT_EQ(main.ChildWindows().size(), 1);
}

TEST_F(ReportWindowTest, ClosingFreesTheWindow) {
  // QPointer turns null when its object is destroyed, which is how the test sees that the window
  // is gone and not merely hidden.
  QPointer<TfmReport> report = Open(Substitutions(2));
  ASSERT_TRUE(report);
  main.findChild<QMdiArea*>()->subWindowList()[0]->close();
  // No event loop runs here, so deletions put off with deleteLater would stay pending; this call
  // carries them out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(report);
  EXPECT_TRUE(main.ChildWindows().isEmpty());
}

}  // namespace
