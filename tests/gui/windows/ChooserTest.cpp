// The tree chooser driven through its handlers, over real library windows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "support/Named.h"
#include "support/PluginWindows.h"
#include "support/RunStaging.h"
#include "windows/ChooseGraph.h"
#include "windows/Report.h"
#include "windows/View.h"

namespace {

// Gives each test its own app folder and main window. main is created in SetUp, after messages and
// app are constructed, and being the last member it is destroyed first, while the folder and the
// recorder still exist. Keep that order when adding members.
class ChooserTest : public testing::Test {
 protected:
  void SetUp() override { main = std::make_unique<TfmMain>(); }

  TfmLibrary* Open(const std::string& path) { return main->OpenLibraryWindow(path); }

  std::string Bytes(const std::string& relative) const { return ReadBytes(app.path / relative); }

  MessageRecorder messages;
  AppDirFixture app;
  std::unique_ptr<TfmMain> main;
};

TEST_F(ChooserTest, ALibraryWhoseNameIsNotUtf8ReachesThePluginInputAndTheView) {
  // 0xE9 opens a three-byte sequence in UTF-8 and the dot after it cannot continue one, so this
  // name is not valid UTF-8. A conversion to QString and back that assumed UTF-8 would lose the
  // byte, and the file could not be found again.
  const std::string latin1 = app.AppDir() + "data/caf\xE9.drg";
  const std::string graph = "T2\r\n2\r\n2 0\r\n1 0\r\n";
  std::ofstream(latin1, std::ios::binary) << "1\r\n" << graph;
  ASSERT_TRUE(Open(latin1));
  // The handler is set up before the call that opens the chooser, because ChooseForSearch returns
  // only when the dialog has closed. The tests below keep the same order: first what to do in the
  // dialog, then the call that shows it.
  OnModal<TfmChoose>([&](TfmChoose* d) {
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);
    Named<QPushButton>(*d, "bOK")->click();
  });
  const std::optional<ChosenTrees> chosen =
      ChooseForSearch(*main, ChooseMode::Single, ReportOptions::Offered);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->first.fileName, latin1);
  // The input file is not a byte copy of the library's text: each line of two numbers gains a
  // space before its line end, the library's count line is left out, and a line with * closes the
  // graph.
  EXPECT_EQ(Bytes("~temp.drg"), "T2\r\n2\r\n2 0 \r\n1 0 \r\n*\r\n");
  TfmView view;
  view.OpenGraph(chosen->first);
  EXPECT_EQ(view.Graph().name, "T2");
}

TEST_F(ChooserTest, ItemsAreNumberedByChildWindowAndStayBoundToTheirWindow) {
  // The path has to be too wide for the library box, otherwise the shortening checked below would
  // not take place.
  const std::string longFolder =
      app.AppDir() + "data/a rather long folder name for libraries/and another one";
  std::filesystem::create_directories(longFolder);
  const std::string second = longFolder + "/second.drg";
  std::ofstream(second, std::ios::binary) << "1\r\nT2\r\n2\r\n2 0\r\n1 0\r\n";
  ASSERT_TRUE(Open(app.Library()));
  // The report window opens between the two libraries and uses up number 2. The chooser therefore
  // lists two items numbered 1 and 3: the numbers follow the child windows, not the rows of the
  // box.
  ASSERT_TRUE(main->OpenReportWindow(app.Library()));  // any file with a count will do
  ASSERT_TRUE(Open(second));

  OnModal<TfmChoose>([&](TfmChoose* d) {
    ASSERT_EQ(Named<QComboBox>(*d, "cbLib1")->count(), 2);
    EXPECT_TRUE(Named<QComboBox>(*d, "cbLib1")->itemText(0).startsWith("1: "));
    const QString third = Named<QComboBox>(*d, "cbLib1")->itemText(1);
    EXPECT_TRUE(third.startsWith("3: ...")) << third.toStdString();
    EXPECT_TRUE(third.endsWith("/second.drg"));
    EXPECT_LE(Named<QLabel>(*d, "lbRepPath")->fontMetrics().horizontalAdvance(third.mid(3)),
              170 - Named<QComboBox>(*d, "cbLib1")->height() - 3);
    EXPECT_EQ(Named<QComboBox>(*d, "cbLib2")->itemText(1), third);
    EXPECT_EQ(Named<QComboBox>(*d, "cbLib1")->currentIndex(), -1);
    Choose(Named<QComboBox>(*d, "cbLib1"), 1);
    // Row 1 was picked, but firstLibrary holds the window's number, 3. Code that took it for a row
    // index would reach the wrong library.
    EXPECT_EQ(d->firstLibrary, 3);
    EXPECT_EQ(Named<QComboBox>(*d, "cbTree1")->count(), 1);
    EXPECT_EQ(Named<QComboBox>(*d, "cbTree1")->itemText(0), "T2");
    // A window that opens meanwhile takes no number of the listed ones.
    main->OpenReportWindow(app.Library());
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);
    Named<QPushButton>(*d, "bOK")->click();
  });
  const std::optional<ChosenTrees> chosen = main->ChooseTrees(ChooseMode::Single, ReportOptions::Hidden);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->first.fileName, second);
  // T2 starts at byte 3 of the file, after "1" and its line end, so an offset of 1 is no byte
  // position; it matches the one line that stands before the name.
  EXPECT_EQ(chosen->first.offset, 1);
}

