// The frame under openbox on a display of its own (under-openbox.sh), driven as a person
// drives it: xdotool's keys reach the focused window as typed ones, and the window manager
// maximises the frame after the program has already opened its libraries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/LibraryFile.h"
#include "graph/Messages.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "widgets/MessageBox.h"
#include "windows/Library.h"
#include "windows/Main.h"
#include "windows/View.h"

namespace {

namespace fs = std::filesystem;

class WindowManagerTest : public testing::Test {
 protected:
  WindowManagerTest() : previous_(fs::current_path()) {
    fs::copy(fs::path(QUENLOR_SOURCE_WORKSPACE) / "data", temp_.path / "data", fs::copy_options::recursive);
    fs::current_path(temp_.path);
    main = std::make_unique<TfmMain>();
    main->showMaximized();
    area = main->findChild<QMdiArea*>();
  }
  ~WindowManagerTest() override {
    main.reset();
    fs::current_path(previous_);
  }

  std::string Library(const char* name) const { return (temp_.path / "data" / name).string(); }

  // Waits until the window manager has maximised the frame and given it the focus.
  void Settle() {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QProcess::execute("xdotool", {"windowactivate", "--sync", QString::number(main->winId())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isActiveWindow() && main->width() > 1500; }, 10000));
    QTest::qWait(300);
  }

  // Types keys (xdotool's names: "ctrl+Tab") into the focused window.
  static void Type(const char* keys) { ASSERT_EQ(QProcess::execute("xdotool", {"key", keys}), 0) << keys; }

  QList<QMdiSubWindow*> Children() const { return area->subWindowList(QMdiArea::CreationOrder); }

  MessageRecorder messages;
  std::unique_ptr<TfmMain> main;
  QMdiArea* area = nullptr;

 private:
  TempDir temp_;
  fs::path previous_;
};

// Opened from the command line while the frame is still being maximised, and then from the
// menu: every library window ends up inside the visible area.
TEST_F(WindowManagerTest, LibraryWindowsOpenInsideTheMaximisedFrame) {
  const auto open = [&](int k) {
    return main->OpenLibraryWindow(Library(k % 2 ? "trees.drg" : "examples.drg"));
  };
  for (int k = 0; k < 8; ++k) ASSERT_NE(open(k), nullptr);
  Settle();
  for (int k = 0; k < 8; ++k) ASSERT_NE(open(k), nullptr);
  QTest::qWait(200);
  const QRect visible = area->viewport()->rect();
  for (QMdiSubWindow* window : Children()) {
    EXPECT_TRUE(visible.contains(window->geometry()))
        << window->x() << "," << window->y() << " in " << visible.width() << "x" << visible.height();
  }
}

TEST_F(WindowManagerTest, KeysSwitchAndCloseTheChildren) {
  for (const char* name : {"examples.drg", "trees.drg", "non-trees.drg"})
    ASSERT_NE(main->OpenLibraryWindow(Library(name)), nullptr);
  Settle();
  const QList<QMdiSubWindow*> windows = Children();
  area->setActiveSubWindow(windows[0]);
  const auto current = [&](QMdiSubWindow* expected) {
    // The key's release, Ctrl's included, must not move on again.
    return QTest::qWaitFor([&] { return area->currentSubWindow() == expected; }, 5000) &&
           (QTest::qWait(200), area->currentSubWindow() == expected);
  };
  Type("ctrl+Tab");
  EXPECT_TRUE(current(windows[1]));
  Type("ctrl+Tab");
  EXPECT_TRUE(current(windows[2]));
  Type("ctrl+shift+Tab");
  EXPECT_TRUE(current(windows[1]));
  Type("ctrl+F4");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Children().size() == 2; }, 5000));
  EXPECT_EQ(Children(), (QList<QMdiSubWindow*>{windows[0], windows[2]}));
  // Ctrl+O is shown beside "&Open" and does nothing.
  Type("ctrl+o");
  QTest::qWait(300);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Children().size(), 2);
}

TEST_F(WindowManagerTest, CascadeFromTheMenuLeavesTheViewAPicture) {
  const std::string path = Library("trees.drg");
  ASSERT_NE(main->OpenLibraryWindow(path), nullptr);
  LibraryIndex index;
  ReadLibraryIndex(path, index);
  auto* view = new TfmView;
  main->AddChildWindow(view, {696, 480})->showMaximized();
  view->OpenGraph({path, index.entries[2].offset});
  Settle();
  Type("alt+w");
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
  Type("c");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->parentWidget()->isMaximized(); }, 5000));
  QTest::qWait(200);
  EXPECT_GE(view->width(), 320);
  EXPECT_GE(view->height(), 200);
  EXPECT_EQ(view->imView->size(), view->size());
}

// A message box under the window manager is wide enough for its caption in openbox's title
// font (its default theme: sans, 8 points, bold) beside the icon and the three buttons it draws,
// so the caption shows whole; the texts are the program's own.
TEST_F(WindowManagerTest, MessageBoxesShowTheirCaptionsWhole) {
  Settle();
  InstallMessageBoxes();
  QFont title("Sans", 8, QFont::Bold);
  const QFontMetrics metrics(title);
  for (const char* caption : {"Error in data", "error in report", "Can't create out file"}) {
    int width = 0, frame = 0;
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
      QTest::qWait(300);
      width = box->width();
      frame = box->frameGeometry().width();
      shown = box->windowTitle();
      box->accept();
    });
    ShowMessage({.caption = caption, .text = "Error"});
    EXPECT_EQ(shown, caption);
    const int buttons = 4 * 22 + 16;  // icon, iconify, maximise, close, and the padding
    EXPECT_GE(std::max(width, frame), metrics.horizontalAdvance(caption) + buttons) << caption;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
