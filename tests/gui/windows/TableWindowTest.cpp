// The table, plot and text windows, offscreen: the table against the core's invariants, filter,
// sort, selection in the library window, save (bytes copied), export, duplicates, cancel, the
// plot's points and pictures, the text window and where the commands sit in the menus.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

#include "formats/LibraryFile.h"
#include "formats/LibraryWriter.h"
#include "invariants/Invariants.h"
#include "support/AppTest.h"
#include "support/Named.h"
#include "support/RunProgram.h"
#include "support/RunStaging.h"
#include "widgets/FileDialog.h"
#include "widgets/Grid.h"
#include "windows/Library.h"
#include "windows/Main.h"
#include "windows/PlotWindow.h"
#include "windows/TableCommands.h"
#include "windows/TableWindow.h"
#include "windows/TextWindow.h"

namespace {

// Binary mode keeps carriage returns and line feeds as they are, so two results can be compared
// byte for byte. A file that cannot be opened gives an empty string and no failure here.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// count random trees of 1..30 vertices, then a cycle, an asymmetric graph and a graph without
// vertices, written with the core's writer.
std::string WriteLibrary(const TempDir& folder, const std::string& name, int count) {
  const std::string path = folder.File(name);
  LibraryWriter writer;
  EXPECT_TRUE(writer.Open(path));
  // The seed is fixed and the generator's raw output is taken with a remainder instead of a
  // distribution, whose results may differ between standard libraries. The same count therefore
  // gives the same trees on each run.
  std::mt19937 random(21);
  for (int i = 0; i < count; ++i) {
    const int32_t n = 1 + static_cast<int32_t>(random() % 30);
    // Vertices are numbered from 1, so entry 0 is unused, and the 0 left in parents[1] marks the
    // root.
    std::vector<int32_t> parents(n + 1, 0);
    // The parent of v is drawn from 1 to v - 1, which rules out cycles and keeps the tree
    // connected. For v = 2 the remainder by 1 is 0, so its parent is vertex 1.
    for (int32_t v = 2; v <= n; ++v) parents[v] = 1 + static_cast<int32_t>(random() % (v - 1));
    writer.WriteTree("T" + std::to_string(i + 1), parents.data(), n);
  }
  // The neighbours of vertex v stand in the flat array from offsets[v - 1] up to, but not
  // including, offsets[v]. Vertex 1 has entries 0 and 1, which are 2 and 4; vertex 2 has 1 and 3.
  // Each edge is listed from both of its ends.
  const std::vector<int32_t> cycleOffsets{0, 2, 4, 6, 8}, cycle{2, 4, 1, 3, 2, 4, 1, 3};
  writer.WriteGraph("Cycle", 4, cycleOffsets.data(), cycle.data());
  // Vertex 1 lists vertex 2, but the offsets 1 and 1 leave the list of vertex 2 empty, so the edge
  // is known from one end only.
  const std::vector<int32_t> oneWayOffsets{0, 1, 1}, oneWay{2};
  writer.WriteGraph("OneWay", 2, oneWayOffsets.data(), oneWay.data());
  // A graph of n vertices needs n + 1 offsets, so even no vertices need one. The same array serves
  // as the neighbour list, of which no entry is in use.
  const std::vector<int32_t> none{0};
  writer.WriteGraph("Empty", 0, none.data(), none.data());
  EXPECT_TRUE(writer.Close());
  return path;
}

// Gives each test a main window of its own, a temporary folder for its files and a recorder whose
// entries stand for the messages shown. OpenTable is the usual way in: it opens the library, then
// the table, and returns when the values are computed. Tests about the time before that, such as
// the one that cancels, call commands->OpenTable themselves. Graphs are counted from 0 in Shown()
// and from 1 in the library's selection and in the number column, hence the many + 1 in the
// checks.
class TableWindowTest : public testing::Test {
 protected:
  // main is declared before commands and so is already built when it is passed here; the order of
  // the two members must stay as it is.
  TableWindowTest() : commands(new TableCommands(main)) {
    main.resize(1200, 900);
    main.show();
  }

  // The library's window and its table, computed.
  TableWindow* OpenTable(const std::string& path) {
    library = main.OpenLibraryWindow(path);
    // The fatal ASSERT macros need a function that returns void, so the checks in these helpers
    // are EXPECTs.
    EXPECT_NE(library, nullptr);
    TableWindow* table = commands->OpenTable(library);
    EXPECT_NE(table, nullptr);
    Wait(table);
    return table;
  }

  // Returns at once if the computation is over, because Computed would not come again and the wait
  // would run to its limit of two minutes. Otherwise the spy's wait runs the event loop until the
  // signal arrives.
  static void Wait(TableWindow* table) {
    if (!table->Computing()) return;
    QSignalSpy done(table, &TableWindow::Computed);
    EXPECT_TRUE(done.wait(120000));
  }

  // Gives the values the table should hold for graph k, counted from 1, by reading the file and
  // calling the core without any window. The values follow the order of DefaultColumns(), so the
  // table's number and name columns have no place in them. The index is read anew on each call,
  // which makes long loops over it slow.
  static std::vector<Value> Expected(const std::string& path, int k) {
    LibraryIndex index;
    ReadLibraryIndex(path, index);
    TreeTag g;
    LoadGraph(g, index.entries, index.count, k, path);
    InvariantScratch scratch;
    std::vector<Value> row;
    ComputeInvariants(ViewOf(g), DefaultColumns(), row, scratch);
    return row;
  }

  // Reads what the view displays, so row is a place in the current filter and sort order, not a
  // graph. Columns 0 and 1 are the number and the name; an invariant at position c of the table
  // stands in column 2 + c.
  static QString Cell(TableWindow* table, int row, int column) {
    return table->view->model()->index(row, column).data().toString();
  }

