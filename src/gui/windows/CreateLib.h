#pragma once
// The "Creating Library..." dialog: sizes, step and number of the trees a generator plug-in
// writes, and the file of the new library.

#include <QDialog>
#include <QString>
#include <functional>

#include "widgets/FileDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;

class TfmCreateLib : public QDialog {
  Q_OBJECT

 public:
  // appDir ends with '/'; "Brouse" starts in its data folder.
  TfmCreateLib(const QString& appDir, QWidget* parent);

  // The new library's full path once "Brouse" has chosen one.
  bool libraryChosen() const { return libraryChosen_; }
  const QString& libraryPath() const { return libraryPath_; }

  // Reads the whole number in edit into value; shows the conversion error and returns false
  // when the text is none.
  static bool ReadNumber(const QLineEdit* edit, long long& value);

  void FormCreate();
  void UpDown1Click();
  void UpDown2Click();
  void UpDown3Click();
  void UpDown4Click();
  void bBrouseClick();

  // The file dialog; tests put the chosen name here.
  std::function<QString(const OpenFileRequest&)> chooseFile;
  // Asked about a file the dialog gave; false leaves the choice as it was.
  std::function<bool(const QString& path)> acceptLibrary;

  QLineEdit* eMinNum;
  UpDown* UpDown1;
  QLineEdit* eMaxNum;
  UpDown* UpDown2;
  QLineEdit* eStep;
  UpDown* UpDown3;
  QLineEdit* eNum;
  UpDown* UpDown4;
  QPushButton* bBrouse;
  QPushButton* bOK;
  QPushButton* bCancel;
  QLabel* lbPath;

 private:
  // number = (max - min) / step + 1, written into eNum; a step of 0 leaves the number as it is.
  void RecomputeNumber();
  // Sets the other up-downs' limits from min and max: which = 1 after the minimum's arrows,
  // 2 after the maximum's.
  bool UpdateLimits(int which);

  QString appDir_;
  QString libraryPath_;
  bool libraryChosen_ = false;
};
