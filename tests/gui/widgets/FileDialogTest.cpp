// The real file dialog and message box: what they take, and where they open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <fstream>

#include "support/Named.h"
#include "support/PluginWindows.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "windows/ChooseGraph.h"
#include "windows/CreateLib.h"

namespace {

// Offers path in the dialog that shows and presses its OK; returns whether the dialog then
// stayed open. A question box that comes up meanwhile is answered No and counted.
bool OfferAndAccept(QFileDialog* dialog, const QString& path, int& questions) {
  dialog->selectFile(path);
  QTimer::singleShot(50, [&questions] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++questions;
      box->done(QMessageBox::No);
    }
  });
  static_cast<QDialog*>(dialog)->accept();  // as its OK button does
  QTest::qWait(100);
  const bool open = dialog->isVisible();
  if (open) dialog->reject();
  return open;
}

class FileDialogTest : public testing::Test {
 protected:
  // Offers path in the next file dialog; returns whether that dialog then stayed open.
  void Offer(const QString& path, bool& stayedOpen) {
    OnModal<QFileDialog>([&, path](QFileDialog* d) {
      EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
      stayedOpen = OfferAndAccept(d, path, questions);
    });
  }

  TempDir dir;
  QString folder = QString::fromStdString(dir.Slash());
  int questions = 0;
};

TEST_F(FileDialogTest, NewLibraryDialogTakesNewAndExistingNamesWithoutAQuestion) {
  std::filesystem::create_directory(dir.path / "data");
  std::ofstream(dir.path / "data/old.drg") << "1\r\n";
  TfmCreateLib d(folder, nullptr);
  bool stayedOpen = true;
  OnModal<QFileDialog>([&](QFileDialog* f) {
    EXPECT_EQ(f->windowTitle(), "Choose new library");
    EXPECT_EQ(f->nameFilters(), QStringList{"Library (*.drg)"});
    EXPECT_EQ(f->defaultSuffix(), "drg");
    EXPECT_EQ(f->directory().absolutePath() + "/", folder + "data/");
    stayedOpen = OfferAndAccept(f, folder + "data/old.drg", questions);
  });
  Named<QPushButton>(d, "bBrouse")->click();
  EXPECT_FALSE(stayedOpen);
  EXPECT_EQ(d.libraryPath(), folder + "data/old.drg");
  Offer(folder + "data/new.drg", stayedOpen);
  Named<QPushButton>(d, "bBrouse")->click();
  EXPECT_EQ(d.libraryPath(), folder + "data/new.drg");
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(std::ifstream(dir.path / "data/old.drg").get(), '1');  // choosing writes nothing
}

TEST_F(FileDialogTest, ReportDialogNeedsAFolderThatExists) {
  TfmChoose d(folder, ChooseMode::Single, ReportOptions::Offered, nullptr);
  Named<QCheckBox>(d, "cbDefRep")->setChecked(false);
  const QString before = Named<QLabel>(d, "lbRepPath")->text();
  bool stayedOpen = false;
  Offer("/no/such/folder/out.rep", stayedOpen);
  Named<QPushButton>(d, "bBrouse")->click();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Named<QLabel>(d, "lbRepPath")->text(), before);
  Offer(folder + "out.rep", stayedOpen);  // the file need not exist
  Named<QPushButton>(d, "bBrouse")->click();
  EXPECT_FALSE(stayedOpen);
  EXPECT_EQ(Named<QLabel>(d, "lbRepPath")->text(), folder + "out.rep");

  OpenFileRequest report{"Report file (*.rep);;Any file (*)", folder, "rep", ""};
  report.folderMustExist = true;
  EXPECT_FALSE(Acceptable(report, folder + "missing/out.rep"));
  EXPECT_TRUE(Acceptable(report, "/out.rep"));
  report.folderMustExist = false;
  EXPECT_TRUE(Acceptable(report, "/no/such/folder/out.rep"));
  report.requiredExtension = ".rep";
  EXPECT_FALSE(Acceptable(report, folder + "out.txt"));
}

// Under a window manager a window that does not stay on top opens behind one that does: what
// a stay-on-top dialog opens belongs to it and stays on top as well.
TEST_F(FileDialogTest, BoxesAndDialogsOfAStayOnTopDialogBelongToItAndStayInFront) {
  MessageRecorder recorder;  // restores the handler that InstallMessageBoxes replaces
  InstallMessageBoxes();
  QWidget elsewhere;
  TfmCreateLib createLib(folder, nullptr);
  createLib.chooseFile = [&](const OpenFileRequest& r) { return ChooseFileToOpen(&elsewhere, r); };
  QWidget* fileParent = nullptr;
  QWidget* boxParent = nullptr;
  bool fileOnTop = false, boxOnTop = false;
  OnModal<TfmCreateLib>([&](TfmCreateLib* d) {
    OnModal<QFileDialog>([&](QFileDialog* f) {
      fileParent = f->parentWidget();
      fileOnTop = f->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      f->reject();
      OnModal<QMessageBox>([&](QMessageBox* box) {
        boxParent = box->parentWidget();
        boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->accept();
        QTimer::singleShot(0, d, &QDialog::reject);
      });
      ShowMessage({.caption = "Can't create out file", .text = "Error"});
    });
    Named<QPushButton>(*d, "bBrouse")->click();
  });
  createLib.exec();
  EXPECT_EQ(fileParent, &createLib);
  EXPECT_TRUE(fileOnTop);
  EXPECT_EQ(boxParent, &createLib);
  EXPECT_TRUE(boxOnTop);
}

}  // namespace