  // Members are destroyed from the last to the first, so main goes before the folder with the
  // files its windows have opened, and before the recorder.
  MessageRecorder messages;
  TempDir folder;
  TfmMain main;
  TableCommands* commands;
  // Stays null until OpenTable, or a test that opens the library on its own, sets it.
  TfmLibrary* library = nullptr;
};

TEST_F(TableWindowTest, ShowsTheInvariantsOfEveryGraph) {
  const std::string path = WriteLibrary(folder, "lib.drg", 300);
  TableWindow* table = OpenTable(path);
  QAbstractItemModel* model = table->view->model();
  // The 300 trees are followed by the cycle, the one-way graph and the graph without vertices.
  ASSERT_EQ(model->rowCount(), 303);
  const std::vector<Column> columns = DefaultColumns();
  ASSERT_EQ(model->columnCount(), 2 + static_cast<int>(columns.size()));
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "number");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "name");
  EXPECT_EQ(model->headerData(2 + 10, Qt::Horizontal).toString(), InfoOf(columns[10]).name);
  // A sample instead of all rows, since each Expected call reads the index again: the first two
  // trees, one from the middle, the last, and the three special graphs at 301 to 303.
  for (int k : {1, 2, 150, 300, 301, 302, 303}) {
    const std::vector<Value> expected = Expected(path, k);
    EXPECT_EQ(Cell(table, k - 1, 0), QString::number(k));
    for (size_t c = 0; c < columns.size(); ++c)
      EXPECT_EQ(Cell(table, k - 1, 2 + static_cast<int>(c)).toStdString(), expected[c].Text())
          << "graph " << k << " " << InfoOf(columns[c]).name;
  }
  EXPECT_EQ(Cell(table, 300, 1), "Cycle");
  EXPECT_EQ(Cell(table, 301, 2), "2");  // asymmetric lists: the order only
  EXPECT_EQ(Cell(table, 301, 3), "");
  EXPECT_LE(table->Table().BytesPerRow(), 100u);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TableWindowTest, FiltersSortsAndRefusesAMistakeWithItsPosition) {
  const std::string path = WriteLibrary(folder, "lib.drg", 500);
  TableWindow* table = OpenTable(path);
  // Find gives the position among the invariants, which fits a row from Expected directly; for a
  // column of the view 2 has to be added.
  const int diameter = table->Table().Find(Column::Diameter);
  ASSERT_TRUE(table->ApplyFilter("diameter <= 4 and leaves >= 3"));
  std::vector<int32_t> expected;
  for (int32_t k = 0; k < 503; ++k) {
    const std::vector<Value> row = Expected(path, k + 1);
    const Value& d = row[static_cast<size_t>(diameter)];
    const Value& leaves = row[static_cast<size_t>(table->Table().Find(Column::Leaves))];
    // A graph without a diameter must fail the comparison, not pass as one with a small diameter,
    // so emptiness is tested before the number is read.
    if (!d.Empty() && d.integer <= 4 && leaves.integer >= 3) expected.push_back(k);
  }
  EXPECT_EQ(table->Shown(), expected);
  EXPECT_EQ(table->view->model()->rowCount(), static_cast<int>(expected.size()));

  const std::vector<int32_t> before = table->Shown();
  EXPECT_FALSE(table->ApplyFilter("diameter <= 4 and leavs >= 3"));
  // Positions count from 1: "diameter <= 4 and " takes 18 characters, so the misspelt word starts
  // at 19. The rows shown before the mistake must stay.
  EXPECT_EQ(table->message->text(), "position 19: unknown column 'leavs'");
  EXPECT_EQ(table->Shown(), before);

  // By the Wiener index, descending, through the view's header; ties in library order.
  ASSERT_TRUE(table->ApplyFilter(""));
  const int wiener = 2 + table->Table().Find(Column::WienerIndex);
  table->view->sortByColumn(wiener, Qt::DescendingOrder);
  const std::vector<int32_t>& sorted = table->Shown();
  ASSERT_EQ(sorted.size(), 503u);
  for (size_t i = 1; i < sorted.size(); ++i) {
    const QString a = Cell(table, static_cast<int>(i - 1), wiener),
                  b = Cell(table, static_cast<int>(i), wiener);
    // An empty cell may follow anything, but a number may not follow an empty cell, which the next
    // check enforces. Comparing neighbours is enough to prove that all the empty cells stand at
    // the end.
    if (b.isEmpty()) continue;
    ASSERT_FALSE(a.isEmpty()) << "an empty cell before a number at " << i;
    // The cells are compared as numbers, because as text "9" would come after "10". Equal values
    // are accepted only if the earlier row has the lower graph index.
    EXPECT_TRUE(a.toLongLong() > b.toLongLong() || (a == b && sorted[i - 1] < sorted[i])) << i;
  }
  // The two graphs that are not trees (and the one without vertices) come last.
  EXPECT_EQ(Cell(table, 502, wiener), "");
}

TEST_F(TableWindowTest, SelectingARowDrawsTheGraphInItsLibraryWindow) {
  const std::string path = WriteLibrary(folder, "lib.drg", 50);
  TableWindow* table = OpenTable(path);
  ASSERT_TRUE(table->ApplyFilter("order >= 20"));
  ASSERT_GE(table->Shown().size(), 2u);
  // The second row is taken so that a selection stuck on the first would be noticed. The filter
  // leaves out the three special graphs, with at most 4 vertices each, so the name expected below
  // can be built from the number.
  const int32_t graph = table->Shown()[1];
  table->view->setCurrentIndex(table->view->model()->index(1, 3));
  EXPECT_EQ(library->Index().selected, graph + 1);
  ASSERT_NE(library->CurrentGraph(), nullptr);
  EXPECT_EQ(library->CurrentGraph()->name, "T" + std::to_string(graph + 1));
  EXPECT_EQ(library->State(), LibraryState::Drawn);

  // Ctrl+G in the table: a graph among the rows, then one filtered out.
  int startedAt = 0;
  // Takes the place of the box that asks for a number: it notes the value the box would start with
  // and answers with the graph of the first row.
  commands->askGraphNumber = [&](QWidget*, int, int current) {
    startedAt = current;
    return std::optional<int>(table->Shown()[0] + 1);
  };
  // The action is looked up by its shortcut, so the test also fails if the table loses Ctrl+G.
  for (QAction* a : table->actions())
    if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_G)) a->trigger();
  EXPECT_EQ(startedAt, graph + 1);  // the box starts at the current row's graph
  EXPECT_EQ(table->view->currentIndex().row(), 0);
  EXPECT_EQ(library->Index().selected, table->Shown()[0] + 1);
  // Looks for the lowest graph index that the filter has dropped. The search ends at index 50 at
  // the latest, since the cycle there has 4 vertices and the filter asks for 20.
  int32_t hidden = 0;
  while (std::find(table->Shown().begin(), table->Shown().end(), hidden) != table->Shown().end()) ++hidden;
  EXPECT_FALSE(table->GoToGraph(hidden + 1));
  EXPECT_EQ(table->message->text(), QString("Graph %1 is not among the rows shown.").arg(hidden + 1));
  EXPECT_EQ(table->view->currentIndex().row(), 0);

  // Ctrl+G in the library window.
  commands->askGraphNumber = [&](QWidget*, int count, int current) {
    // The count is that of the whole library, 50 trees and 3 special graphs, and not that of the
    // filtered rows. Graph 52 is the one-way graph with 2 vertices, so the library window can go
    // to a graph that its table does not show.
    EXPECT_EQ(count, 53);
    EXPECT_EQ(current, table->Shown()[0] + 1);  // the library's graph
    return std::optional<int>(52);
  };
  NamedAction(*library, "miGoTo")->trigger();
  EXPECT_EQ(library->Index().selected, 52);
  EXPECT_EQ(library->CurrentGraph()->name, "OneWay");
}

