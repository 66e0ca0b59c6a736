/*
 * Drives the main MDI window and its About box through Qt's own objects: menus and actions are
 * looked up by name, read or triggered, and the outcome is compared with fixed captions, flags and
 * geometry. Captions turns a list of actions into text, and Tools turns the enabled state of four
 * commands into one comparable value. No window is shared between tests; ChildWindowsTest opens
 * three report windows from temporary files before its test bodies run. Where a running event loop
 * would normally do the work, the tests send events, emit signals or flush deferred deletion
 * themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "ProcessRunner.h"
#include "plugins/DateTime.h"
#include "support/AppTest.h"
#include "support/Named.h"
#include "support/RunStaging.h"
#include "widgets/MdiChild.h"
#include "windows/About.h"
#include "windows/BatchCommands.h"
#include "windows/Main.h"

namespace {

// The captions a user sees: hidden entries left out.
QStringList Captions(const QList<QAction*>& actions) {
  QStringList captions;
  for (const QAction* action : actions) {
    // Visibility is tested first, so a hidden separator leaves no "-" behind. A positional check
    // on the result therefore also pins down where the visible separators stand.
    if (action->isVisible()) captions << (action->isSeparator() ? QString("-") : action->text());
  }
  return captions;
}

TEST(MainWindowTest, BuildsTheMenuTree) {
  TfmMain main;
  // Built before any menu is read, and for its effect on main alone: the test keeps no pointer to
  // it.
  new BatchCommands(main);
  EXPECT_EQ(main.windowTitle(), " Quenlor (MDI Version)");
  EXPECT_EQ(Captions(main.menuBar()->actions()),
            (QStringList{"&File", "&Tools", "&Window", "&Help", "&Extras"}));
  EXPECT_EQ(Captions(NamedMenu(main, "miFile")->actions()), (QStringList{"&Open", "-", "&Exit"}));
  EXPECT_EQ(Captions(NamedMenu(main, "miOpen")->actions()),
            (QStringList{"&Library", "&Report", "Open nauty File..."}));
  EXPECT_EQ(Captions(NamedMenu(main, "miTools")->actions()),
            (QStringList{"&Run Search", "Run &Batch", "&Generate", "&Draw", "&Statistics"}));
  EXPECT_EQ(Captions(NamedMenu(main, "miWindow")->actions()), (QStringList{"&Cascade", "Tile "}));
  EXPECT_EQ(Captions(NamedMenu(main, "miHelp")->actions()), (QStringList{"&About..."}));
  // The shortcut belongs to the action that stands for the submenu, so it is read through
  // menuAction().
  EXPECT_EQ(NamedMenu(main, "miOpen")->menuAction()->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(NamedMenu(main, "miTools")->defaultAction(), NamedAction(main, "miStat"));
}

TEST(MainWindowTest, ExtrasFollowTheClassicMenusOnceTheyHoldACommand) {
  TfmMain main;
  QMenu* extras = NamedMenu(main, "miExtras");
  ASSERT_NE(extras, nullptr);
  EXPECT_EQ(Captions(extras->actions()),
            (QStringList{"&Graph Info...", "Cancel Run", "Capture plug-in diagnostics", "Last Run Details"}));
  // The window is the action's parent and deletes it, so the test must not.
  auto* command = new QAction("Command", &main);
  main.AddExtrasCommand(command);
  EXPECT_TRUE(extras->menuAction()->isVisible());
  EXPECT_EQ(Captions(main.menuBar()->actions()),
            (QStringList{"&File", "&Tools", "&Window", "&Help", "&Extras"}));
  // New commands go to the end of the menu, after the four entries checked above.
  EXPECT_EQ(extras->actions().back(), command);
}

TEST(MainWindowTest, ShowsTheLongPartOfEachHint) {
  TfmMain main;
  struct Case {
    QAction* action;
    const char* toolTip;
    const char* statusTip;
  } cases[] = {
      {NamedMenu(main, "miFile")->menuAction(), "File related commands", "File related commands"},
      {NamedMenu(main, "miOpen")->menuAction(), "Open", "Open a file"},
      {NamedAction(main, "miExit"), "Exit", "Exit application"},
      {NamedMenu(main, "miTools")->menuAction(), "Work Commands", "Work Commands"},
      {NamedMenu(main, "miWindow")->menuAction(), "Window related commands", "Window related commands"},
      {NamedAction(main, "miCascade"), "Cascade", "Cascade"},
      {NamedAction(main, "miTileH"), "Tile Horizontally", "Tile Horizontally"},
      {NamedMenu(main, "miHelp")->menuAction(), "Help topics", "Help topics"},
      {NamedAction(main, "miAbout"), "About", "Displays program information, version number, and copyright"},
  };
  // The two texts are checked separately because they may differ: miOpen has "Open" as its tool
  // tip but "Open a file" for the status bar.
  for (const Case& c : cases) {
    EXPECT_EQ(c.action->toolTip(), c.toolTip);
    EXPECT_EQ(c.action->statusTip(), c.statusTip);
  }
}

TEST(MainWindowTest, StopsShowingHintsOnceSwitchedOff) {
  TfmMain main;
  main.show();
  QStatusTipEvent hint("Open a file");
  // Sending the event straight to the window has the effect of hovering over a menu entry, without
  // a mouse or an open menu.
  QCoreApplication::sendEvent(&main, &hint);
  EXPECT_EQ(main.statusBar()->currentMessage(), "Open a file");
  main.SetAutoHint(false);
  // A different text is put up after the switch, so that a hint still being handled would show: it
  // would replace "Embeddings" with "Exit application".
  main.ShowStatusText("Embeddings");
  QStatusTipEvent later("Exit application");
  QCoreApplication::sendEvent(&main, &later);
  EXPECT_EQ(main.statusBar()->currentMessage(), "Embeddings");
  main.ShowStatusText("Done!!!");
  EXPECT_EQ(main.statusBar()->currentMessage(), "Done!!!");
}

// The enabled flags in the order search, batch, generate, draw. The defaulted comparison goes
// member by member, so one EXPECT_EQ covers the four.
struct ToolsState {
  bool search, batch, generate, draw;
  bool operator==(const ToolsState&) const = default;
};

ToolsState Tools(const TfmMain& main) {
  // Two of the entries are submenus, whose state sits on their menuAction(); the other two are
  // plain actions. The lookups are dereferenced at once, so the four names must exist in the
  // window.
  return {NamedMenu(main, "miRunSearch")->menuAction()->isEnabled(),
          NamedAction(main, "miRunBatch")->isEnabled(),
          NamedMenu(main, "miGenerate")->menuAction()->isEnabled(), NamedAction(main, "miDraw")->isEnabled()};
}

TEST(MainWindowTest, SetsTheToolsEntriesByEvent) {
  TfmMain main;
  new BatchCommands(main);
  // No plug-ins registered yet: both plug-in menus start disabled.
  EXPECT_EQ(Tools(main), (ToolsState{false, false, false, false}));
  EXPECT_TRUE(NamedAction(main, "miStat")->isEnabled());

  // The events act on one window in turn, so each expectation also depends on the state before it.
  // A chosen library leaves Generate off here, and the completed plug-in further down leaves Draw
  // off.
  main.UpdateTools(ToolsEvent::LibraryChosen);
  EXPECT_EQ(Tools(main), (ToolsState{true, true, false, true}));
  main.UpdateTools(ToolsEvent::LastLibraryClosed);
  EXPECT_EQ(Tools(main), (ToolsState{false, false, false, false}));
  main.UpdateTools(ToolsEvent::PluginCompleted);
  EXPECT_EQ(Tools(main), (ToolsState{true, true, true, false}));
  main.UpdateTools(ToolsEvent::PluginStarted);
  EXPECT_EQ(Tools(main), (ToolsState{false, false, false, false}));

  // During a run a chosen library enables only Draw.
  ProcessRunner running;
  // processHandle gives access to the pointer itself. Pointing it at a runner that was never
  // started is enough for the window to treat a run as going on.
  PluginRunStaging::processHandle(main.Run()) = &running;
  main.UpdateTools(ToolsEvent::LibraryChosen);
  EXPECT_EQ(Tools(main), (ToolsState{false, false, false, true}));
  // The runner is declared after the window and so destroyed before it. Without this reset the
  // window would be torn down with a pointer to a dead object.
  PluginRunStaging::processHandle(main.Run()) = nullptr;
}

TEST(MainWindowTest, TakesTheWholeWorkingDirectory) {
  TempDir folder;
  // Far beyond 128 characters.
  std::filesystem::path deep = folder.File(std::string(100, 'a'));
  deep /= std::string(100, 'b');
  std::filesystem::create_directories(deep);
  // The working directory belongs to the whole process, so it is kept here and put back before the
  // checks; otherwise later tests would start inside a temporary folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  // The two readings enclose the construction, so the session start can be checked without knowing
  // the exact time.
  const double earliest = NowDateTime();
  TfmMain main;
  const double latest = NowDateTime();
  std::filesystem::current_path(before);
  EXPECT_EQ(main.AppDir(), deep.string() + "/");
  EXPECT_GE(main.SessionStart(), earliest);
  EXPECT_LE(main.SessionStart(), latest);
}

class ChildWindowsTest : public testing::Test {
 protected:
  // The frame is sized and shown before the children open, so that the area they are laid out in
  // has its real size. The files r0.rep to r2.rep hold the count 1 and one line.
  ChildWindowsTest() {
    main.resize(900, 700);
    main.show();
    for (int k = 0; k < 3; ++k)
      main.OpenReportWindow(folder.Write("r" + std::to_string(k) + ".rep", "1\nx\n"));
  }
  TempDir folder;
  TfmMain main;
};

TEST_F(ChildWindowsTest, TilesOneAboveTheOther) {
  NamedAction(main, "miTileH")->trigger();
  const QRect area = main.findChild<QMdiArea*>()->viewport()->rect();
  // Integer division: a viewport 640 pixels high gives 213 for each window, tops at 0, 213 and
  // 426, and one row left over at the bottom.
  const int height = area.height() / 3;
  int top = 0;
  for (QMdiSubWindow* window : main.findChild<QMdiArea*>()->subWindowList(QMdiArea::CreationOrder)) {
    EXPECT_EQ(window->geometry(), QRect(0, top, area.width(), height));
    top += height;
  }
}

// What tiling is for: the shown windows fill the frame's width, one above the other in the
// order they were opened, equally high, without overlap, leaving less than a pixel a window.
TEST(MainWindowTest, TilingStacksTheWindowsOverTheWholeArea) {
  TempDir folder;
  for (const QSize frame : {QSize(900, 700), QSize(640, 481), QSize(1280, 1023)}) {
    for (int count = 1; count <= 4; ++count) {
      // A new frame for each size and count, so no window of an earlier round takes part in the
      // tiling.
      TfmMain main;
      main.resize(frame);
      main.show();
      for (int k = 0; k < count; ++k)
        main.OpenReportWindow(folder.Write("t" + std::to_string(k) + ".rep", "1\nx\n"));
      NamedAction(main, "miTileH")->trigger();
      const QRect area = main.findChild<QMdiArea*>()->viewport()->rect();
      const QList<QMdiSubWindow*> windows =
          main.findChild<QMdiArea*>()->subWindowList(QMdiArea::CreationOrder);
      ASSERT_EQ(windows.size(), count);
      int below = 0;
      for (QMdiSubWindow* window : windows) {
        const QRect g = window->geometry();
        EXPECT_EQ(g.left(), 0);
        EXPECT_EQ(g.width(), area.width());
        EXPECT_EQ(g.top(), below);
        EXPECT_EQ(g.height(), windows.front()->height());
        // QRect::bottom() is the last row inside the rectangle, so one more is the row where the
        // next window must start.
        below = g.bottom() + 1;
      }
      EXPECT_LE(below, area.height());
      // What is left is the remainder of the division. Four windows in 1003 rows get 250 each and
      // leave 3, which is less than 4.
      EXPECT_LT(area.height() - below, count);
    }
  }
}

TEST_F(ChildWindowsTest, CascadesAndListsTheWindows) {
  NamedAction(main, "miCascade")->trigger();
  const QList<QMdiSubWindow*> windows = main.findChild<QMdiArea*>()->subWindowList(QMdiArea::CreationOrder);
  EXPECT_LT(windows[0]->x(), windows[1]->x());
  EXPECT_LT(windows[1]->y(), windows[2]->y());

  // The window list is filled in when the menu is about to open. Nothing opens it here, so the
  // signal is emitted by hand; two commands, a separator and three windows make six entries.
  emit NamedMenu(main, "miWindow")->aboutToShow();
  const QStringList captions = Captions(NamedMenu(main, "miWindow")->actions());
  ASSERT_EQ(captions.size(), 6);
  EXPECT_EQ(captions.mid(0, 3), (QStringList{"&Cascade", "Tile ", "-"}));
  EXPECT_TRUE(captions[3].startsWith("&1 ") && captions[3].contains("r0.rep")) << captions[3].toStdString();
  EXPECT_TRUE(captions[5].startsWith("&3 ") && captions[5].contains("r2.rep"));
  // Captions skips hidden entries, so index 3 means the same entry in both lists as long as
  // nothing hidden stands before it.
  NamedMenu(main, "miWindow")->actions()[3]->trigger();
  EXPECT_EQ(main.findChild<QMdiArea*>()->activeSubWindow(), windows[0]);
}

// The MDI frame's keys, as the platform's frame has them; Ctrl+O stays shown and does nothing.
TEST_F(ChildWindowsTest, KeysSwitchAndCloseTheChildren) {
  main.activateWindow();
  // Key handling depends on focus, which needs an active window; there is no point in going on
  // without one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* area = main.findChild<QMdiArea*>();
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  area->setActiveSubWindow(windows[0]);
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The focus is looked up again for each key press, because switching or closing a child moves
    // it.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &main;
    QTest::keyClick(focus, key, modifiers);
  };
  press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(area->currentSubWindow(), windows[1]);
  press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(area->currentSubWindow(), windows[2]);
  // Qt reports Tab with Shift held as Key_Backtab, so that is the key to send for going backwards.
  press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(area->currentSubWindow(), windows[1]);
  press(Qt::Key_F4, Qt::ControlModifier);
  // Closing schedules the child for deletion, which waits for an event loop. Flushing those events
  // removes it before the list is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QList<QMdiSubWindow*> left = area->subWindowList(QMdiArea::CreationOrder);
  EXPECT_EQ(left, (QList<QMdiSubWindow*>{windows[0], windows[2]}));
  press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(area->subWindowList().size(), 2);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ChildWindowsTest, ExitClosesTheFrameWithItsChildren) {
  NamedAction(main, "miExit")->trigger();
  EXPECT_FALSE(main.isVisible());
}

TEST(AboutBoxTest, ShowsTheProductAndItsFeatures) {
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), "About");
  EXPECT_EQ(box.size(), QSize(298, 213));
  EXPECT_EQ(box.ProductName->text(), "Product: Quenlor MDI");
  EXPECT_EQ(box.Version->text(), "Version: 2.1.");
  // Splitting at line breaks compares the text line by line, including the empty first line and
  // the closing row of 46 dots.
  EXPECT_EQ(box.Memo1->toPlainText().split('\n'),
            (QStringList{"", "       Features:", "    1) Statistic window.", "    2) Draw function.",
                         "    3) Limited non-trees functionality.", "    " + QString(46, '.')}));
  EXPECT_TRUE(box.Memo1->isReadOnly());
  EXPECT_EQ(box.OKButton->text(), "OK");
  EXPECT_TRUE(box.OKButton->isDefault());
  box.show();
  box.OKButton->click();
  EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(AboutBoxTest, OpensModallyFromTheHelpMenu) {
  TfmMain main;
  main.show();
  bool shown = false;
  // The timer has to be set before the menu action is triggered, since trigger() does not return
  // until the modal box closes. It fires inside the box's own event loop and clicks OK there.
  QTimer::singleShot(0, [&] {
    auto* box = dynamic_cast<TAboutBox*>(QApplication::activeModalWidget());
    shown = box != nullptr;
    if (box) box->OKButton->click();
  });
  NamedAction(main, "miAbout")->trigger();
  EXPECT_TRUE(shown);
}

}  // namespace