TEST_F(ChooserTest, ResumeNeedsARealChoiceInEveryTreeBoxInUse) {
  ASSERT_TRUE(Open(app.Library()));
  OnModal<TfmChoose>([&](TfmChoose* d) {
    EXPECT_FALSE(Named<QPushButton>(*d, "bOK")->isEnabled());
    EXPECT_FALSE(Named<QComboBox>(*d, "cbTree1")->isEnabled());
    EXPECT_FALSE(Named<QComboBox>(*d, "cbTree2")->isEnabled());
    EXPECT_FALSE(Named<QPushButton>(*d, "bBrouse")->isEnabled());
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    EXPECT_TRUE(Named<QComboBox>(*d, "cbTree1")->isEnabled());
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);
    // In Pair mode one complete group is not enough; the button waits for the second library and
    // tree as well.
    EXPECT_FALSE(Named<QPushButton>(*d, "bOK")->isEnabled());
    Choose(Named<QComboBox>(*d, "cbLib2"), 0);
    Choose(Named<QComboBox>(*d, "cbTree2"), 1);
    EXPECT_TRUE(Named<QPushButton>(*d, "bOK")->isEnabled());
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);  // the same library again resets its tree choice
    EXPECT_FALSE(Named<QPushButton>(*d, "bOK")->isEnabled());
    // Choosing the library again cleared only the first group. firstTree is back at 0, which
    // stands for no tree, while the second group keeps its choice, so picking one tree below is
    // enough to enable the button again.
    EXPECT_EQ(d->firstTree, 0);
    Choose(Named<QComboBox>(*d, "cbTree1"), 1);  // the same graph in both groups is accepted
    EXPECT_TRUE(Named<QPushButton>(*d, "bOK")->isEnabled());
    Named<QPushButton>(*d, "bOK")->click();
  });
  const std::optional<ChosenTrees> chosen = ChooseForSearch(*main, ChooseMode::Pair, ReportOptions::Offered);
  ASSERT_TRUE(chosen);
  // Item 1 was picked in both groups from the same library, so both results carry the same offset,
  // and the input file holds that graph's text twice, once for each group.
  EXPECT_EQ(chosen->first.offset, 52);
  EXPECT_EQ(chosen->second.offset, 52);
  EXPECT_EQ(Bytes("~temp.drg"), std::string(kS4Text) + kS4Text);
  EXPECT_EQ(main->Run().plugins().InputPath, app.AppDir() + "~temp.drg");
  EXPECT_EQ(main->Run().plugins().ReportPath, app.AppDir() + "~defrep.rep");
  EXPECT_TRUE(main->Run().plugins().ShowReport);
}

TEST_F(ChooserTest, SingleModeNeedsTheFirstTreeOnly) {
  ASSERT_TRUE(Open(app.Library()));
  OnModal<TfmChoose>([&](TfmChoose* d) {
    EXPECT_FALSE(Named<QComboBox>(*d, "cbLib2")->isEnabled());
    EXPECT_TRUE(Named<QCheckBox>(*d, "cbShowRep")->isEnabled());
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);
    EXPECT_TRUE(Named<QPushButton>(*d, "bOK")->isEnabled());
    Named<QCheckBox>(*d, "cbShowRep")->setChecked(false);
    Named<QPushButton>(*d, "bOK")->click();
  });
  ASSERT_TRUE(ChooseForSearch(*main, ChooseMode::Single, ReportOptions::Offered));
  EXPECT_EQ(Bytes("~temp.drg"), kP3Text);
  EXPECT_FALSE(main->Run().plugins().ShowReport);
}