// The table starts on the library's graph and moves the library only when a row is chosen:
// neither the focus that makes a current cell nor a filter or a sort moves it.
TEST_F(TableWindowTest, OpeningTheTableKeepsTheLibrarysGraph) {
  const std::string path = WriteLibrary(folder, "lib.drg", 40);
  library = main.OpenLibraryWindow(path);
  ASSERT_NE(library, nullptr);
  // Row 16 of the list is graph 17. It lies away from the start, so a jump to the first graph
  // would show in the checks below.
  Named<StringGrid>(*library, "sgList")
      ->setCurrentIndex(Named<StringGrid>(*library, "sgList")->Model().index(16, 1));
  ASSERT_EQ(library->Index().selected, 17);
  // The address is kept, not the name, so loading the same graph again into another object would
  // also be noticed.
  const TreeTag* drawn = library->CurrentGraph();
  main.activateWindow();
  // Keyboard focus takes effect only in an active window; without this wait the setFocus calls
  // below might do nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  TableWindow* table = commands->OpenTable(library);
  ASSERT_NE(table, nullptr);
  // The focus comes before the wait on purpose: the view then has it while the values are still
  // being computed, and the library must stay on its graph through all of that.
  table->view->setFocus();
  Wait(table);
  QApplication::processEvents();
  EXPECT_EQ(library->Index().selected, 17);
  EXPECT_EQ(library->CurrentGraph(), drawn);
  EXPECT_EQ(table->view->currentIndex().row(), 16);
  table->view->sortByColumn(2 + table->Table().Find(Column::Order), Qt::DescendingOrder);
  EXPECT_EQ(library->Index().selected, 17);
  ASSERT_GE(table->view->currentIndex().row(), 0);
  // The current cell moves along with its graph when the rows are sorted: its row may change, but
  // the index found there is still 16, which is graph 17.
  EXPECT_EQ(table->Shown()[static_cast<size_t>(table->view->currentIndex().row())], 16);
  // A filter that drops the graph leaves the library where it is, and so does the focus.
  ASSERT_TRUE(table->ApplyFilter("number_of_components == 2"));
  // The focus has to leave the view first, or setting it again would be no change. A Qt item view
  // that gains the focus without a current cell makes one, and that cell must not count as the
  // user's choice.
  table->filterBox->setFocus();
  table->view->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(library->Index().selected, 17);
  // A row the user picks moves it.
  ASSERT_TRUE(table->ApplyFilter(""));
  QTest::keyClick(table->view, Qt::Key_Down);
  EXPECT_EQ(library->Index().selected,
            table->Shown()[static_cast<size_t>(table->view->currentIndex().row())] + 1);
  // Without this check the comparison above would also hold if the key had moved neither the table
  // nor the library.
  EXPECT_NE(library->Index().selected, 17);
}

