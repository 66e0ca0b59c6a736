// What users expect where the program's own design is silent: files opened from the
// command line and by drops, and rows copied out of a report window.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include "Workspace.h"
#include "support/MessageRecorder.h"
#include "support/Named.h"
#include "support/RunProgram.h"
#include "widgets/Grid.h"
#include "widgets/RowCopy.h"
#include "windows/About.h"
#include "windows/FileDrop.h"
#include "windows/Library.h"
#include "windows/Main.h"
#include "windows/Report.h"

namespace {

// Drives the real main window through opening files and copying rows, with a new workspace,
// message recorder and window for each test. Files from a parsed argument list and files from a
// drop both end in OpenFileInWindow, and the tests then look at the child windows that result. One
// test instead starts the built program as a separate process and reads what it prints. The
// fixture's constructor writes the small report that the opening, drop and copy tests share.
const char* const kReport = "3\r\nfirst substitution\r\nsecond\tone\r\nthird\r\n[Data]\r\n";

class ConveniencesTest : public testing::Test {
 protected:
  ConveniencesTest() {
    workspace.Write("three.rep", kReport);
    main.resize(900, 700);
    main.show();
  }

  // Counts the open child windows of type T: the cast gives null for a child of another type, so
  // that child adds 0 and a match adds 1.
  template <class T>
  int Windows() const {
    int count = 0;
    for (MdiChild* child : main.ChildWindows()) count += dynamic_cast<T*>(child) != nullptr;
    return count;
  }

  // The order of these members matters: main is built last and destroyed first, so the recorder
  // and the workspace outlive the window that uses them.
  MessageRecorder messages;
  Workspace workspace;
  TfmMain main;
};

TEST_F(ConveniencesTest, FilesGivenAtStartOpenAsFromTheMenu) {
  const ProgramArguments arguments = ParseProgramArguments({"data/trees.drg", "three.rep", "data/gone.drg"});
  // Parsing keeps all three names, even data/gone.drg, which fails only when it is opened. The
  // assertion also stops the test before the indexing of files below if a name was left out.
  ASSERT_TRUE(arguments.leftOut.empty());
  // Checked before anything is open, so that the same entry being enabled at the end must come
  // from the opened files.
  EXPECT_FALSE(NamedAction(main, "miDraw")->isEnabled());
  EXPECT_TRUE(OpenFileInWindow(main, arguments.files[0]));
  EXPECT_TRUE(OpenFileInWindow(main, arguments.files[1]));
  EXPECT_FALSE(OpenFileInWindow(main, arguments.files[2]));
  ASSERT_EQ(main.ChildWindows().size(), 2);
  auto* library = dynamic_cast<TfmLibrary*>(main.ChildWindows()[0]);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->FileName(), workspace.Path("data/trees.drg"));
  EXPECT_EQ(Windows<TfmReport>(), 1);
  // The Tools entries follow as after File > Open > Library.
  EXPECT_TRUE(NamedAction(main, "miDraw")->isEnabled());
  EXPECT_TRUE(NamedMenu(main, "miRunSearch")->menuAction()->isEnabled());
  // The file that failed to open is reported by the return value alone, without a box.
  EXPECT_TRUE(messages.messages.empty());
}

// The program takes what it can from its command line and always starts.
TEST_F(ConveniencesTest, ProgramStartsWithWhatItCannotUseLeftOut) {
  workspace.Write("notes.txt", "x");
  QProcess program;
  // The file names passed below are relative, so they resolve against this directory.
  program.setWorkingDirectory(QString::fromStdString(workspace.AppDir()));
  program.start(QUENLOR_PROGRAM, {"--frobnicate", "notes.txt", "data/examples.drg"});
  ASSERT_TRUE(program.waitForStarted(20000));
  QByteArray errors;
  QString notes;  // the program's own lines, without Qt's
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        errors += program.readAllStandardError();
        // Each poll rebuilds notes from all bytes received so far; without the clearing, lines
        // found by an earlier poll would be counted again.
        notes.clear();
        for (const QByteArray& line : errors.split('\n')) {
          if (line.startsWith("quenlor: ")) notes += line + '\n';
        }
        // Checking the state as well ends the wait early if the program exits before printing two
        // lines.
        return notes.count('\n') >= 2 || program.state() == QProcess::NotRunning;
      },
      60000));
  EXPECT_EQ(
      notes.toStdString(),
      "quenlor: unknown option '--frobnicate' left out\n"
      "quenlor: 'notes.txt' is neither a library (.drg, .g6, .s6, .edges) nor a .rep report; left out\n");
  EXPECT_FALSE(program.waitForFinished(1500)) << "exit status " << program.exitCode();
  program.kill();
  program.waitForFinished(20000);

  // An unknown option ahead of --version must neither stop it nor add to standard output, which is
  // compared whole.
  const ProgramRun version = RunProgram(QUENLOR_PROGRAM, {"--bogus", "--version"});
  EXPECT_EQ(version.status, 0);
  // The About box's version, whose text stays as it is.
  EXPECT_EQ(version.out, "quenlor 2.1\n");
  EXPECT_EQ(TAboutBox().Version->text(), "Version: 2.1.");
}

TEST_F(ConveniencesTest, DroppedLibrariesAndReportsOpenOthersAreRefused) {
  new FileDropFilter(&main, [this](const FileToOpen& file) { OpenFileInWindow(main, file); });
  QMimeData useless;
  // This also leaves notes.txt on disk, so the mixed drop below meets an existing file of the
  // wrong kind.
  useless.setUrls({QUrl::fromLocalFile(QString::fromStdString(workspace.Write("notes.txt", "x")))});
  QDragEnterEvent refused({10, 10}, Qt::CopyAction, &useless, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once and leaves ownership with the caller, so an event on the stack can
  // be asked for its verdict right afterwards.
  QApplication::sendEvent(&main, &refused);
  EXPECT_FALSE(refused.isAccepted());

  QMimeData files;
  // One usable library, one text file, one usable report and one remote address: the drop is
  // accepted as a whole, yet opens just two windows.
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(workspace.Path("data/examples.drg"))),
                 QUrl::fromLocalFile(QString::fromStdString(workspace.Path("notes.txt"))),
                 QUrl::fromLocalFile(QString::fromStdString(workspace.Path("three.rep"))),
                 QUrl("https://example.org/remote.drg")});
  QDragEnterEvent enter({10, 10}, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&main, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&main, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(Windows<TfmLibrary>(), 1);
  EXPECT_EQ(Windows<TfmReport>(), 1);
}

TEST_F(ConveniencesTest, CtrlCCopiesTheSelectedRowAsTabSeparatedText) {
  TfmReport* report = main.OpenReportWindow(workspace.Path("three.rep"));
  ASSERT_NE(report, nullptr);
  StringGrid* grid = Named<StringGrid>(*report, "sgSubsts");
  grid->setFocus();
  // Model rows count from 0 below the heading, so row 1 is the report's second line: its number 2,
  // a tab, then the text with its own tab kept.
  grid->setCurrentIndex(grid->model()->index(1, 1));
  // Emptied first, so that text left from earlier cannot satisfy the check.
  QApplication::clipboard()->clear();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "2\tsecond\tone\n");

  // Every selected row, in order, whatever the order of selection.
  EXPECT_EQ(RowsAsTabSeparated(*grid->model(), {0, 2}), "1\tfirst substitution\n3\tthird\n");
}

}  // namespace