// A batch takes the classic tree group (or none) and a second group with its library box
// alone; neither the report nor the input file is touched.
TEST_F(ChooserTest, ABatchChoosesItsTreeAndItsLibraryWithTheGroupsOfTheChooser) {
  TfmLibrary* first = Open(app.Library());
  const std::string secondPath = app.AppDir() + "data/two.drg";
  std::ofstream(secondPath, std::ios::binary) << "1\r\nT2\r\n2\r\n2 0\r\n1 0\r\n";
  TfmLibrary* second = Open(secondPath);
  ASSERT_TRUE(first && second);
  for (const bool withTree : {true, false}) {
    OnModal<TfmChoose>([&](TfmChoose* d) {
      EXPECT_EQ(d->windowTitle(), "Run Batch");
      // isVisibleTo(d) tells whether the control would show together with the dialog, so the
      // answer does not depend on the dialog being on the screen itself.
      EXPECT_EQ(Named<QGroupBox>(*d, "gbTree1")->isVisibleTo(d), withTree);
      EXPECT_EQ(Named<QGroupBox>(*d, "gbTree2")->title(), "Library");
      // The casts give the list one element type; a braced list of three different widget classes
      // would not compile here.
      for (QWidget* hidden : {static_cast<QWidget*>(Named<QComboBox>(*d, "cbTree2")),
                              static_cast<QWidget*>(Named<QCheckBox>(*d, "cbShowRep")),
                              static_cast<QWidget*>(Named<QCheckBox>(*d, "cbDefRep")),
                              static_cast<QWidget*>(Named<QPushButton>(*d, "bBrouse")),
                              static_cast<QWidget*>(Named<QLabel>(*d, "lbRepPath"))}) {
        EXPECT_FALSE(hidden->isVisibleTo(d));
      }
      EXPECT_EQ(Named<QComboBox>(*d, "cbLib2")->count(), 2);
      if (withTree) {
        EXPECT_EQ(Named<QGroupBox>(*d, "gbTree1")->title(), "Pattern Tree");
        Choose(Named<QComboBox>(*d, "cbLib1"), 0);
        Choose(Named<QComboBox>(*d, "cbTree1"), 1);
        EXPECT_FALSE(Named<QPushButton>(*d, "bOK")->isEnabled()) << "no library yet";
        Choose(Named<QComboBox>(*d, "cbLib2"), 1);
        EXPECT_TRUE(Named<QPushButton>(*d, "bOK")->isEnabled());
        Choose(Named<QComboBox>(*d, "cbLib1"), 0);  // a library chosen again takes its tree back
        EXPECT_FALSE(Named<QPushButton>(*d, "bOK")->isEnabled());
        Choose(Named<QComboBox>(*d, "cbTree1"), 1);
      } else {
        Choose(Named<QComboBox>(*d, "cbLib2"), 1);
      }
      EXPECT_TRUE(Named<QPushButton>(*d, "bOK")->isEnabled());
      Named<QPushButton>(*d, "bOK")->click();
    });
    const std::optional<BatchChoice> chosen =
        ChooseBatch(main.get(), main->OfferedLibraries(), withTree ? "Pattern Tree" : "");
    ASSERT_TRUE(chosen);
    // The library comes back as the window itself, compared by pointer, while the tree comes back
    // as a file name and an offset, here those of item 1 in the first window. Tree and library may
    // thus come from different windows.
    EXPECT_EQ(chosen->library, second);
    ASSERT_EQ(chosen->tree.has_value(), withTree);
    if (withTree) {
      EXPECT_EQ(chosen->tree->fileName, app.Library());
      EXPECT_EQ(chosen->tree->offset, first->Index().entries[1].offset);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(app.path / "~temp.drg"));
  EXPECT_FALSE(std::filesystem::exists(app.path / "~defrep.rep"));

  // Cancel gives an empty optional, which a caller has to tell apart from a choice that has no
  // tree.
  OnModal<TfmChoose>([](TfmChoose* d) { Named<QPushButton>(*d, "bCancel")->click(); });
  EXPECT_FALSE(ChooseBatch(main.get(), main->OfferedLibraries(), ""));
}

// A long library path is shortened to the width w in the font the library box draws with
// (here larger than the label's), and the whole path is the item's tool tip.
TEST_F(ChooserTest, LibraryNamesFitTheBoxInItsOwnFont) {
  // The font is set for the class QComboBox alone, and before the dialog is built, so that its
  // boxes take it while the labels keep theirs.
  const QFont before = QApplication::font("QComboBox");
  QFont large = before;
  large.setPointSizeF(before.pointSizeF() * 1.5);
  QApplication::setFont(large, "QComboBox");
  // The index and the window are made by hand and declared before the dialog, so they outlive it.
  // The item's text is made from the window's title, which is why the title is set to the path.
  LibraryIndex index;
  index.count = 1;
  index.entries.push_back({"T1", 1, 1});
  MdiChild window;
  const QString path = "/home/someone/projects/graphs/collections/of/trees/data/trees20.drg";
  window.setWindowTitle(path);
  TfmChoose d("/q/", ChooseMode::Pair, ReportOptions::Offered, nullptr);
  d.show();
  // If both fonts were the same size, a width measured in the label's font would pass too and the
  // test would prove nothing.
  ASSERT_GT(Named<QComboBox>(d, "cbLib1")->font().pointSizeF(),
            Named<QLabel>(d, "lbRepPath")->font().pointSizeF());
  d.AddLibrary(1, &window, &index);
  // One limit serves both boxes. 13 / 10 is an integer division and gives 1, so w is the second
  // box's width less the first box's height less 1 pixel: with 150 wide and 20 high, 129 are left.
  const int w = Named<QComboBox>(d, "cbLib2")->width() - Named<QComboBox>(d, "cbLib1")->height() - 13 / 10;
  for (QComboBox* box : {Named<QComboBox>(d, "cbLib1"), Named<QComboBox>(d, "cbLib2")}) {
    const QString text = box->itemText(0);
    ASSERT_TRUE(text.startsWith("1: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("...")) << text.toStdString();
    EXPECT_LE(box->fontMetrics().horizontalAdvance(text.mid(3)), w) << text.toStdString();
    EXPECT_EQ(box->itemData(0, Qt::ToolTipRole).toString(), path);
  }
  // The font belongs to the whole application, so it is put back for the tests that run later in
  // the same process.
  QApplication::setFont(before, "QComboBox");
}

// The tree box drops a list of a few rows below itself, as a drop-down list does: a list over
// the whole screen would measure every name first, seconds for a million.
TEST_F(ChooserTest, TheTreeBoxDropsDownAFewRowsOfTheIndex) {
  LibraryIndex index;
  index.count = 5000;
  for (int k = 1; k <= index.count; ++k) index.entries.push_back({"T" + std::to_string(k), k, 20});
  MdiChild window;
  window.setWindowTitle("/data/many.drg");
  TfmChoose d("/q/", ChooseMode::Single, ReportOptions::Hidden, nullptr);
  d.show();
  d.AddLibrary(1, &window, &index);
  d.cbLib1Change(0);
  ASSERT_EQ(Named<QComboBox>(d, "cbTree1")->count(), 5000);
  EXPECT_EQ(Named<QComboBox>(d, "cbTree1")->itemText(4999), "T5000");
  Named<QComboBox>(d, "cbTree1")->showPopup();
  // The view sits in a popup window of its own, so window() gives the frame that is really on the
  // screen, and its height and place are what count.
  QWidget* list = Named<QComboBox>(d, "cbTree1")->view()->window();
  ASSERT_TRUE(list->isVisible());
  const int row = Named<QComboBox>(d, "cbTree1")->view()->sizeHintForRow(0);
  // The two extra rows leave room for the frame. With maxVisibleItems at Qt's default of 10 the
  // list may be 12 rows high, against 5000 rows in the box.
  EXPECT_LE(list->height(), (Named<QComboBox>(d, "cbTree1")->maxVisibleItems() + 2) * row) << list->height();
  // The popup's geometry is in screen coordinates, so the lower edge of the box is mapped to them
  // as well; one pixel of overlap is allowed.
  EXPECT_GE(
      list->geometry().top(),
      Named<QComboBox>(d, "cbTree1")->mapToGlobal(QPoint(0, Named<QComboBox>(d, "cbTree1")->height())).y() -
          1);
  Named<QComboBox>(d, "cbTree1")->hidePopup();
}

// The report path shows in Draw mode too; there its tool tip says that no report is written.
TEST_F(ChooserTest, InDrawModeTheReportPathSaysItIsNotUsed) {
  for (const ReportOptions reportOptions : {ReportOptions::Hidden, ReportOptions::Offered}) {
    TfmChoose d("/q/", ChooseMode::Single, reportOptions, nullptr);
    EXPECT_EQ(Named<QLabel>(d, "lbRepPath")->text(), "/q/~defrep.rep");
    for (QLabel* label : d.findChildren<QLabel*>()) {
      if (label != Named<QLabel>(d, "lbRepPath") && label->text() != "Report Path:") continue;
      // Comparing the two conditions checks both directions: the note has to be there with Hidden
      // and must be absent with Offered, on the path label and on its caption.
      EXPECT_EQ(label->toolTip().contains("writes no report"), reportOptions == ReportOptions::Hidden)
          << label->text().toStdString();
    }
  }
}

TEST_F(ChooserTest, EnterMovesTheFocusAsTheChoicesAllow) {
  TfmLibrary* library = Open(app.Library());
  ASSERT_TRUE(library);
  // The enumerators index the widgets array that is built for each case, so the two lists have to
  // keep the same order.
  enum Widget { Lib1, Lib2, Tree1, Tree2, ShowRep, DefRep, Brouse, OK };
  constexpr ChooseMode Single = ChooseMode::Single, Pair = ChooseMode::Pair, Batch = ChooseMode::Batch;
  constexpr ReportOptions Hidden = ReportOptions::Hidden, Offered = ReportOptions::Offered;
  // Each row applies its choices in order, presses Enter in enterIn and names in focus the widget
  // that must have the focus afterwards. A box without a choice keeps the focus. Otherwise Enter
  // heads for what is still open: in Pair mode the first tree leads to Lib2, but to ShowRep once
  // both trees are chosen. In Single mode with a tree chosen, Hidden leads to OK, while Offered
  // stays in the tree box.
  struct Case {
    const char* name;
    ChooseMode mode;
    ReportOptions reportOptions;
    std::vector<std::pair<Widget, int>> choices;  // box and item, in order
    bool uncheckDefRep;
    Widget enterIn;
    Widget focus;
  } cases[] = {
      {"library not chosen", Pair, Offered, {}, false, Lib1, Lib1},
      {"library chosen", Pair, Offered, {{Lib1, 0}}, false, Lib1, Tree1},
      {"first tree of a pair", Pair, Offered, {{Lib1, 0}, {Tree1, 0}}, false, Tree1, Lib2},
      {"both trees", Pair, Offered, {{Lib1, 0}, {Tree1, 0}, {Lib2, 0}, {Tree2, 1}}, false, Tree1, ShowRep},
      {"draw", Single, Hidden, {{Lib1, 0}, {Tree1, 0}}, false, Tree1, OK},
      {"single search", Single, Offered, {{Lib1, 0}, {Tree1, 0}}, false, Tree1, Tree1},
      {"draw without a tree", Single, Hidden, {{Lib1, 0}}, false, Tree1, Tree1},
      {"second library", Pair, Offered, {{Lib2, 0}}, false, Lib2, Tree2},
      {"second tree alone", Pair, Offered, {{Lib2, 0}, {Tree2, 0}}, false, Tree2, Lib1},
      {"second tree of both",
       Pair,
       Offered,
       {{Lib1, 0}, {Tree1, 0}, {Lib2, 0}, {Tree2, 0}},
       false,
       Tree2,
       ShowRep},
      {"show report", Pair, Offered, {}, false, ShowRep, DefRep},
      {"default report, Resume enabled", Single, Offered, {{Lib1, 0}, {Tree1, 0}}, false, DefRep, OK},
      {"default report, Resume disabled", Single, Offered, {}, false, DefRep, DefRep},
      {"own report", Single, Offered, {}, true, DefRep, Brouse},
      {"batch tree", Batch, Hidden, {{Lib1, 0}, {Tree1, 0}}, false, Tree1, Lib2},
      {"batch library without a tree", Batch, Hidden, {{Lib2, 0}}, false, Lib2, Lib2},
      {"batch library and tree", Batch, Hidden, {{Lib1, 0}, {Tree1, 0}, {Lib2, 0}}, false, Lib2, OK},
  };
  // A new dialog for each case keeps choices and check boxes from carrying over.
  for (const Case& c : cases) {
    TfmChoose d(QString::fromStdString(app.AppDir()), c.mode, c.reportOptions, nullptr);
    d.AddLibrary(1, library, &library->Index());
    QWidget* widgets[] = {Named<QComboBox>(d, "cbLib1"),    Named<QComboBox>(d, "cbLib2"),
                          Named<QComboBox>(d, "cbTree1"),   Named<QComboBox>(d, "cbTree2"),
                          Named<QCheckBox>(d, "cbShowRep"), Named<QCheckBox>(d, "cbDefRep"),
                          Named<QPushButton>(d, "bBrouse"), Named<QPushButton>(d, "bOK")};
    // Order matters here, since choosing a library drops the tree chosen in its group. The cast
    // holds because the cases name only the four combo boxes as choices.
    for (auto [box, item] : c.choices) Choose(static_cast<QComboBox*>(widgets[box]), item);
    if (c.uncheckDefRep) Named<QCheckBox>(d, "cbDefRep")->setChecked(false);
    d.show();
    widgets[c.enterIn]->setFocus();
    QTest::keyClick(widgets[c.enterIn], Qt::Key_Return);
    // focusWidget() is the dialog's own record of its focused child, so the check does not depend
    // on the window being the active one.
    EXPECT_EQ(d.focusWidget(), widgets[c.focus]) << c.name;
  }
}

TEST_F(ChooserTest, NoButtonIsTheDefaultAndEnterPressesOnlyTheFocusedOne) {
  TfmLibrary* library = Open(app.Library());
  ASSERT_TRUE(library);
  TfmChoose d(QString::fromStdString(app.AppDir()), ChooseMode::Single, ReportOptions::Offered, nullptr);
  d.AddLibrary(1, library, &library->Index());
  int browsed = 0;
  d.chooseFile = [&](const OpenFileRequest&) {
    ++browsed;
    return QString();
  };
  d.show();
  Named<QCheckBox>(d, "cbDefRep")->setChecked(false);
  // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Enter in some other
  // control could then press one of them. That would break the Enter handling that moves the
  // focus.
  for (QPushButton* button : d.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
  }
  Named<QCheckBox>(d, "cbShowRep")->setFocus();
  // Enter in the first check box moves to the second, and from there to Brouse, because the
  // default report is unchecked. Neither press may open the file dialog: browsed has to be 1 after
  // the third one.
  QTest::keyClick(Named<QCheckBox>(d, "cbShowRep"), Qt::Key_Return);
  QTest::keyClick(Named<QCheckBox>(d, "cbDefRep"), Qt::Key_Return);
  ASSERT_EQ(d.focusWidget(), Named<QPushButton>(d, "bBrouse"));
  // An autoDefault button would become the default on getting the focus, so this is checked again
  // now that Brouse has it.
  EXPECT_FALSE(Named<QPushButton>(d, "bBrouse")->isDefault());
  QTest::keyClick(Named<QPushButton>(d, "bBrouse"), Qt::Key_Return);
  EXPECT_EQ(browsed, 1);

  Choose(Named<QComboBox>(d, "cbLib1"), 0);
  Choose(Named<QComboBox>(d, "cbTree1"), 0);
  Named<QCheckBox>(d, "cbDefRep")->setChecked(true);
  Named<QCheckBox>(d, "cbDefRep")->setFocus();
  QTest::keyClick(Named<QCheckBox>(d, "cbDefRep"), Qt::Key_Return);
  ASSERT_EQ(d.focusWidget(), Named<QPushButton>(d, "bOK"));
  QTest::keyClick(Named<QPushButton>(d, "bOK"), Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(ChooserTest, BrowsedReportAndTheDefaultRestored) {
  ASSERT_TRUE(Open(app.Library()));
  const std::string own = app.AppDir() + "own report.rep";
  // The file has content beforehand, so the last line of the test can show that accepting the
  // dialog empties the chosen report file.
  std::ofstream(own) << "old content";
  OpenFileRequest asked;
  // The stub is set on the main window, yet the chooser's button ends up calling it. It keeps the
  // request so that it can be checked after the dialog has closed.
  main->chooseFile = [&](const OpenFileRequest& r) {
    asked = r;
    return QString::fromStdString(own);
  };
  const QString defaultPath = QString::fromStdString(app.AppDir() + "~defrep.rep");
  OnModal<TfmChoose>([&](TfmChoose* d) {
    EXPECT_EQ(Named<QLabel>(*d, "lbRepPath")->text(), defaultPath);
    Named<QCheckBox>(*d, "cbDefRep")->setChecked(false);
    EXPECT_TRUE(Named<QPushButton>(*d, "bBrouse")->isEnabled());
    EXPECT_EQ(Named<QLabel>(*d, "lbRepPath")->text(), defaultPath);
    Named<QPushButton>(*d, "bBrouse")->click();
    EXPECT_EQ(Named<QLabel>(*d, "lbRepPath")->text().toStdString(), own);
    Named<QCheckBox>(*d, "cbDefRep")->setChecked(true);
    EXPECT_FALSE(Named<QPushButton>(*d, "bBrouse")->isEnabled());
    EXPECT_EQ(Named<QLabel>(*d, "lbRepPath")->text(), defaultPath);
    // Checking the default dropped the browsed path, so the box has to be unchecked and the file
    // browsed again before OK for own to become the report.
    Named<QCheckBox>(*d, "cbDefRep")->setChecked(false);
    Named<QPushButton>(*d, "bBrouse")->click();
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);
    Named<QPushButton>(*d, "bOK")->click();
  });
  ASSERT_TRUE(ChooseForSearch(*main, ChooseMode::Single, ReportOptions::Offered));
  EXPECT_EQ(asked.initialFolder.toStdString(), app.AppDir());
  EXPECT_EQ(asked.title, "Select the report path and name");
  EXPECT_TRUE(asked.folderMustExist);
  EXPECT_EQ(main->Run().plugins().ReportPath, own);
  EXPECT_EQ(ReadBytes(own), "");
}

TEST_F(ChooserTest, CancelOrNoLibraryChangesNothing) {
  std::ofstream(app.path / "~defrep.rep") << "old report";
  std::ofstream(app.path / "~temp.drg") << "old input";
  PluginRunStaging::plugins(main->Run()).ShowReport = false;
  PluginRunStaging::plugins(main->Run()).ReportPath = "before";
  // The first round has no library open: both boxes are empty and Escape closes the dialog. The
  // second makes a choice that could be accepted and then cancels it with the button.
  OnModal<TfmChoose>([](TfmChoose* d) {
    EXPECT_EQ(Named<QComboBox>(*d, "cbLib1")->count(), 0);
    EXPECT_EQ(Named<QComboBox>(*d, "cbLib2")->count(), 0);
    EXPECT_FALSE(Named<QPushButton>(*d, "bOK")->isEnabled());
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_FALSE(ChooseForSearch(*main, ChooseMode::Pair, ReportOptions::Offered));

  ASSERT_TRUE(Open(app.Library()));
  OnModal<TfmChoose>([](TfmChoose* d) {
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);
    Named<QPushButton>(*d, "bCancel")->click();
  });
  EXPECT_FALSE(ChooseForSearch(*main, ChooseMode::Single, ReportOptions::Offered));
  EXPECT_EQ(Bytes("~defrep.rep"), "old report");
  EXPECT_EQ(Bytes("~temp.drg"), "old input");
  EXPECT_FALSE(main->Run().plugins().ShowReport);
  EXPECT_EQ(main->Run().plugins().ReportPath, "before");
  EXPECT_EQ(main->Run().firstGraph().fileName, "");
}

TEST_F(ChooserTest, InputFileThatCannotBeCreatedIsReportedAndTheChoiceStands) {
  ASSERT_TRUE(Open(app.Library()));
  // A folder that bears the name of the input file cannot be opened for writing, which makes
  // creating the file fail.
  std::filesystem::create_directory(app.path / "~temp.drg");
  OnModal<TfmChoose>([](TfmChoose* d) {
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);
    Named<QPushButton>(*d, "bOK")->click();
  });
  // The optional still holds the choice; the failure shows in the recorded message, and a caller
  // cannot learn of it from this result.
  EXPECT_TRUE(ChooseForSearch(*main, ChooseMode::Single, ReportOptions::Offered));
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"Can't create out file", "Error"}}));
}

}  // namespace