// What the README says the table holds per graph is what it holds: measured on graphs named as
// nauty's files are (G1, G2, ...), with the default columns.
TEST_F(TableWindowTest, HoldsWhatTheReadmeSaysPerGraph) {
  const std::string path = folder.File("g.drg");
  LibraryWriter writer;
  ASSERT_TRUE(writer.Open(path));
  // Entry 0 is unused and vertex 1 is the root with children 2 and 5; vertices 3 and 4 hang on 2.
  std::vector<int32_t> parents{0, 0, 1, 2, 2, 1};
  // With 200000 graphs the fixed cost of the table hardly counts in the bytes per graph.
  for (int k = 1; k <= 200000; ++k) writer.WriteTree("G" + std::to_string(k), parents.data(), 5);
  ASSERT_TRUE(writer.Close());
  TableWindow* table = OpenTable(path);
  std::ifstream readme(std::string(QUENLOR_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << readme.rdbuf();
  const std::string said = text.str();
  const std::string marker = "The table window holds about ";
  const size_t at = said.find(marker);
  const double held = table->BytesPerGraph();
  // Printed before the checks, so the measured number is in the output even when the README is out
  // of step and has to be changed.
  std::cout << "the table holds " << held << " bytes per graph (" << table->Table().BytesPerRow()
            << " in the columns)\n";
  ASSERT_NE(at, std::string::npos) << "the README no longer says what the table holds";
  // std::stod reads the number right after the marker and ignores the words behind it. The README
  // must therefore keep the marker's wording, with the number as the next thing in the text. The
  // tolerance is a tenth: a stated 100 accepts 90 to 110.
  const double stated = std::stod(said.substr(at + marker.size()));
  EXPECT_NEAR(held, stated, stated * 0.1);
}

// "Save gallery..." draws the rows shown, in the order shown: the PDF's labels read back with
// pdftotext follow the filter and the sort; SVG writes a file a page.
TEST_F(TableWindowTest, SavesTheShownRowsAsAGallery) {
  const std::string path = WriteLibrary(folder, "lib.drg", 120);
  TableWindow* table = OpenTable(path);
  // This drops the three special graphs, whose names do not follow the pattern T<number> that the
  // search for labels below relies on.
  ASSERT_TRUE(table->ApplyFilter("order >= 8"));
  table->view->sortByColumn(2 + table->Table().Find(Column::WienerIndex), Qt::DescendingOrder);
  const std::vector<int32_t> shown = table->Shown();
  ASSERT_GT(shown.size(), 30u);
  const std::string pdf = folder.File("shown.pdf");
  // Answers in place of the save dialog and checks which file types and which default extension
  // the dialog would have been given.
  table->chooseSaveFile = [&](const QString&, const QString& filter, const QString& extension) {
    EXPECT_TRUE(filter.contains("*.pdf"));
    EXPECT_EQ(extension, "pdf");
    return QString::fromStdString(pdf);
  };
  Named<QPushButton>(*table, "galleryButton")->click();
  const ProgramRun text = RunProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::vector<int32_t> labelled;
  // A label is a number and the name T<number>; the pictures' vertex numbers stand around them.
  std::istringstream words(text.out);
  std::vector<std::string> tokens{std::istream_iterator<std::string>(words), {}};
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    // A vertex number is also all digits, so the token after it decides: "12" followed by "T12" is
    // a label and is stored as index 11, to match Shown().
    if (tokens[i].find_first_not_of("0123456789") == std::string::npos && tokens[i + 1] == "T" + tokens[i])
      labelled.push_back(std::stoi(tokens[i]) - 1);
  }
  EXPECT_EQ(labelled, shown);
  EXPECT_TRUE(messages.messages.empty());

  ASSERT_TRUE(table->SaveGallery(folder.File("shown.svg")));
  EXPECT_TRUE(std::filesystem::exists(folder.File("shown-1.svg")));
  // A PNG is refused with one message, and the PDF and SVG runs before it must have left the
  // recorder empty for the count to be 1.
  EXPECT_FALSE(table->SaveGallery(folder.File("shown.png")));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Save gallery");
}

// Number and name columns fit their widest texts, the invariants theirs among the rows the
// view measures; a long value shows whole in its tool tip.
TEST_F(TableWindowTest, ColumnsFitTheirContents) {
  const std::string path = folder.File("wide.drg");
  LibraryWriter writer;
  ASSERT_TRUE(writer.Open(path));
  const int32_t n = 40;
  // Every vertex gets vertex 1 as its parent, and the next line makes vertex 1 the root. The 39
  // leaves can be permuted freely, which gives the 39! automorphisms.
  std::vector<int32_t> star(n + 1, 1);
  star[1] = 0;
  writer.WriteTree("Star", star.data(), n);  // 39! automorphisms: 47 digits
  const std::string longName(39, 'W');
  std::vector<int32_t> path3{0, 0, 1, 2};
  // Counting starts at 2 because the star is graph 1. The one long name sits at graph 1400, row
  // 1399, far below the rows visible at first, so a width taken from those rows alone would be too
  // small.
  for (int k = 2; k <= 1500; ++k)
    writer.WriteTree(k == 1400 ? longName : "P" + std::to_string(k), path3.data(), 3);
  ASSERT_TRUE(writer.Close());
  TableWindow* table = OpenTable(path);
  const QFontMetrics metrics(table->view->font());
  EXPECT_GE(table->view->columnWidth(0), metrics.horizontalAdvance("1500"));
  EXPECT_GE(table->view->columnWidth(1), metrics.horizontalAdvance(QString::fromStdString(longName)));
  const int automorphisms = 2 + table->Table().Find(Column::Automorphisms);
  const QString big = Cell(table, 0, automorphisms);
  ASSERT_EQ(big.size(), 47);
  // The column must hold all 47 digits unless that is wider than the cap; then reaching the cap is
  // enough, and the tool tip shows the rest.
  EXPECT_GE(table->view->columnWidth(automorphisms),
            std::min(metrics.horizontalAdvance(big), TableWindow::kMostColumnWidth));
  EXPECT_EQ(table->view->model()->index(0, automorphisms).data(Qt::ToolTipRole).toString(), big);
  EXPECT_EQ(table->view->model()->index(1399, 1).data(Qt::ToolTipRole).toString().toStdString(), longName);
}

// Windows of our own open inside the visible area, each down and right of the last, and no
// larger than the area; the frame scrolls to children beyond its edge.
TEST_F(TableWindowTest, NewWindowsOpenInsideTheFrame) {
  main.resize(760, 520);
  QApplication::processEvents();
  auto* area = main.findChild<QMdiArea*>("mdiArea");
  ASSERT_NE(area, nullptr);
  const QRect visible = area->viewport()->rect();
  ASSERT_LT(visible.width(), 900);
  const std::string path = WriteLibrary(folder, "lib.drg", 20);
  TableWindow* table = OpenTable(path);
  ASSERT_TRUE(table->ApplyFilter(""));
  table->plotButton->click();
  const std::string text = folder.Write("facts.txt", "a\nb\n");
  ASSERT_NE(commands->OpenText(text), nullptr);
  // In creation order these are the library, the table, the plot and the text window; the indexes
  // below rely on that.
  QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 4);
  // The expected shift from one window to the next is the height of a title bar, asked from the
  // style because it differs between styles.
  const int step = windows[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows[0]);
  for (int i = 0; i < windows.size(); ++i) {
    EXPECT_TRUE(visible.contains(windows[i]->geometry())) << i;
    // A window at the origin is exempt, as it starts the cascade anew when the next step would not
    // fit. Any other window must lie exactly one step down and right of the one before it.
    if (i > 0 && windows[i]->pos() != QPoint(0, 0)) {
      EXPECT_EQ(windows[i]->pos(), windows[i - 1]->pos() + QPoint(step, step)) << i;
    }
  }
  // If all windows opened at the origin, the loop above would compare no positions; this rules
  // that out for the table and the plot.
  EXPECT_NE(windows[1]->pos(), windows[2]->pos());

  // A child moved beyond the edge: the frame shows a scroll bar to reach it.
  EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  // Leaves just the top 40 pixels of the library window inside the area, so the frame has to offer
  // a vertical scroll bar for the rest.
  windows[0]->move(0, visible.height() - 40);
  QApplication::processEvents();
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

// Plot of Invariants without a table opens the active library's table and plots it; with no
// library window a box says so.
TEST_F(TableWindowTest, PlotWithoutATableOpensTheLibrarysTable) {
  NamedAction(main, "miPlot")->trigger();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Plot of Invariants");
  EXPECT_TRUE(main.ChildWindows().isEmpty());
  messages.messages.clear();

  const std::string path = WriteLibrary(folder, "lib.drg", 200);
  library = main.OpenLibraryWindow(path);
  ASSERT_NE(library, nullptr);
  NamedAction(main, "miPlot")->trigger();
  // The library is child 0, so the table should be 1 and the plot 2. QList::value gives a null
  // pointer for an index out of range, so a missing window fails the assertion instead of reading
  // past the end.
  auto* table = qobject_cast<TableWindow*>(main.ChildWindows().value(1));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Library(), library);
  // The plot is looked for only when the values are computed and the events still waiting have
  // been handled.
  Wait(table);
  QApplication::processEvents();
  auto* plot = qobject_cast<PlotWindow*>(main.ChildWindows().value(2));
  ASSERT_NE(plot, nullptr);
  int trees = 0;
  for (int32_t k = 0; k < 203; ++k) {
    int64_t d = 0;
    // Number returns false for a graph without a diameter, so this counts the graphs that can be
    // plotted at all. Each of them must be in exactly one point, which makes the sum of the
    // points' counts equal to it.
    trees += table->Table().Number(k, table->Table().Find(Column::Diameter), d) ? 1 : 0;
  }
  int64_t plotted = 0;
  for (const ScatterPoint& p : plot->Data().points) plotted += p.count;
  EXPECT_EQ(plotted, trees);
  EXPECT_GT(trees, 100);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TableWindowTest, SavesTheFilteredGraphsByteForByte) {
  const std::string path = WriteLibrary(folder, "lib.drg", 200);
  TableWindow* table = OpenTable(path);
  // Keeps the three special graphs along with some trees, so the copy also covers the one-way
  // graph and the one without vertices. The size check below makes sure at least one tree is among
  // them.
  ASSERT_TRUE(table->ApplyFilter("not is_tree or diameter == 5"));
  table->view->sortByColumn(1, Qt::DescendingOrder);  // by name: the saved order is the shown one
  const std::vector<int32_t> shown = table->Shown();
  ASSERT_GE(shown.size(), 4u);
  const std::string saved = folder.File("saved.drg");
  table->chooseSaveFile = [&](const QString&, const QString& filter, const QString&) {
    EXPECT_EQ(filter, "Graph Library (*.drg)");
    return QString::fromStdString(saved);
  };
  table->findChild<QPushButton*>("saveButton")->click();
  ASSERT_TRUE(messages.messages.empty());

  LibraryIndex source, copy;
  ASSERT_TRUE(ReadLibraryIndex(path, source));
  ASSERT_TRUE(ReadLibraryIndex(saved, copy));
  ASSERT_EQ(copy.entries.size(), shown.size());
  const std::string from = ReadAll(path), to = ReadAll(saved);
  // A record: from its offset to the '*' of the next separator (or the end).
  auto record = [](const std::string& text, const LibraryEntries& entries, size_t k) {
    // The end is found by searching backwards from the offset of the next record for its '*'. The
    // separator is left out because it stands between records and belongs to none of them; the
    // last record runs to the end of the file.
    const size_t start = static_cast<size_t>(entries.Offset(k));
    const size_t end =
        k + 1 < entries.size() ? text.rfind('*', static_cast<size_t>(entries.Offset(k + 1))) : text.size();
    return text.substr(start, end - start);
  };
  // Record i of the copy is compared with record shown[i] of the source, so both the bytes and the
  // order of the rows are checked.
  for (size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(record(to, copy.entries, i), record(from, source.entries, static_cast<size_t>(shown[i]))) << i;

  // The library itself is never the target.
  EXPECT_FALSE(table->SaveShown(path));
  ASSERT_EQ(messages.messages.size(), 1u);
  // The refusal must come before anything is written: the library still has the bytes read at the
  // start.
  EXPECT_EQ(ReadAll(path), from);
}

TEST_F(TableWindowTest, ExportsTheShownRowsAsTsvAndCsv) {
  const std::string path = WriteLibrary(folder, "lib.drg", 20);
  TableWindow* table = OpenTable(path);
  ASSERT_TRUE(table->ApplyFilter("order <= 5"));
  const std::string tsv = folder.File("rows.tsv"), csv = folder.File("rows.csv");
  // The two calls differ only in the extension of the path, and that decides between tabs and
  // commas.
  ASSERT_TRUE(table->ExportShown(tsv));
  ASSERT_TRUE(table->ExportShown(csv));
  std::istringstream lines(ReadAll(tsv));
  std::string line;
  std::getline(lines, line);
  // The three names and the tab after each make 6 + 1 + 4 + 1 + 5 + 1 = 18 characters. The later
  // columns are left open.
  EXPECT_EQ(line.substr(0, 18), "number\tname\torder\t");
  int rows = 0;
  while (std::getline(lines, line)) {
    // The first field is the graph's number in the library, not the number of the row, so a
    // filtered export can be traced back to its source.
    const int32_t k = table->Shown()[static_cast<size_t>(rows++)];
    EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(k + 1));
  }
  EXPECT_EQ(rows, static_cast<int>(table->Shown().size()));
  EXPECT_EQ(ReadAll(csv).substr(0, 18), "number,name,order,");
}

