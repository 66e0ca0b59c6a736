/*
 * These tests open graph files in library windows of a real main window and check the list, the
 * loaded graph, the tools, the messages and the picture. Files are written to a temporary folder
 * and opened either through the menu, with the file chooser replaced by a function, or directly
 * through the main window. Selecting a list row then loads, examines and draws that graph, and the
 * tests read the result from the window's state, its grid and the pixels shown. Message boxes are
 * recorded instead of answered by hand, so a test can also assert that nothing was said. Rows and
 * graph numbers count from 1, with row 0 as the header, while the grid's model and the vertex
 * arrays count from 0.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "draw/Layout.h"
#include "support/AppTest.h"
#include "support/Named.h"
#include "text/Text.h"
#include "widgets/FileDialog.h"
#include "widgets/Grid.h"
#include "windows/BatchCommands.h"
#include "windows/Library.h"
#include "windows/Main.h"
#include "windows/PictureCommands.h"
#include "windows/PictureView.h"
#include "windows/Report.h"

namespace {

// P3, the star S4 (drawn from its leaf 1), a triangle, and a graph whose lists disagree.
const char* const kLibrary =
    "4\r\n"
    "P3 path on three vertices\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n"
    "*1\r\nS4\r\n4\r\n2 0\r\n1 3 4 0\r\n2 0\r\n2 0\r\n"
    "*2\r\nC3\r\n3\r\n2 3 0\r\n1 3 0\r\n1 2 0\r\n"
    "*3\r\nBAD\r\n2\r\n2 0\r\n0\r\n";

// The member order matters: the recorder and the folder are declared before the main window, so
// they exist before it and are destroyed after it. The batch commands come after the window
// because they are built from it.
class LibraryWindowTest : public testing::Test {
 protected:
  // The fixed size gives the geometry tests known room, and showing the window gives its panes
  // real sizes and visible scroll bars.
  LibraryWindowTest() {
    main.resize(1000, 800);
    main.show();
  }

  // Opens path through File > Open > Library, the dialog answering with path.
  TfmLibrary* OpenFromMenu(const std::string& path) {
    // The replaced chooser keeps a copy of the request, so a test can check the filter, folder and
    // extensions after the menu action has returned.
    main.chooseFile = [&](const OpenFileRequest& request) {
      asked = request;
      return QString::fromStdString(path);
    };
    // The count is taken before the action because the last child alone proves nothing: when the
    // file opens no window, it would be a window opened earlier.
    const qsizetype before = main.ChildWindows().size();
    NamedAction(main, "miLibrary")->trigger();
    const QList<MdiChild*> children = main.ChildWindows();
    return children.size() > before ? dynamic_cast<TfmLibrary*>(children.back()) : nullptr;
  }

  // This and ToolsDisabled each require all three entries to agree, so neither is the negation of
  // the other: with only one entry enabled, both return false.
  bool ToolsEnabled() const {
    return NamedMenu(main, "miRunSearch")->menuAction()->isEnabled() &&
           NamedAction(main, "miRunBatch")->isEnabled() && NamedAction(main, "miDraw")->isEnabled();
  }
  bool ToolsDisabled() const {
    return !NamedMenu(main, "miRunSearch")->menuAction()->isEnabled() &&
           !NamedAction(main, "miRunBatch")->isEnabled() && !NamedAction(main, "miDraw")->isEnabled();
  }

  // The form sits inside an MDI sub-window, and it is that parent which has to be closed. A test
  // does not return to the event loop between steps, so deletions posted by the close are carried
  // out here, before the child lists are checked.
  void Close(QWidget* form) {
    form->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  MessageRecorder messages;
  TempDir folder;
  TfmMain main;
  BatchCommands* batchCommands = new BatchCommands(main);
  // The request most recently passed to the replaced chooser; it stays empty when a test opens its
  // library directly.
  OpenFileRequest asked;
};

TEST_F(LibraryWindowTest, ListsTheGraphsAndShowsTheFirst) {
  // The path is kept because the window title and the file name must both repeat it unchanged.
  const std::string path = folder.Write("lib.drg", kLibrary);
  TfmLibrary* library = OpenFromMenu(path);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(asked.filter, "Graph Library (*.drg);;Any File (*)");
  EXPECT_EQ(asked.initialFolder.toStdString(), main.AppDir() + "data");
  EXPECT_EQ(asked.defaultExtension, "drg");
  EXPECT_EQ(asked.requiredExtension, ".drg");

  EXPECT_EQ(library->windowTitle().toStdString(), path);
  EXPECT_EQ(library->FileName(), path);
  EXPECT_EQ(library->Tag(), kLibraryWindowTag);
  const StringGrid& grid = *Named<StringGrid>(*library, "sgList");
  // Four graphs and the header row make five rows.
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.Cell(0, 0), "Graphs");
  EXPECT_EQ(grid.Cell(1, 0), "Sizes");
  // The grid puts a space before each name, while the graph's own name, checked further down, has
  // none.
  EXPECT_EQ(grid.Cell(0, 1), " P3");
  EXPECT_EQ(grid.Cell(1, 1), "3");
  EXPECT_EQ(grid.Cell(0, 2), " S4");
  EXPECT_EQ(grid.Cell(1, 2), "4");
  EXPECT_EQ(grid.ColWidth(0), 150);
  EXPECT_EQ(grid.ColWidth(1), 150);
  // The current index is a model row, which leaves out the header: model row 0 is cell row 1 and
  // graph 1.
  EXPECT_EQ(grid.currentIndex().row(), 0);

  ASSERT_NE(library->CurrentGraph(), nullptr);
  EXPECT_EQ(library->CurrentGraph()->name, "P3");
  EXPECT_EQ(library->Index().selected, 1);
  EXPECT_EQ(library->State(), LibraryState::Drawn);
  EXPECT_EQ(library->CurrentGraph()->isTree, 1);
  EXPECT_EQ(library->CurrentGraph()->shape, Shape::Chain);
  // Opening through the menu also enables the tools, with no call to UpdateTools by the test.
  EXPECT_TRUE(ToolsEnabled());
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(main.LibraryWindows(), QList<TfmLibrary*>{library});
}

TEST_F(LibraryWindowTest, SelectingARowLoadsItsGraph) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  // This goes through the grid's own selection signal rather than calling the window's handler.
  // Model row 1 is the second graph, so the selected number becomes 2.
  Named<StringGrid>(*library, "sgList")
      ->setCurrentIndex(Named<StringGrid>(*library, "sgList")->Model().index(1, 0));
  EXPECT_EQ(library->CurrentGraph()->name, "S4");
  EXPECT_EQ(library->Index().selected, 2);
  EXPECT_EQ(library->CurrentGraph()->shape, Shape::Star);
  // The root stays at vertex 1, a leaf, although the centre of this star is vertex 2: being
  // recognised as a star does not move the root.
  EXPECT_EQ(library->CurrentGraph()->root, 1);

  // A cycle is drawn on a circle, never rooted or classified.
  Named<StringGrid>(*library, "sgList")
      ->setCurrentIndex(Named<StringGrid>(*library, "sgList")->Model().index(2, 0));
  // The reference is taken after the selection, so it describes the newly loaded graph.
  const TreeTag& cycle = *library->CurrentGraph();
  EXPECT_EQ(cycle.name, "C3");
  EXPECT_EQ(library->State(), LibraryState::Drawn);
  EXPECT_EQ(cycle.isTree, 0);
  EXPECT_EQ(cycle.root, 0);
  EXPECT_EQ(cycle.shape, Shape::None);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(LibraryWindowTest, RefusesAnAsymmetricGraphWithAWarning) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  // The arguments are column and row, the row counting the header, so 4 is the last graph. Its
  // vertex 1 lists 2, but the list of vertex 2 is empty.
  library->sgListSelectCell(1, 4);
  // The text is compared letter for letter, its spelling included.
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"Warning!", "Assymmetric data in the graph stream."}}));
  EXPECT_EQ(library->State(), LibraryState::Asymmetric);
  // A refused graph is still loaded and becomes the current one; it is the picture that does not
  // follow.
  EXPECT_EQ(library->CurrentGraph()->name, "BAD");
  // Another selection recovers.
  library->sgListSelectCell(1, 1);
  EXPECT_EQ(library->State(), LibraryState::Drawn);
  // Rows outside the list are ignored.
  library->sgListSelectCell(1, 5);
  // Row 0 is the header and row 5 lies one past the four graphs. The selection must stay at 1,
  // where the call before them left it.
  library->sgListSelectCell(1, 0);
  EXPECT_EQ(library->Index().selected, 1);
}

TEST_F(LibraryWindowTest, SplitterSetsTheColumnWidths) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->width(), 300);
  // A width of 240 is shared as 160 for the names and 80 for the sizes, two thirds and one third,
  // whereas the starting width of 300 is split evenly into 150 and 150.
  library->spSplitMoved(240);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->width(), 240);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->ColWidth(1), 80);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->ColWidth(0), 160);
  // Resizing the window keeps the widths.
  library->parentWidget()->resize(800, 500);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->width(), 240);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->ColWidth(0), 160);
}

TEST_F(LibraryWindowTest, OpensNothingForAMissingOrEmptyFileButEnablesTheTools) {
  // Choosing a file is enough to enable the tools, even when it cannot be opened and no window
  // appears.
  EXPECT_EQ(OpenFromMenu(folder.File("missing.drg")), nullptr);
  EXPECT_TRUE(main.ChildWindows().isEmpty());
  EXPECT_TRUE(ToolsEnabled());
  // This puts the tools back to disabled, so that the next check cannot pass on what the missing
  // file left behind.
  main.UpdateTools(ToolsEvent::LastLibraryClosed);

  EXPECT_EQ(OpenFromMenu(folder.Write("empty.drg", "0\r\n")), nullptr);
  EXPECT_EQ(OpenFromMenu(folder.Write("junk.drg", "not a library")), nullptr);
  EXPECT_TRUE(main.ChildWindows().isEmpty());
  EXPECT_TRUE(ToolsEnabled());
  // Files that cannot be used are passed over in silence; Graph Info is where the user can learn
  // about them.
  EXPECT_TRUE(messages.messages.empty());

  // Cancelled: nothing changes.
  main.UpdateTools(ToolsEvent::LastLibraryClosed);
  // An empty answer means the dialog was cancelled. The tools were disabled just before, so
  // finding them still disabled shows that cancelling did not reach the update.
  main.chooseFile = [](const OpenFileRequest&) { return QString(); };
  NamedAction(main, "miLibrary")->trigger();
  EXPECT_TRUE(ToolsDisabled());
}

TEST_F(LibraryWindowTest, ClosingTheLastChildDisablesTheTools) {
  TfmLibrary* first = OpenFromMenu(folder.Write("a.drg", kLibrary));
  TfmLibrary* second = OpenFromMenu(folder.Write("b.drg", kLibrary));
  ASSERT_TRUE(first && second);
  // The library windows are listed in the order in which they were opened.
  EXPECT_EQ(main.LibraryWindows(), (QList<TfmLibrary*>{first, second}));
  Close(first);
  // One library is still open, so closing the first must not touch the tools.
  EXPECT_TRUE(ToolsEnabled());
  Close(second);
  EXPECT_TRUE(ToolsDisabled());
  EXPECT_TRUE(main.ChildWindows().isEmpty());

  // With a report window open, the last library's close leaves them enabled.
  TfmLibrary* library = OpenFromMenu(folder.Write("c.drg", kLibrary));
  // The report is opened before the library closes, so the library is the last of its kind but not
  // the last child. It is the last child's close that disables the tools.
  ASSERT_NE(main.OpenReportWindow(folder.Write("r.rep", "1\nx\n")), nullptr);
  Close(library);
  EXPECT_TRUE(ToolsEnabled());
  EXPECT_TRUE(main.LibraryWindows().isEmpty());
  EXPECT_EQ(main.ChildWindows().size(), 1);
}

// Twenty thousand graphs of one vertex each check that the grid gives the right row count and the
// right text at the far end of a long list.
TEST_F(LibraryWindowTest, ListsALargeLibraryWithoutARowOfItsOwn) {
  std::string text = "20000\n";
  // Each graph is a name, the vertex count 1 and an empty neighbour list, and a separator line
  // precedes every graph but the first. These lines end in a bare newline, which the reader
  // accepts as well as the CRLF used in kLibrary.
  for (int k = 1; k <= 20000; ++k)
    text += (k > 1 ? "*1\n" : "") + std::string("T") + std::to_string(k) + "\n1\n0\n";
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("big.drg", text));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->RowCount(), 20001);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->Cell(0, 20000), " T20000");
  EXPECT_EQ(library->CurrentGraph()->shape, Shape::Point);
}

// The list has a vertical scroll bar only: a click in the Sizes column, Ctrl+End, the arrow
// keys or a sideways wheel must not shift the columns under the header.
TEST_F(LibraryWindowTest, TheListNeverScrollsSideways) {
  // Two hundred rows are more than the pane can show, which brings up the vertical scroll bar.
  // That bar narrows the space for the columns, the condition in which sideways scrolling could
  // begin.
  std::string text = "200\n";
  for (int k = 1; k <= 200; ++k)
    text += (k > 1 ? "*1\n" : "") + std::string("T") + std::to_string(k) + "\n1\n0\n";
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("tall.drg", text));
  ASSERT_NE(library, nullptr);
  StringGrid* list = Named<StringGrid>(*library, "sgList");
  // The pending layout events must run first, or the scroll bar would not yet be visible and the
  // cell rectangles below could be out of date.
  QApplication::processEvents();
  ASSERT_TRUE(list->verticalScrollBar()->isVisible());
  list->setFocus();
  // The scroll bar, the cells and the header are checked separately, because the header keeps an
  // offset of its own and could drift away from the columns.
  const auto inPlace = [list] {
    return list->horizontalScrollBar()->value() == 0 && list->columnViewportPosition(0) == 0 &&
           list->horizontalHeader()->offset() == 0;
  };
  const QRect sizes = list->visualRect(list->Model().index(3, 1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, sizes.center());
  EXPECT_TRUE(inPlace()) << "click";
  // The click fell on model row 3, which is graph 4, so the selection followed it while the
  // columns stayed put.
  EXPECT_EQ(library->Index().selected, 4);
  // Ctrl+End goes to the last cell of the last row, which changes the selection and also moves the
  // current cell to the right-hand column.
  QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(inPlace()) << "Ctrl+End";
  EXPECT_EQ(library->Index().selected, 200);
  QTest::keyClick(list, Qt::Key_Right);
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_TRUE(inPlace()) << "keys";
  const QPointF at = list->viewport()->rect().center();
  // The angle delta is one notch sideways and none vertically, so any movement it causes is
  // horizontal.
  QWheelEvent sideways(at, list->viewport()->mapToGlobal(at), {}, {-120, 0}, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
  QApplication::sendEvent(list->viewport(), &sideways);
  EXPECT_TRUE(inPlace()) << "wheel";
}

// Graph Info states what the window leaves silent: why a picture shows less, or nothing.
TEST_F(LibraryWindowTest, GraphInfoSaysWhatTheLibraryAndTheSelectedGraphAre) {
  // D5: two components, {1, 2} and {3, 4, 5}; E0: no vertices; F4: a forest of two edges.
  const std::string more =
      folder.Write("more.drg",
                   "3\r\nD5\r\n5\r\n2 0\r\n1 0\r\n4 0\r\n3 5 0\r\n4 0\r\n*1\r\nE0\r\n0\r\n*1\r\n"
                   "F4\r\n4\r\n2 0\r\n1 0\r\n4 0\r\n3 0\r\n");
  // The facts are fragments that must each occur in the message, not its full text, so a case
  // names only what it is about.
  struct Case {
    // A pointer rather than a copy: its address is the key under which the file's window is found
    // again.
    const std::string* path;
    int row;
    std::vector<std::string> facts;
  };
  const std::string path = folder.Write("lib.drg", kLibrary);
  // The order of the cases matters. BAD is refused, and its text says that the picture still shows
  // C3, which is true only because row 3 was selected in the same window just before.
  const Case cases[] = {
      {&path,
       1,
       {"Graphs: 4", "Graph 1: P3", "Vertices: 3", "Lists: symmetric", "Edges: 2", "Components: 1",
        "Tree: yes, a chain", "Picture: the tree rooted at vertex 1, in layers, all 3 vertices.",
        "Tools > Draw: an animation of all 3 vertices."}},
      {&path, 2, {"Tree: yes, a star", "Picture: the star as a wheel about its centre, all 4 vertices."}},
      {&path, 3, {"Edges: 3", "Tree: no", "Picture: on a circle, drawn from vertex 1: all 3 vertices."}},
      {&path,
       4,
       {"Graph 4: BAD", "Vertices: 2", "Lists: not symmetric: vertex 1 lists 2, which does not list 1",
        "not examined", "Picture: not drawn; the picture still shows C3.", "Tools > Draw: an empty view."}},
      {&more,
       1,
       {"Graphs: 3", "Components: 2", "Tree: no",
        "drawn from vertex 1: 2 of the 5 vertices, the component of vertex 1",
        "an animation of all 5 vertices, of which the 2 reachable from vertex 1 are drawn."}},
      {&more,
       2,
       {"Vertices: 0", "Picture: empty: the graph has no vertex to draw.", "Tools > Draw: an empty view."}},
      {&more, 3, {"Edges: 2", "Components: 2", "Tree: no", "2 of the 4 vertices"}},
  };
  std::map<const std::string*, TfmLibrary*> windows;
  for (const Case& c : cases) {
    // The reference is to the map's own slot, null on first use. Filling it opens each file once,
    // and later cases reuse that window with the picture it already shows.
    TfmLibrary*& library = windows[c.path];
    if (!library) library = main.OpenLibraryWindow(*c.path);
    ASSERT_NE(library, nullptr);
    library->sgListSelectCell(1, c.row);
    // Selecting a row can itself raise a message, as for the asymmetric graph or the one without
    // vertices. Clearing here leaves only what Graph Info says to be counted.
    messages.messages.clear();
    Named<QAction>(*library, "miGraphInfo")->trigger();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Graph Info");
    const std::string& text = messages.messages[0].text;
    EXPECT_NE(text.find("Library: " + *c.path), std::string::npos) << text;
    for (const std::string& fact : c.facts)
      EXPECT_NE(text.find(fact), std::string::npos) << fact << "\n" << text;
  }
  // The picture must carry the very same action object as the window, not a second one with the
  // same text.
  EXPECT_TRUE(Named<PictureView>(*windows[&path], "imView")
                  ->actions()
                  .contains(Named<QAction>(*windows[&path], "miGraphInfo")));

  // Extras > Graph Info speaks of the current library window.
  messages.messages.clear();
  // The window of the second file was opened last, so it is the current one, and the main window's
  // entry must give exactly that window's text.
  NamedAction(main, "miGraphInfo")->trigger();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, windows[&more]->GraphInfo());
}

// A library that opens no window is named when no library window is there to ask.
TEST_F(LibraryWindowTest, GraphInfoNamesTheLibraryThatOpenedNoWindow) {
  const std::string empty = folder.Write("empty.drg", "0\r\n");
  EXPECT_EQ(OpenFromMenu(empty), nullptr);
  NamedAction(main, "miGraphInfo")->trigger();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Graph Info");
  // The message names the file by its full path, although no window was created to hold it: the
  // main window remembers the attempt.
  EXPECT_EQ(messages.messages[0].text, "No library window is active.\n\n" + empty +
                                           " opened no window: it holds no graphs, or it cannot be read.");
}

// Each new library window opens inside the frame's visible area, down and right of the last
// by a step, and back at the top left corner where the next step would leave the area.
TEST_F(LibraryWindowTest, NewLibraryWindowsCascadeInsideTheVisibleArea) {
  const std::string path = folder.Write("lib.drg", kLibrary);
  auto* area = main.findChild<QMdiArea*>();
  // The frame must be laid out before its viewport is measured, because every placement below is
  // compared with that rectangle.
  QApplication::processEvents();
  const QRect visible = area->viewport()->rect();
  QPoint last;
  int wraps = 0;
  // Windows of 600 by 400 in a frame of 1000 by 800 can be shifted by less than 400 downwards. The
  // fifteen windows after the first therefore have to wrap at least once if the step is 27 or
  // more, as 15 times 27 is 405.
  for (int k = 0; k < 16; ++k) {
    ASSERT_NE(main.OpenLibraryWindow(path), nullptr);
    // Creation order puts the newest window last, whichever window is active or on top.
    const QRect placed = area->subWindowList(QMdiArea::CreationOrder).back()->geometry();
    EXPECT_EQ(placed.size(), QSize(600, 400));
    EXPECT_TRUE(visible.contains(placed)) << k << ": " << placed.x() << "," << placed.y();
    if (k == 0) {
      EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
    } else if (placed.topLeft() == QPoint(0, 0)) {
      ++wraps;
    } else {
      // The step is measured from the window just before, and a return to the corner starts a new
      // series. The exact step is left open: it must be the same in both directions and more than
      // 10 pixels.
      const QPoint step = placed.topLeft() - last;
      EXPECT_EQ(step.x(), step.y()) << k;
      EXPECT_GT(step.x(), 10) << k;
    }
    last = placed.topLeft();
  }
  EXPECT_GE(wraps, 1);
  // A report keeps its place in the middle of the frame.
  TfmReport* report = main.OpenReportWindow(folder.Write("r.rep", "1\nx\n"));
  ASSERT_NE(report, nullptr);
  const QRect middle = area->subWindowList(QMdiArea::CreationOrder).back()->geometry();
  // One pixel of difference is allowed because the centre of a rectangle is rounded to whole
  // pixels.
  EXPECT_LE(std::abs(middle.center().x() - visible.center().x()), 1);
}

// The alpha byte is FF because an opaque pixel is read back with full alpha.
constexpr QRgb kYellow = 0xFFFFFF00;

// The colour the library window shows at the centre of vertex v's mark.
QRgb MarkColour(TfmLibrary& library, int v) {
  // Vertices are numbered from 1 but stored from 0. Their coordinates belong to the whole picture,
  // so the corner of the shown area is subtracted to find the pixel on screen. This holds at 100%
  // zoom and for a vertex inside the shown area.
  const VertexTag& vertex = library.CurrentGraph()->vertices[v - 1];
  const PixelRect area = Named<PictureView>(library, "imView")->ShownArea();
  return Named<PictureView>(library, "imView")
      ->ShownPicture()
      .pixel(vertex.x - area.left, vertex.y - area.top);
}

// The whole picture, for one small enough to be shown whole.
QImage WholePicture(TfmLibrary& library) {
  // The shown image can be larger than the drawing, so it is cut to the drawing's size. The view
  // must be unscrolled and at 100%, or the cut would start at the wrong place.
  return Named<PictureView>(library, "imView")
      ->ShownPicture()
      .copy(0, 0, Named<PictureView>(library, "imView")->Width(),
            Named<PictureView>(library, "imView")->Height());
}

TEST_F(LibraryWindowTest, DrawsTheSelectedGraphAtOnce) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  // The path 1-2-3 rooted at 1: three levels, one vertex wide.
  EXPECT_EQ(Named<PictureView>(*library, "imView")->Width(), 90);
  EXPECT_EQ(Named<PictureView>(*library, "imView")->Height(), 100);
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(MarkColour(*library, v), kYellow) << v;

  // A cycle is drawn on its circle, the image as large as the circle.
  library->sgListSelectCell(1, 3);
  // The expected size comes from the layout's own function, so the test checks that the view
  // agrees with the layout and does not fix its numbers.
  const PictureExtent ring = RingExtent(3);
  EXPECT_EQ(Named<PictureView>(*library, "imView")->Width(), ring.width);
  EXPECT_EQ(Named<PictureView>(*library, "imView")->Height(), ring.height);
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(MarkColour(*library, v), kYellow) << v;
}

TEST_F(LibraryWindowTest, KeepsThePictureOfTheLastGraphForARefusedOne) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  library->sgListSelectCell(1, 2);
  // The star is saved before the refusal, to be compared pixel for pixel with what the window
  // shows afterwards.
  const QImage star = WholePicture(*library);
  library->sgListSelectCell(1, 4);
  ASSERT_EQ(library->State(), LibraryState::Asymmetric);
  EXPECT_EQ(WholePicture(*library), star);
  // Resizing draws nothing new; scrolling repaints the same picture.
  library->parentWidget()->resize(700, 450);
  // Scrolling away and back forces a repaint, and ending at 0 is needed because WholePicture reads
  // from the top left corner. The graph loaded by now is BAD, so a repaint made from the current
  // graph would show up here.
  Named<PictureView>(*library, "imView")->SetVerticalScrollPosition(5);
  Named<PictureView>(*library, "imView")->SetVerticalScrollPosition(0);
  EXPECT_EQ(WholePicture(*library), star);
  EXPECT_EQ(library->CurrentGraph()->name, "BAD");
}

TEST_F(LibraryWindowTest, DrawsALonePointAtItsPlace) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("one.drg", "1\nP1\n1\n0\n"));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->RowCount(), 2);
  EXPECT_EQ(library->CurrentGraph()->shape, Shape::Point);
  EXPECT_EQ(Named<PictureView>(*library, "imView")->Width(), 90);
  EXPECT_EQ(Named<PictureView>(*library, "imView")->Height(), 60);
  // The picture is not scrolled, so picture coordinates can be used directly as pixels.
  EXPECT_EQ(Named<PictureView>(*library, "imView")->ShownPicture().pixel(30, 20), kYellow);
}

TEST_F(LibraryWindowTest, DrawsAGraphWithoutVerticesAsAnEmptyCircle) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("empty-graph.drg", "1\r\nE\r\n0\r\n"));
  ASSERT_NE(library, nullptr);
  // The tree test's own box; the graph is no tree and is drawn on a circle.
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"Error in data", "Attention"}}));
  EXPECT_EQ(library->State(), LibraryState::Drawn);
  EXPECT_EQ(library->CurrentGraph()->isTree, 0);
  EXPECT_EQ(Named<PictureView>(*library, "imView")->Width(), RingExtent(0).width);
  EXPECT_FALSE(Named<PictureView>(*library, "imView")->ShownPicture().isNull());
}

TEST_F(LibraryWindowTest, SavesThePictureAsPngOrSvg) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  library->sgListSelectCell(1, 2);
  EXPECT_TRUE(Named<QAction>(*library, "miSavePng")->isEnabled());

  const std::string png = folder.File("star.png");
  // The format tells the replaced chooser which command is asking, so one function serves both.
  library->chooseSaveFile = [&](PictureFormat format) {
    return QString::fromStdString(format == PictureFormat::Png ? png : folder.File("star.svg"));
  };
  Named<QAction>(*library, "miSavePng")->trigger();
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // The saved image has the size of the drawing, not that of the pane it is shown in.
  EXPECT_EQ(image.size(), QSize(Named<PictureView>(*library, "imView")->Width(),
                                Named<PictureView>(*library, "imView")->Height()));
  // Index 1 is vertex 2, the centre of the star. The file starts at the drawing's own corner, so
  // no scroll offset is taken off.
  const VertexTag& centre = library->CurrentGraph()->vertices[1];
  EXPECT_EQ(image.pixel(centre.x, centre.y), kYellow);

  Named<QAction>(*library, "miSaveSvg")->trigger();
  QFile svg(QString::fromStdString(folder.File("star.svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));

  // The folder does not exist, so the file cannot be written: the call returns false and reports
  // it once. A count of 1 also shows that the two earlier saves said nothing.
  EXPECT_FALSE(library->SavePicture(folder.File("no/such/folder/x.png"), PictureFormat::Png));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Save Picture");
}

// The dot is part of the extension and must stand at the end of the path: a file named drg, a
// further suffix and a folder named data.drg are all turned down.
TEST(OpenDialogTest, AcceptsTheExtensionInAnyCase) {
  struct Case {
    const char* path;
    bool accepted;
  } cases[] = {
      {"/data/x.drg", true}, {"/data/X.DRG", true}, {"x.Drg", true},        {"/data/x.txt", false},
      {"/data/drg", false},  {"x.drg.txt", false},  {"/data.drg/x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasExtension(c.path, ".drg"), c.accepted) << c.path;
}

}  // namespace

namespace {

TEST(OpenDialogTest, StaysOpenForAnotherExtension) {
  TempDir folder;
  const std::string text = folder.Write("notes.txt", "x");
  const std::string upper = folder.Write("X.DRG", "1\nA\n1\n0\n");
  bool stayedOpen = false;
  // The dialog blocks inside ChooseFileToOpen, so the steps are queued first and run from the
  // dialog's own event loop once it is open.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(),
              QFileInfo(QString::fromStdString(text)).absolutePath().toStdString());
    dialog->selectFile(QString::fromStdString(text));
    // QFileDialog makes accept protected, while in QDialog it is public. The cast only opens the
    // access: the call is virtual and still runs the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();
    // Visibility is read straight after the refused accept, before the second file is chosen and
    // closes the dialog.
    stayedOpen = dialog->isVisible();
    dialog->selectFile(QString::fromStdString(upper));
    static_cast<QDialog*>(dialog)->accept();
  });
  const QString chosen =
      ChooseFileToOpen(nullptr, {"Graph Library (*.drg);;Any File (*)",
                                 QFileInfo(QString::fromStdString(text)).absolutePath(), "drg", ".drg"});
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(chosen.toStdString(), upper);
}

}  // namespace

// This differs from the base fixture only in the menu entry it triggers, and shares its window,
// message recorder, folder and last request.
class NautyWindowTest : public LibraryWindowTest {
 protected:
  TfmLibrary* OpenNauty(const std::string& path) {
    main.chooseFile = [&](const OpenFileRequest& request) {
      asked = request;
      return QString::fromStdString(path);
    };
    const qsizetype before = main.ChildWindows().size();
    NamedAction(main, "miNauty")->trigger();
    const QList<MdiChild*> children = main.ChildWindows();
    return children.size() > before ? dynamic_cast<TfmLibrary*>(children.back()) : nullptr;
  }
};

TEST_F(NautyWindowTest, OpensGraph6AndSparse6FilesAfterTheClassicEntries) {
  const QList<QAction*> entries = NamedMenu(main, "miOpen")->actions();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0], NamedAction(main, "miLibrary"));
  EXPECT_EQ(entries[1], NamedAction(main, "miReport"));
  EXPECT_EQ(entries[2]->text(), "Open nauty File...");

  // P3 and the star S4 (graph6, then sparse6), with a line between them that holds no graph.
  const std::string path = folder.Write("two.g6", "Bg\r\nBgx\r\n:Ccf\r\n");
  TfmLibrary* library = OpenNauty(path);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(asked.filter, "nauty Files (*.g6 *.s6 *.edges);;Any File (*)");
  EXPECT_EQ(library->FileName(), path);
  // The skipped line takes no number: the third line of the file becomes graph 2. Names are made
  // from that number, hence G2.
  ASSERT_EQ(library->Index().count, 2);
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->Cell(0, 2), " G2");
  EXPECT_EQ(Named<StringGrid>(*library, "sgList")->Cell(1, 2), "4");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Skipped Lines");
  // Three vertices have three possible edges, which fit into one six-bit byte, so the line with
  // one byte more is rejected. The report gives the line's number in the file.
  EXPECT_NE(messages.messages[0].text.find("\nline 2: graph6 of 3 vertices needs 1 bytes"), std::string::npos)
      << messages.messages[0].text;
  EXPECT_TRUE(ToolsEnabled());

  // Each graph is drawn exactly as its .drg twin, and the skipped line is not said again.
  TfmLibrary* twin = main.OpenLibraryWindow(folder.Write(
      "two.drg", "2\r\nG1\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n*1\r\nG2\r\n4\r\n2 3 4 0\r\n1 0\r\n1 0\r\n1 0\r\n"));
  ASSERT_NE(twin, nullptr);
  // Equal neighbour lists show that the formats were read alike, and equal pictures show that
  // nothing else about the origin reaches the drawing.
  for (int row : {1, 2}) {
    library->sgListSelectCell(1, row);
    twin->sgListSelectCell(1, row);
    EXPECT_EQ(library->CurrentGraph()->neighbours, twin->CurrentGraph()->neighbours) << row;
    EXPECT_EQ(WholePicture(*library), WholePicture(*twin)) << row;
  }
  // Still the single message from opening: selecting rows does not bring back the report of
  // skipped lines.
  EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(NautyWindowTest, RefusesOtherFilesWithAMessage) {
  // A library in the other format is refused as a whole under this command's caption, unlike the
  // file below, whose lines are skipped one by one.
  EXPECT_EQ(OpenNauty(folder.Write("lib.drg", kLibrary)), nullptr);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Open nauty File");
  // A file of nothing but bad lines says so and opens no window.
  messages.messages.clear();
  EXPECT_EQ(OpenNauty(folder.Write("bad.s6", "no graph here\n")), nullptr);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Skipped Lines");
}

TEST_F(LibraryWindowTest, ExportsThePictureForOtherTools) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  library->sgListSelectCell(1, 2);
  PictureCommands& picture = library->Picture();
  std::string chosen;
  // The function reads the variable by reference at the moment of saving, so the loop sets the
  // target before each command.
  library->chooseSaveFile = [&](PictureFormat) { return QString::fromStdString(chosen); };
  // The width in centimetres is answered here, so the TikZ export opens no dialog.
  picture.chooseTikzWidth = [] { return 5.0; };
  // The three entries look for the same vertex, the star's centre at (60, 50). In the DOT position
  // the y value is negated, because there y grows upwards while in the picture it grows downwards.
  struct Case {
    const char* command;
    const char* file;
    const char* holds;
  } cases[] = {
      {"miExportTikz", "s4.tex", "\\node[vertex] (v2) at (60,50) {};"},
      {"miExportGraphml", "s4.graphml",
       "<node id=\"2\"><data key=\"number\">2</data><data key=\"x\">60</data>"},
      {"miExportDot", "s4.dot", "\"2\" [number=2, x=60, y=50, pos=\"60,-50!\"]"},
  };
  for (const Case& c : cases) {
    chosen = folder.File(c.file);
    NamedAction(*library, c.command)->trigger();
    std::ifstream in(chosen);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.holds), std::string::npos) << c.file << ":\n" << text;
  }
  // The width asked for: 5 cm over the 120 pixels of the star's wheel.
  std::ifstream tikz(folder.File("s4.tex"));
  const std::string text((std::istreambuf_iterator<char>(tikz)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("x=0.0416667cm"), std::string::npos) << text;
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(LibraryWindowTest, CopiesThePictureToTheClipboard) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  QAction* copy = NamedAction(*library, "miCopyPicture");
  EXPECT_EQ(copy->shortcut(), QKeySequence("Ctrl+Shift+C"));
  EXPECT_TRUE(library->actions().contains(copy));  // the key works anywhere in the window
  copy->trigger();
  // Images in different pixel formats do not compare as equal, so the clipboard's copy is first
  // brought to RGB32.
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            WholePicture(*library));
}

TEST_F(LibraryWindowTest, AsksBeforeATikzPictureOfMoreThanTenThousandVertices) {
  std::string text = "1\r\nP10001\r\n10001\r\n2 0\r\n";
  // The inner vertices 2 to 10000 list both neighbours, and the two ends are written outside the
  // loop with one each. The path has 10001 vertices, one above the limit for asking.
  for (int v = 2; v < 10001; ++v) text += std::to_string(v - 1) + " " + std::to_string(v + 1) + " 0\r\n";
  text += "10000 0\r\n";
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("long.drg", text));
  ASSERT_NE(library, nullptr);
  const std::string tikz = folder.File("long.tex");
  // The recorder answers the question with no, so the save must return false and leave no file
  // behind.
  messages.answer = false;
  EXPECT_FALSE(library->SavePicture(tikz, PictureFormat::Tikz));
  ASSERT_EQ(messages.questions.size(), 1u);
  EXPECT_EQ(messages.questions[0].caption, "Export as TikZ");
  EXPECT_FALSE(std::filesystem::exists(tikz));
  messages.answer = true;
  EXPECT_TRUE(library->SavePicture(tikz, PictureFormat::Tikz));
  EXPECT_TRUE(std::filesystem::exists(tikz));
  // The other formats ask nothing.
  EXPECT_TRUE(library->SavePicture(folder.File("long.graphml"), PictureFormat::Graphml));
  // Two TikZ attempts asked twice, and the GraphML export of the same graph added no question.
  EXPECT_EQ(messages.questions.size(), 2u);
}

TEST_F(LibraryWindowTest, ZoomsTheDrawingAndShowsTheExactPixelsAt100Percent) {
  TfmLibrary* library = main.OpenLibraryWindow(folder.Write("lib.drg", kLibrary));
  ASSERT_NE(library, nullptr);
  library->sgListSelectCell(1, 2);
  PictureView& view = *Named<PictureView>(*library, "imView");
  const QImage exact = view.ShownPicture();
  // The vertex is copied, so the coordinates stay those of the unzoomed picture whatever the view
  // does next.
  const VertexTag centre = library->CurrentGraph()->vertices[1];

  view.SetZoom(2, {0, 0});
  EXPECT_EQ(view.Zoom(), 2);
  const QImage zoomed = view.ShownPicture();
  EXPECT_NE(zoomed, exact);
  // Vectors at the scale: the disc's middle is yellow, twice as far from the corner.
  EXPECT_EQ(zoomed.pixel(2 * centre.x + 1, 2 * centre.y + 1), kYellow);
  // At double size the pane shows half as many picture pixels, rounded up so that a partly visible
  // one counts: a pane 701 wide shows 351.
  EXPECT_EQ(view.ShownArea().right - view.ShownArea().left, (view.viewport()->width() + 1) / 2);

  // Back at 100%, by steps or at once: exactly the pixels of the drawing.
  view.SetZoom(1);
  EXPECT_EQ(view.ShownPicture(), exact);
  NamedAction(*library, "miZoomIn")->trigger();
  EXPECT_DOUBLE_EQ(view.Zoom(), 1.25);
  NamedAction(*library, "miZoomOut")->trigger();
  // The comparison is exact on purpose: one step in and one step out must give 1 itself, since
  // only then are the drawing's own pixels shown.
  EXPECT_EQ(view.Zoom(), 1);
  EXPECT_EQ(view.ShownPicture(), exact);

  // Ctrl+wheel zooms about the pointer; the wheel alone scrolls.
  const QPointF at(10, 10);
  // One notch up with Ctrl held equals one zoom step, 1.25. The same event without the modifier
  // follows and must leave the zoom alone.
  QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
  EXPECT_DOUBLE_EQ(view.Zoom(), 1.25);
  QWheelEvent plain(at, view.viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &plain);
  EXPECT_DOUBLE_EQ(view.Zoom(), 1.25);

  // Fit: the whole picture in the pane.
  QAction* fit = NamedAction(*library, "miZoomFit");
  EXPECT_EQ(fit->shortcut(), QKeySequence("Ctrl+0"));
  EXPECT_TRUE(library->actions().contains(fit));
  fit->trigger();
  // The small allowance covers floating-point rounding when the scale makes the picture exactly as
  // wide as the pane.
  EXPECT_LE(view.Width() * view.Zoom(), view.viewport()->width() + 1e-9);
  EXPECT_LE(view.Height() * view.Zoom(), view.viewport()->height() + 1e-9);
  EXPECT_EQ(NamedAction(*library, "miZoomIn")->shortcuts().value(0), QKeySequence("Ctrl+="));
}

TEST_F(LibraryWindowTest, RootsTreesAtTheirCentreOnlyWhenAsked) {
  // The path 1-2-3-4-5 (centre 3) and 1-2-3-4 (centres 2 and 3).
  TfmLibrary* library =
      main.OpenLibraryWindow(folder.Write("paths.drg",
                                          "2\r\nP5\r\n5\r\n2 0\r\n1 3 0\r\n2 4 0\r\n3 5 0\r\n4 "
                                          "0\r\n*1\r\nP4\r\n4\r\n2 0\r\n1 3 0\r\n2 4 0\r\n3 0\r\n"));
  ASSERT_NE(library, nullptr);
  QAction* centre = NamedAction(*library, "miRootAtCentre");
  ASSERT_TRUE(centre->isCheckable());
  EXPECT_FALSE(centre->isChecked());
  EXPECT_EQ(library->CurrentGraph()->root, 1);
  // Checking the entry alone re-roots and redraws the current graph; no new selection is needed.
  centre->setChecked(true);
  EXPECT_EQ(library->CurrentGraph()->root, 3);
  // Index 2 is vertex 3. As the root it moves to the top level, whose marks lie at y 20, the
  // height at which a lone point is drawn.
  const VertexTag& top = library->CurrentGraph()->vertices[2];
  EXPECT_EQ(top.y, 20);
  EXPECT_EQ(MarkColour(*library, 3), kYellow);
  library->sgListSelectCell(1, 2);
  // The setting also applies to graphs selected later. An even path has two centres, here 2 and 3,
  // and the lower number is taken.
  EXPECT_EQ(library->CurrentGraph()->root, 2);
  centre->setChecked(false);
  EXPECT_EQ(library->CurrentGraph()->root, 1);
}
