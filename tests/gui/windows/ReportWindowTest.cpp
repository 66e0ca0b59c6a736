/*
 * Opens report files in the main window and checks what the grid, the message boxes and the
 * drawing make of them. A report starts with a count, followed by that many lines and optionally a
 * [Data] section with two graphs; the tests write such text to a temporary folder and pass its
 * path to OpenReportWindow. ReportWindowTest covers the grid, the opening and the closing.
 * ReportDrawingTest adds helpers that read pixels back from the shown picture, so that marks are
 * judged by their colour. In the drawing tests the selected grid row decides which line is marked.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include "draw/SubstitutionPicture.h"
#include "support/AppTest.h"
#include "support/Named.h"
#include "widgets/Grid.h"
#include "windows/Main.h"
#include "windows/PictureCommands.h"
#include "windows/PictureView.h"
#include "windows/Report.h"

namespace {

std::string Substitutions(int n) {
  // For n = 2 this gives the line "2", then "substitution 1" and "substitution 2". The lines are
  // plain text and not vertex mappings, which is enough for tests of the grid.
  std::string text = std::to_string(n) + "\r\n";
  for (int k = 1; k <= n; ++k) text += "substitution " + std::to_string(k) + "\r\n";
  // A graph is a name, a vertex count, one neighbour list per vertex closed by 0, and a line with
  // "*". In P3 vertex 2 has the neighbours 1 and 3.
  return text + "\r\n[Data]\r\nP3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n";
}

class ReportWindowTest : public testing::Test {
 protected:
  ReportWindowTest() { main.show(); }

  TfmReport* Open(const std::string& content) {
    // The same file name is used for each call, so a second report overwrites the first one on
    // disk.
    return main.OpenReportWindow(folder.Write("r.rep", content));
  }

  MessageRecorder messages;
  TempDir folder;
  // Declared last and so destroyed first, while the folder and the message recorder still exist.
  TfmMain main;
};

TEST_F(ReportWindowTest, SizesTheGridByTheCount) {
  struct Case {
    int n;
    // The widths in the table equal 13 * (1 + log10 n) cut to a whole number: n = 2 gives 16.9 and
    // so 16, n = 101 gives 39.06 and so 39.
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
    EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->RowCount(), c.n + 1) << c.n;
    EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->ColWidth(0), c.numberWidth) << c.n;
    EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->height(), c.height) << c.n;
    EXPECT_TRUE(Named<StringGrid>(*report, "sgSubsts")->isEnabled());
    // A short first line: column 1 takes the rest of the grid's inside, so that nothing
    // scrolls sideways and no scroll bar covers the rows.
    StringGrid& grid = *Named<StringGrid>(*report, "sgSubsts");
    // Lets pending layout and resize events run, so that the widths and scroll bars below are the
    // final ones.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.width(), report->width()) << c.n;
    EXPECT_LE(grid.ColWidth(0) + grid.ColWidth(1), grid.viewport()->width()) << c.n;
    // Together with the check above this allows the two columns to fall short of the viewport by
    // one pixel at most, and never to exceed it.
    EXPECT_GE(grid.ColWidth(0) + grid.ColWidth(1), grid.viewport()->width() - 1) << c.n;
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << c.n;
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible()) << c.n;
    EXPECT_TRUE(grid.Model().index(0, 1).data(Qt::ToolTipRole).isNull()) << c.n;
  }
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReportWindowTest, NumbersTheLinesUnderItsHeader) {
  TfmReport* report = Open(Substitutions(12));
  ASSERT_NE(report, nullptr);
  const StringGrid& grid = *Named<StringGrid>(*report, "sgSubsts");
  // Cell takes the column first and then the row, with the header as row 0. The model used
  // elsewhere in these tests takes the row first and does not count the header.
  EXPECT_EQ(grid.Cell(0, 0), "No.");
  EXPECT_EQ(grid.Cell(1, 0), " 12 Substitutions:");
  EXPECT_EQ(grid.Cell(0, 1), "1");
  EXPECT_EQ(grid.Cell(1, 1), "substitution 1");
  EXPECT_EQ(grid.Cell(0, 12), "12");
  EXPECT_EQ(grid.Cell(1, 12), "substitution 12");
  EXPECT_EQ(report->Tag(), kReportWindowTag);
  // The path before the name varies with the temporary folder, and the hour may have one digit, so
  // the caption is matched by pattern.
  const QRegularExpression caption("^.*r\\.rep   Opened at: \\d{1,2}:\\d\\d:\\d\\d$");
  EXPECT_TRUE(caption.match(report->windowTitle()).hasMatch()) << report->windowTitle().toStdString();
}

TEST_F(ReportWindowTest, ShowsEmptyLinesAsBlanksAndMissingLinesAsNothing) {
  // The second line begins with a number but is still an ordinary line, kept with its leading
  // blanks. The last one has no line break and must be read all the same.
  TfmReport* report = Open("4\n  12 ignored\nfirst\n\nthird");
  ASSERT_NE(report, nullptr);
  const StringGrid& grid = *Named<StringGrid>(*report, "sgSubsts");
  EXPECT_EQ(grid.Cell(1, 0), " 4 Substitutions:");
  EXPECT_EQ(grid.Cell(1, 1), "  12 ignored");
  EXPECT_EQ(grid.Cell(1, 2), "first");
  // An empty line that is in the file becomes one blank, while a line the file does not have stays
  // an empty string, as the second report shows.
  EXPECT_EQ(grid.Cell(1, 3), " ");
  EXPECT_EQ(grid.Cell(1, 4), "third");
  EXPECT_EQ(grid.Cell(0, 4), "4");

  // The count promises three lines and the file has one. Rows 2 and 3 are still made and numbered,
  // and the final line break does not count as an empty line.
  report = Open("3\nonly\n");
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 2), "");
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(0, 3), "3");
}

TEST_F(ReportWindowTest, WidensColumnOneForALongFirstLine) {
  const std::string longLine(100, 's');
  TfmReport* report = Open("2\n" + longLine + "\nshort\n");
  ASSERT_NE(report, nullptr);
  // Makes sure the text is wider than the window; otherwise the 1000 pixels, ten for each of the
  // 100 characters, could come from filling the width.
  EXPECT_GT(1000, report->width());
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->ColWidth(1), 1000);
  // The grid scrolls sideways: a row's whole text shows in its tool tip.
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")
                ->Model()
                .index(0, 1)
                .data(Qt::ToolTipRole)
                .toString()
                .toStdString(),
            longLine);
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Model().index(1, 1).data(Qt::ToolTipRole).toString(),
            "short");
}

TEST_F(ReportWindowTest, ShowsACountOfZeroWithOneUnnumberedRow) {
  TfmReport* report = Open("0\r\n\r\n[Data]\r\n");
  ASSERT_NE(report, nullptr);
  // The grid keeps one row below the header even for a count of 0. It has no number, and its text
  // is a blank because the next line of the file is empty.
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->RowCount(), 2);
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 0), " 0 Substitutions:");
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(0, 1), "");
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 1), " ");
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->ColWidth(0), 13);
}

TEST_F(ReportWindowTest, DisablesTheGridAboveOneHundredThousand) {
  // One above the limit. The rows are still created and the header still names the count, but
  // numbers and texts stay empty and the number column has a fixed width of 26.
  TfmReport* report = Open(Substitutions(100001));
  ASSERT_NE(report, nullptr);
  const StringGrid& grid = *Named<StringGrid>(*report, "sgSubsts");
  EXPECT_FALSE(grid.isEnabled());
  EXPECT_EQ(grid.RowCount(), 100002);
  EXPECT_EQ(grid.ColWidth(0), 26);
  // Measured against the window and not the viewport, unlike in the enabled grid.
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
  EXPECT_FALSE(Named<StringGrid>(*report, "sgSubsts")->isEnabled());
  // The header repeats the digits as they stand in the file, so a number too large for an integer
  // type is not cut or wrapped.
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 0),
            " 1000000000000000000000000000000 Substitutions:");
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->ColWidth(0), 26);
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->height(), 240);
}

// A window opens for every report: a file that cannot be read shows the box first, a first
// line without a count none; both fill with the count 0.
TEST_F(ReportWindowTest, OpensAWindowForEveryReport) {
  // Its seven lines would show up in the checks below if a failed or empty report left old
  // contents in place.
  ASSERT_NE(Open(Substitutions(7)), nullptr);  // a good one first: nothing of it shows later
  struct Case {
    const char* name;
    // A function and not a ready path: three cases write to the same r.rep, so the file must be
    // written just before it is opened.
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
    // Without this the box of one case would still be counted in the next.
    messages.messages.clear();
    const int before = static_cast<int>(main.ChildWindows().size());
    TfmReport* report = main.OpenReportWindow(c.path());
    ASSERT_NE(report, nullptr) << c.name;
    EXPECT_TRUE(report->isVisible()) << c.name;
    EXPECT_EQ(main.ChildWindows().size(), before + 1) << c.name;
    EXPECT_EQ(report->Tag(), kReportWindowTag) << c.name;
    const std::vector<Message> boxes =
        c.box ? std::vector<Message>{{"error in report", "Error"}} : std::vector<Message>{};
    EXPECT_EQ(messages.messages, boxes) << c.name;
    EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 0), " 0 Substitutions:") << c.name;
    EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->RowCount(), 2) << c.name;
    // Trimmed because an empty row may hold either a blank or nothing. "line" as the first row
    // shows that the first line of the file is used up even when it holds no count.
    EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 1).trimmed(), c.firstRow) << c.name;
    EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(0, 1), "") << c.name;  // no numbered rows
  }
}

TEST_F(ReportWindowTest, OpensThroughTheMenuWithAReportFilter) {
  const std::string path = folder.Write("menu.rep", Substitutions(3));
  OpenFileRequest asked;
  // Replaces the file dialog: the request is kept for the checks, and the prepared path is
  // returned as the user's choice.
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
  EXPECT_EQ(main.ChildWindows().size(), 1);
}

TEST_F(ReportWindowTest, ClosingFreesTheWindow) {
  // QPointer turns null when its object is destroyed, so it can be tested after the window is
  // gone, where a plain pointer would dangle.
  QPointer<TfmReport> report = Open(Substitutions(2));
  ASSERT_TRUE(report);
  main.findChild<QMdiArea*>()->subWindowList()[0]->close();
  // The deletion asked for by closing waits for an event loop; it is forced here so that the
  // checks see its result.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(report);
  EXPECT_TRUE(main.ChildWindows().isEmpty());
}

// P3 (the path 1-2-3) into S4 (a star with centre 1, drawn as a wheel: centre (60, 50),
// leaf 2 at (30, 50), 3 at (75, 75), 4 at (75, 25)).
const std::string kPathInStar =
    "3\r\n1->2 2->1 3->3\r\n1->4 2->1 3->2\r\n1->2 2->1 3->9\r\n\r\n[Data]\r\n"
    "P3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\nS4\r\n4\r\n2 3 4 0 \r\n1 0 \r\n1 0 \r\n1 0 \r\n*\r\n";

class ReportDrawingTest : public ReportWindowTest {
 protected:
  // The pixel at (x, y) of a graph's own picture.
  QRgb At(const SubstitutionPicture::Part& part, int32_t x, int32_t y) {
    // The view may show just a part of the whole drawing. A graph's own coordinates are moved by
    // its origin in the drawing, then back by the corner of the shown area: origin 20, y 50 and a
    // top of 10 give pixel row 60. The point must lie inside the shown area.
    const PixelRect area = Named<PictureView>(*report, "imVis")->ShownArea();
    return Named<PictureView>(*report, "imVis")
        ->ShownPicture()
        .pixel(part.origin.x + x - area.left, part.origin.y + y - area.top);
  }
  QRgb AtVertex(const SubstitutionPicture::Part& part, int32_t v) {
    // Vertices are numbered from 1 in reports, but stored from 0.
    const VertexTag& vertex = part.graph.vertices[v - 1];
    return At(part, vertex.x, vertex.y);
  }
  void Select(int row) {
    // The row counts from 1 as in the grid, with the header as row 0; the model leaves the header
    // out, hence the minus one.
    Named<StringGrid>(*report, "sgSubsts")
        ->setCurrentIndex(Named<StringGrid>(*report, "sgSubsts")->Model().index(row - 1, 1));
  }
  bool NoteShown() {
    const QImage picture = Named<PictureView>(*report, "imVis")->ShownPicture();
    // The note stands in the lowest kBand rows of the whole drawing, so its lower edge is also
    // moved by the top of the shown area.
    const int bottom =
        report->Drawing()->Extent().height - Named<PictureView>(*report, "imVis")->ShownArea().top;
    for (int y = bottom - SubstitutionPicture::kBand; y < bottom; ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // One pure black pixel in the band is taken as text, so nothing else drawn there may be
        // black.
        if (picture.pixel(x, y) == qRgb(0, 0, 0)) return true;
      }
    }
    return false;
  }

  const QRgb kYellow = qRgb(255, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);
  // Null until a test opens a report; the helpers above use it without a check.
  TfmReport* report = nullptr;
};

TEST_F(ReportDrawingTest, GivesEachPatternVertexAndItsImageOneColour) {
  report = Open(kPathInStar);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->Drawing(), nullptr);
  const SubstitutionPicture& drawing = *report->Drawing();
  const auto& pattern = drawing.Pattern();
  const auto& host = drawing.Host();
  // The first substitution is marked as the window opens.
  EXPECT_EQ(drawing.Images(), (std::vector<int32_t>{2, 1, 3}));
  // Entry v - 1 is the host vertex that pattern vertex v is mapped to, so 1->2 2->1 3->3 becomes
  // 2, 1, 3.
  const int32_t images[] = {2, 1, 3};
  std::set<QRgb> colours;
  for (int32_t v = 1; v <= 3; ++v) {
    EXPECT_EQ(AtVertex(pattern, v), AtVertex(host, images[v - 1])) << v;
    colours.insert(AtVertex(pattern, v));
  }
  EXPECT_EQ(colours.size(), 3u);
  // Yellow is the colour of an unmarked vertex, so no mark may use it.
  EXPECT_FALSE(colours.count(kYellow));
  EXPECT_EQ(AtVertex(host, 4), kYellow);
  // The image edge 1-2 is three pixels thick, the edge 1-4 one.
  EXPECT_EQ(At(host, 52, 49), kBlue);
  // The edge runs along row 50, so blue in rows 49 and 51 shows the line to be three pixels thick.
  EXPECT_EQ(At(host, 52, 51), kBlue);
  // In row 40 that edge passes through x = 66. This is the pixel right beside it, which a thick
  // line would cover.
  EXPECT_EQ(At(host, 67, 40), kWhite);  // beside the edge 1-4 from (60, 50) to (75, 25)
  EXPECT_FALSE(NoteShown());

  // The arrow key moves to the second substitution and the drawing follows.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(Named<StringGrid>(*report, "sgSubsts"), &down);
  // The reference taken at the start is used again here: moving the selection changes the drawing
  // in place and does not replace it.
  EXPECT_EQ(drawing.Images(), (std::vector<int32_t>{4, 1, 2}));
  EXPECT_EQ(AtVertex(host, 4), AtVertex(pattern, 1));
  EXPECT_EQ(AtVertex(host, 3), kYellow);
  EXPECT_EQ(AtVertex(host, 2), AtVertex(pattern, 3));
  // The edge 1-2 stays marked, now as the image of the pattern edge 2-3, since 2->1 and 3->2.
  EXPECT_EQ(At(host, 52, 49), kBlue);
}

TEST_F(ReportDrawingTest, MarksNothingForALineThatDoesNotFitAndSaysSo) {
  report = Open(kPathInStar);
  ASSERT_NE(report->Drawing(), nullptr);
  Select(3);  // 3->9: the host has four vertices
  // One image out of range discards the whole line: 1->2 and 2->1 would fit on their own but are
  // not marked either.
  EXPECT_TRUE(report->Drawing()->Images().empty());
  EXPECT_NE(report->Drawing()->Note().find("does not match"), std::string::npos);
  for (int32_t v = 1; v <= 4; ++v) EXPECT_EQ(AtVertex(report->Drawing()->Host(), v), kYellow);
  for (int32_t v = 1; v <= 3; ++v) EXPECT_EQ(AtVertex(report->Drawing()->Pattern(), v), kYellow);
  EXPECT_EQ(At(report->Drawing()->Host(), 52, 49), kWhite);
  EXPECT_TRUE(NoteShown());
  // The grid shows the line as it stands.
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 3), "1->2 2->1 3->9");
  Select(1);
  // Going back to a line that fits takes the note away again.
  EXPECT_FALSE(NoteShown());
}

TEST_F(ReportDrawingTest, MarksNothingForLinesOfAnotherForm) {
  // Keeps the [Data] section of the path in the star, from the line break before it, and puts two
  // lines without a mapping in front. The graphs are therefore drawn, with no vertex marked.
  report = Open("2\r\nsubstitution 1\r\nP3 -> S4\r\n" + kPathInStar.substr(kPathInStar.find("\r\n[Data]")));
  ASSERT_NE(report->Drawing(), nullptr);
  EXPECT_TRUE(report->Drawing()->Images().empty());
  for (int32_t v = 1; v <= 4; ++v) EXPECT_EQ(AtVertex(report->Drawing()->Host(), v), kYellow);
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 1), "substitution 1");
}

TEST_F(ReportDrawingTest, LeavesTheAreaBlankWithoutADataSection) {
  // The first text has no [Data] at all; the second breaks off after one graph, without its
  // closing "*" and without a host. Neither gives a drawing, yet the window opens.
  for (const std::string& text : {std::string("2\r\n1->1\r\n1->2\r\n"),
                                  std::string("1\r\n1->1\r\n\r\n[Data]\r\nP3\r\n3\r\n2 0 \r\n")}) {
    report = Open(text);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Drawing(), nullptr);
    const QImage shown = Named<PictureView>(*report, "imVis")->ShownPicture();
    EXPECT_EQ(shown.pixel(0, 0), kWhite);
    // Opposite corners are sampled, as the view still supplies a picture when there is no drawing.
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), kWhite);
  }
}

TEST_F(ReportDrawingTest, ExportsBothGraphsWithTheirMarks) {
  report = Open(kPathInStar);
  ASSERT_NE(report->Drawing(), nullptr);
  const std::string path = folder.File("marked.graphml");
  ASSERT_TRUE(report->Picture().Save(path, PictureFormat::Graphml));
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 1->2 2->1 3->3: pattern vertex 1 and host vertex 2 share a colour; the host edge 1-2 is marked.
  const Color first = SubstitutionPicture::MarkColor(1);
  // Room for "#", six hex digits and the closing zero.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", first.red, first.green, first.blue);
  EXPECT_NE(text.find("<node id=\"p1\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<data key=\"graph\">pattern P3</data><data key=\"colour\">" + std::string(hex)),
            std::string::npos);
  EXPECT_NE(text.find("<data key=\"graph\">host S4</data><data key=\"colour\">" + std::string(hex)),
            std::string::npos);
  // The prefixes p and h keep the vertex numbers of the two graphs apart in one file. The marked
  // edge carries a data element, while the unmarked edge 1-4 below has none.
  EXPECT_NE(text.find("<edge source=\"h1\" target=\"h2\"><data key=\"marked\">true</data>"),
            std::string::npos);
  EXPECT_NE(text.find("<edge source=\"h1\" target=\"h4\"/>"), std::string::npos);

  NamedAction(*report, "miCopyPicture")->trigger();
  // Converted to the format whose pixels compare directly with those read from the view.
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  const PictureExtent extent = report->Drawing()->Extent();
  // The copy holds the whole drawing, whatever part the view shows, so the pixel below is found
  // from the origin alone.
  ASSERT_EQ(copied.size(), QSize(extent.width, extent.height));
  const auto& host = report->Drawing()->Host();
  // Index 1 is host vertex 2, the image of pattern vertex 1 in the first line.
  const VertexTag& image = host.graph.vertices[1];
  EXPECT_EQ(copied.pixel(host.origin.x + image.x, host.origin.y + image.y),
            AtVertex(report->Drawing()->Pattern(), 1));
}

}  // namespace