TEST_F(TableWindowTest, DuplicatesGroupShuffledRelabelledCopies) {
  // Five paths, stars and spiders, each written two or three times with shuffled vertex numbers.
  const std::string path = folder.File("copies.drg");
  LibraryWriter writer;
  ASSERT_TRUE(writer.Open(path));
  std::mt19937 random(4);
  // Entry k holds the shape that graph k was made from; the expected groups are worked out from it
  // after the shuffling.
  std::vector<int> original;
  // The edges use vertices from 0. The first and the fourth shape are both paths, with 5 and 6
  // vertices, and must end up in different groups.
  const std::vector<std::vector<std::pair<int, int>>> shapes{{{0, 1}, {1, 2}, {2, 3}, {3, 4}},
                                                             {{0, 1}, {0, 2}, {0, 3}, {0, 4}},
                                                             {{0, 1}, {1, 2}, {0, 3}, {0, 4}},
                                                             {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 5}},
                                                             {{0, 1}, {1, 2}, {1, 3}, {3, 4}, {3, 5}}};
  std::vector<std::pair<int, std::vector<std::pair<int, int>>>> entries;
  // Shapes 0 to 4 are written 2, 3, 1, 3 and 2 times, 11 graphs in all. The single copy of shape 2
  // has no partner and must not appear among the duplicates.
  for (int s = 0; s < 5; ++s)
    for (int copy = 0; copy < (s == 2 ? 1 : 2 + s % 2); ++copy) entries.push_back({s, shapes[s]});
  // The result of std::shuffle may differ between standard libraries, so the expected groups are
  // derived from original and not written down as numbers.
  std::shuffle(entries.begin(), entries.end(), random);
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& [s, edges] = entries[i];
    const int n = static_cast<int>(edges.size()) + 1;
    // Maps a vertex of the shape, counted from 0, to its new label from 1 to n. Labels are
    // shuffled for each copy, and lists is indexed by label - 1.
    std::vector<int> name(n);
    std::iota(name.begin(), name.end(), 1);
    std::shuffle(name.begin(), name.end(), random);
    std::vector<std::vector<int32_t>> lists(n);
    for (auto [u, v] : edges) {
      lists[name[u] - 1].push_back(name[v]);
      lists[name[v] - 1].push_back(name[u]);
    }
    std::vector<int32_t> offsets{0}, flat;
    for (auto& list : lists) {
      // The order inside each neighbour list is shuffled too, so copies cannot be matched by
      // comparing their lists as written.
      std::shuffle(list.begin(), list.end(), random);
      flat.insert(flat.end(), list.begin(), list.end());
      offsets.push_back(static_cast<int32_t>(flat.size()));
    }
    writer.WriteGraph("G" + std::to_string(i + 1), n, offsets.data(), flat.data());
    original.push_back(s);
  }
  ASSERT_TRUE(writer.Close());
  TableWindow* table = OpenTable(path);
  table->duplicatesButton->setChecked(true);
  Wait(table);
  std::map<int, std::vector<int32_t>> wanted;
  for (size_t k = 0; k < original.size(); ++k) wanted[original[k]].push_back(static_cast<int32_t>(k));
  std::vector<std::vector<int32_t>> expected;
  for (auto& [s, members] : wanted)
    if (members.size() > 1) expected.push_back(members);
  // Each group is ascending because k was added in order, so sorting the groups puts them in the
  // order of their first graph. The comparison with got therefore also demands that the classes
  // are numbered in that order.
  std::sort(expected.begin(), expected.end());
  std::vector<std::vector<int32_t>> got;
  const int classColumn = table->view->model()->columnCount() - 1;
  EXPECT_EQ(table->view->model()->headerData(classColumn, Qt::Horizontal).toString(), "class");
  for (int row = 0; row < table->view->model()->rowCount(); ++row) {
    const size_t c = Cell(table, row, classColumn).toULongLong();
    // Class numbers start at 1, so class c goes into got[c - 1], and the vector grows when a
    // higher number turns up. Rows are added as shown, so the members of a class must be in
    // library order.
    if (got.size() < c) got.resize(c);
    got[c - 1].push_back(table->Shown()[static_cast<size_t>(row)]);
  }
  EXPECT_EQ(got, expected);
  table->duplicatesButton->setChecked(false);
  // Turning the button off brings back all the graphs, including the one without a duplicate.
  EXPECT_EQ(table->Shown().size(), original.size());
}

TEST_F(TableWindowTest, CancelStopsTheComputationAndKeepsWhatIsDone) {
  // The library is large so that the computation is still running when the button is clicked; the
  // assertion on Computing() below guards this.
  const std::string path = WriteLibrary(folder, "big.drg", 200000);
  library = main.OpenLibraryWindow(path);
  ASSERT_NE(library, nullptr);
  TableWindow* table = commands->OpenTable(library);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->Computing());
  // A cancelled computation also ends with Computed, so the test waits for the same signal as for
  // a full run.
  QSignalSpy done(table, &TableWindow::Computed);
  table->cancelButton->click();
  ASSERT_TRUE(done.wait(20000));
  EXPECT_FALSE(table->Computing());
  EXPECT_TRUE(table->message->text().startsWith("Cancelled after")) << table->message->text().toStdString();
  // The last graphs were not reached.
  EXPECT_EQ(Cell(table, 200000 - 1, 2), "");
  // A table closed while it computes stops at once.
  TableWindow* second = commands->OpenTable(library);
  ASSERT_TRUE(second->Computing());
  second->parentWidget()->close();
  // Objects handed to deleteLater are normally destroyed when control is back in the event loop.
  // Sending these events here makes a deletion still pending happen now, while the computation may
  // be under way.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TableWindowTest, PlotsExactCountsAndChoosesTheGraphsOfAPoint) {
  const std::string path = WriteLibrary(folder, "lib.drg", 400);
  TableWindow* table = OpenTable(path);
  QSignalSpy opened(&main, &TfmMain::LibraryWindowOpened);
  table->plotButton->click();
  auto* plot = qobject_cast<PlotWindow*>(main.ChildWindows().back());
  ASSERT_NE(plot, nullptr);
  // The pixel positions used below depend on the size of the canvas, so the size is fixed and the
  // layout is given a chance to settle.
  plot->resize(700, 500);
  QApplication::processEvents();
  plot->SetAxes(Column::Diameter, Column::Leaves);
  // Every tree once, at its (diameter, leaves); the graphs that are not trees stay out.
  std::map<std::pair<int64_t, int64_t>, int64_t> expected;
  const int d = table->Table().Find(Column::Diameter), l = table->Table().Find(Column::Leaves);
  for (int32_t k = 0; k < 403; ++k) {
    int64_t x = 0, y = 0;
    // A graph counts only if both numbers exist. Three trees with diameter 4 and 5 leaves, for
    // example, become one entry {4, 5} with the count 3.
    if (table->Table().Number(k, d, x) && table->Table().Number(k, l, y)) ++expected[{x, y}];
  }
  std::map<std::pair<int64_t, int64_t>, int64_t> got;
  for (const ScatterPoint& p : plot->Data().points) got[{p.x, p.y}] = p.count;
  EXPECT_EQ(got, expected);
  ASSERT_GE(plot->Data().hull.size(), 3u);

  // A click on a point lists its graphs and selects the first in the table and library window.
  const ScatterPoint& point = plot->Data().points[plot->Data().points.size() / 2];
  const PixelPoint at = plot->Frame().Pixel(point.x, point.y);
  // Points may lie so close together that the click meets a neighbour of the one aimed at. The
  // checks below therefore use the point that ClickAt reports, for which a negative result would
  // mean none.
  const int64_t clicked = plot->ClickAt(at.x, at.y);
  ASSERT_GE(clicked, 0);
  const ScatterPoint& chosen = plot->Data().points[static_cast<size_t>(clicked)];
  EXPECT_EQ(plot->graphs->count(), chosen.count);
  // rows lists graph indexes grouped by point, and chosen.first is where the group of this point
  // begins. Its first entry is the graph that both windows must select.
  const int32_t first = plot->Data().rows[static_cast<size_t>(chosen.first)];
  EXPECT_EQ(library->Index().selected, first + 1);
  EXPECT_EQ(table->Shown()[static_cast<size_t>(table->view->currentIndex().row())], first);

  const std::string png = folder.File("plot.png"), svg = folder.File("plot.svg");
  ASSERT_TRUE(plot->SavePicture(png));
  ASSERT_TRUE(plot->SavePicture(svg));
  const QImage image(QString::fromStdString(png));
  // The picture is expected to have exactly the size of the canvas on screen.
  EXPECT_EQ(image.width(), plot->canvas->width());
  EXPECT_EQ(image.height(), plot->canvas->height());
  EXPECT_NE(ReadAll(svg).find("<svg"), std::string::npos);

  // The plot follows the filter of the table when it is drawn again.
  ASSERT_TRUE(table->ApplyFilter("diameter == 3"));
  plot->SetAxes(Column::Diameter, Column::Leaves);
  for (const ScatterPoint& p : plot->Data().points) EXPECT_EQ(p.x, 3);
}

TEST_F(TableWindowTest, TextResultOpensReadOnlyWithFind) {
  const std::string report =
      folder.Write("facts.rep", "Graph: P3\r\nVertices: 3\r\nDiameter: 2\r\nGraph: S4\r\n");
  // Staged as if a plugin had just written this report, since the dialog's folder and file are
  // taken from the path.
  PluginRunStaging::plugins(main.Run()).ReportPath = report;
  OpenFileRequest asked;
  // Records the request and answers at once, so no dialog opens and the starting folder and file
  // can be checked afterwards.
  main.chooseFile = [&](const OpenFileRequest& request) {
    asked = request;
    return QString::fromStdString(report);
  };
  NamedAction(main, "miOpenText")->trigger();
  // In the report's folder, with the report selected.
  EXPECT_EQ(asked.initialFolder.toStdString(), folder.path.string());
  EXPECT_EQ(asked.selectedFile, "facts.rep");
  auto* text = qobject_cast<TextWindow*>(main.ChildWindows().back());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->text->isReadOnly());
  EXPECT_TRUE(text->text->toPlainText().startsWith("Graph: P3"));
  // "Graph" occurs in the first and the fourth line. The first search stops in block 0, the second
  // in block 3, and the third has to wrap round.
  EXPECT_TRUE(text->Find("Graph"));
  EXPECT_TRUE(text->Find("Graph"));
  EXPECT_EQ(text->text->textCursor().blockNumber(), 3);
  EXPECT_TRUE(text->Find("Graph"));  // round to the top
  EXPECT_EQ(text->text->textCursor().blockNumber(), 0);
  EXPECT_TRUE(text->note->text().isEmpty());
  // No match says so and keeps the place; the next match clears the note.
  ASSERT_TRUE(text->Find("Diameter"));
  // A copy of the cursor keeps the place of the match for the comparison after the failed search,
  // which must leave both position and selection alone.
  const QTextCursor at = text->text->textCursor();
  EXPECT_FALSE(text->Find("Radius"));
  EXPECT_EQ(text->note->text(), "Not found: Radius");
  EXPECT_EQ(text->text->textCursor().selectionStart(), at.selectionStart());
  EXPECT_EQ(text->text->textCursor().selectedText(), "Diameter");
  EXPECT_TRUE(text->Find("S4"));
  EXPECT_TRUE(text->note->text().isEmpty());
  // Through the keys as a user finds: Ctrl+F, the text, Enter.
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  text->text->setFocus();
  QTest::keyClick(text->text, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(text->findBox->isVisible());
  QTest::keyClicks(text->findBox, "Radius");
  QTest::keyClick(text->findBox, Qt::Key_Return);
  EXPECT_EQ(text->note->text(), "Not found: Radius");
  EXPECT_TRUE(text->note->isVisible());
  EXPECT_EQ(commands->OpenText(folder.File("missing.txt")), nullptr);
  // The messages add up from here on: one for the missing file, then one each for the pipe and the
  // folder, which makes 3.
  EXPECT_EQ(messages.messages.size(), 1u);

  // A named pipe is refused at once, not read until a writer comes, and a folder too.
  const std::string pipe = folder.File("pipe.txt");
  // Opening a pipe for reading normally blocks until someone opens it for writing. No one does so
  // here, so a plain open would hang the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const size_t windows = main.ChildWindows().size();
  EXPECT_EQ(commands->OpenText(pipe), nullptr);
  EXPECT_EQ(commands->OpenText(folder.path.string()), nullptr);
  EXPECT_EQ(messages.messages.size(), 3u);
  EXPECT_EQ(main.ChildWindows().size(), windows);
}

// The real dialog of Open Text Result: in the last report's folder, the report selected.
TEST_F(TableWindowTest, TextResultDialogStartsAtTheLastReport) {
  const std::string report = folder.Write("last.rep", "1\r\n1->2\r\n");
  folder.Write("other.txt", "x");
  PluginRunStaging::plugins(main.Run()).ReportPath = report;
  // Calls the real dialog function instead of giving a ready answer, because the dialog's own
  // starting state is what is tested.
  main.chooseFile = [&](const OpenFileRequest& request) { return ChooseFileToOpen(&main, request); };
  QString shownFolder;
  QStringList selected;
  // Has to be queued before the action is triggered, as the trigger returns only when the dialog
  // is closed. The callback runs in the dialog's event loop, reads its state and rejects it to let
  // the test go on.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownFolder = dialog->directory().absolutePath();
    selected = dialog->selectedFiles();
    dialog->reject();
  });
  NamedAction(main, "miOpenText")->trigger();
  EXPECT_EQ(shownFolder.toStdString(), folder.path.string());
  EXPECT_EQ(selected, QStringList{QString::fromStdString(report)});
}

TEST_F(TableWindowTest, CensusPlotShowsTheJointHistogramSummedOverOrders) {
  const std::string path = folder.File("census.json");
  // The census file is made by the command line program, so the plot is tested against real output
  // for the orders 6 to 8.
  const ProgramRun cli =
      RunProgram(QUENLOR_CLI, {"census", "6", "8", "--pair", "diameter,leaves", "--out", path});
  ASSERT_EQ(cli.status, 0) << cli.err;
  // The oracle: the cells of every order read with another JSON reader, summed by hand.
  const nlohmann::json doc = nlohmann::json::parse(ReadAll(path));
  std::map<std::pair<int64_t, int64_t>, int64_t> expected;
  std::map<std::pair<int64_t, int64_t>, std::string> firstWitness;
  int64_t trees = 0;
  for (const auto& order : doc["orders"]) {
    trees += order["trees"].get<int64_t>();
    for (const auto& cell : order["pair"]["cells"]) {
      // The first two entries of a cell are the diameter and the number of leaves, the third is
      // the number of trees there, and the fifth is the tree that stands for them.
      const std::pair<int64_t, int64_t> at{cell[0].get<int64_t>(), cell[1].get<int64_t>()};
      expected[at] += cell[2].get<int64_t>();
      // try_emplace keeps what is already there, so each point ends with the tree from the first
      // order in the file that has it.
      firstWitness.try_emplace(at, cell[4].get<std::string>());
    }
  }
  // There are 6, 11 and 23 trees with 6, 7 and 8 vertices. Their sum is the 40 that the plot's
  // info text must begin with.
  ASSERT_EQ(trees, 6 + 11 + 23);

  main.chooseFile = [&](const OpenFileRequest&) { return QString::fromStdString(path); };
  NamedAction(main, "miOpenCensus")->trigger();
  auto* plot = qobject_cast<PlotWindow*>(main.ChildWindows().back());
  ASSERT_NE(plot, nullptr);
  plot->resize(700, 500);
  QApplication::processEvents();
  std::map<std::pair<int64_t, int64_t>, int64_t> got;
  for (const ScatterPoint& p : plot->Data().points) got[{p.x, p.y}] = p.count;
  EXPECT_EQ(got, expected);
  ASSERT_GE(plot->Data().hull.size(), 3u);
  EXPECT_EQ(plot->xBox->currentText(), "diameter");
  EXPECT_EQ(plot->yBox->currentText(), "leaves");
  // Each box offers one entry, because the census holds the histogram of a single pair and there
  // is nothing else to choose.
  EXPECT_EQ(plot->xBox->count() + plot->yBox->count(), 2);
  EXPECT_TRUE(plot->info->text().startsWith("40 trees"));

  // A click lists the point's first tree of each order holding it, the first order first.
  for (const ScatterPoint& point : plot->Data().points) {
    const PixelPoint at = plot->Frame().Pixel(point.x, point.y);
    const int64_t clicked = plot->ClickAt(at.x, at.y);
    ASSERT_GE(clicked, 0);
    const ScatterPoint& chosen = plot->Data().points[static_cast<size_t>(clicked)];
    // rowCount is the number of orders that have this point, while count is the number of trees. A
    // point found in two orders with 3 and 4 trees has 2 rows and a count of 7.
    EXPECT_EQ(plot->graphs->count(), chosen.rowCount);
    // The space in front makes the match start at a word, so a longer text that merely ends in the
    // same characters is not accepted.
    EXPECT_TRUE(plot->graphs->item(0)->text().endsWith(
        QString::fromStdString(" " + firstWitness.at({chosen.x, chosen.y}))));
  }
  ASSERT_TRUE(plot->SavePicture(folder.File("census.png")));
  EXPECT_TRUE(messages.messages.empty());

  // What is not a census with a joint histogram gets a message and no window.
  nlohmann::json noPair = doc;
  for (auto& order : noPair["orders"]) order.erase("pair");
  nlohmann::json badCell = doc;
  // The cell is wrong in two ways: it has text where a number belongs and three entries where the
  // others have at least five.
  badCell["orders"][1]["pair"]["cells"][0] = nlohmann::json::array({1, "two", 3});
  nlohmann::json otherPair = doc;
  // Only the third order names another pair, so a reader that looks at the first order alone would
  // let this through and add up counts of different things.
  otherPair["orders"][2]["pair"]["columns"] = nlohmann::json::array({"diameter", "radius"});
  const std::vector<std::string> bad{"",
                                     "not json",
                                     ReadAll(path).substr(0, 200),
                                     "[1, 2, 3]",
                                     R"({"orders": [{"order": 6, "pair": 7}]})",
                                     noPair.dump(),
                                     badCell.dump(),
                                     otherPair.dump()};
  const size_t windows = main.ChildWindows().size();
  for (size_t i = 0; i < bad.size(); ++i) {
    // Cleared on each round, so every one of the files must cause exactly one message.
    messages.messages.clear();
    EXPECT_EQ(commands->OpenCensusPlot(folder.Write("bad" + std::to_string(i) + ".json", bad[i])), nullptr)
        << i;
    EXPECT_EQ(messages.messages.size(), 1u) << i;
  }
  messages.messages.clear();
  EXPECT_EQ(commands->OpenCensusPlot(folder.File("missing.json")), nullptr);
  EXPECT_EQ(messages.messages.size(), 1u);
  // Compared with the count taken before the loop, so no refused file may leave a window behind.
  EXPECT_EQ(main.ChildWindows().size(), windows);
}

TEST_F(TableWindowTest, CommandsFollowTheClassicMenus) {
  const QList<QAction*> open = NamedMenu(main, "miOpen")->actions();
  ASSERT_GE(open.size(), 3);
  EXPECT_EQ(open[0]->text(), "&Library");
  EXPECT_EQ(open[1]->text(), "&Report");
  // Counted from the end, so other entries may stand between the first two and the last two
  // without breaking the test.
  EXPECT_EQ(open[open.size() - 2]->text(), "Open &Text Result...");
  EXPECT_EQ(open.back(), NamedAction(main, "miOpenCensus"));
  const QList<QAction*> bar = main.menuBar()->actions();
  // Extras has to come after Help, so the menus before it keep their places.
  EXPECT_EQ(bar.back()->text(), "&Extras");
  EXPECT_EQ(bar[bar.size() - 2]->text(), "&Help");
  EXPECT_TRUE(bar.back()->isVisible());
  const QList<QAction*> extras = NamedMenu(main, "miExtras")->actions();
  // The two commands are looked for without regard to their position in the menu.
  EXPECT_TRUE(extras.contains(NamedAction(main, "miTable")));
  EXPECT_TRUE(extras.contains(NamedAction(main, "miPlot")));
  EXPECT_EQ(NamedAction(main, "miTable")->text(), "&Table of Invariants");
}

}  // namespace

namespace {

// Only library windows carry the library tag, so the tree chooser offers no other kind: with a
// table, its plot, a text window and a census plot open after the library, it offers the library
// alone, numbered 1.
TEST_F(TableWindowTest, TheOtherWindowsCarryTagsOfTheirOwnAndTheChooserLeavesThemOut) {
  const std::string path = WriteLibrary(folder, "lib.drg", 5);
  TableWindow* table = OpenTable(path);
  ASSERT_NE(table, nullptr);
  PlotWindow* plot = commands->OpenPlot(table);
  TextWindow* text = commands->OpenText(folder.Write("notes.txt", "a note\n"));
  const std::string census = folder.File("census.json");
  // The smallest useful census will do, since this test needs the window and not its contents.
  ASSERT_EQ(
      RunProgram(QUENLOR_CLI, {"census", "4", "5", "--pair", "diameter,leaves", "--out", census}).status, 0);
  PlotWindow* censusPlot = commands->OpenCensusPlot(census);
  ASSERT_TRUE(plot && text && censusPlot);
  std::set<int> tags;
  // The casts bring the four windows to their common base class, since the elements of a braced
  // list in a range for must have one type.
  for (MdiChild* child : {static_cast<MdiChild*>(table), static_cast<MdiChild*>(plot),
                          static_cast<MdiChild*>(text), static_cast<MdiChild*>(censusPlot)}) {
    EXPECT_NE(child->Tag(), kLibraryWindowTag) << child->windowTitle().toStdString();
    tags.insert(child->Tag());
  }
  // The loop above compares each tag with that of the library windows; the size of the set shows
  // that the four also differ from one another.
  EXPECT_EQ(tags.size(), 4u) << "one kind each";
  const QList<OfferedLibrary> offered = main.OfferedLibraries();
  ASSERT_EQ(offered.size(), 1);
  EXPECT_EQ(offered[0].number, 1);
  // Five windows are open, yet the offer holds the library window alone, and its number counts
  // offered libraries, not windows.
  EXPECT_EQ(offered[0].window, library);
}

}  // namespace
