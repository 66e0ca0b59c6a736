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

  // The texts of the smallest and largest tree size and of the step.
  QString MinNumText() const;
  QString MaxNumText() const;
  QString StepText() const;

  // Reads the whole number in text into value; shows the conversion error and returns false
  // when the text is none.
  static bool ReadNumber(const QString& text, long long& value);

  void FormCreate();
  // The arrows of the minimum and the maximum move the other's limit and the count of sizes;
  // Step's arrows recompute the count, the count's arrows the step.
  void UpDown1Click();
  void UpDown2Click();
  void UpDown3Click();
  void UpDown4Click();
  // "Brouse": the file dialog for the new library.
  void bBrouseClick();

  // The file dialog; tests put the chosen name here.
  std::function<QString(const OpenFileRequest&)> chooseFile;
  // Asked about a file the dialog gave; false leaves the choice as it was.
  std::function<bool(const QString& path)> acceptLibrary;

 private:
  // Named as the controls are, so that tests find them.
  QLineEdit* eMinNum;  // the smallest tree size
  UpDown* UpDown1;     // its arrows
  QLineEdit* eMaxNum;  // the largest tree size
  UpDown* UpDown2;     // its arrows
  QLineEdit* eStep;    // the step between sizes
  UpDown* UpDown3;     // its arrows
  QLineEdit* eNum;     // "Number of trees to create": the count of sizes
  UpDown* UpDown4;     // its arrows
  QPushButton* bBrouse;
  QPushButton* bOK;
  QPushButton* bCancel;
  QLabel* lbPath;  // no caption; the chosen path is its tool tip

  // number = (max - min) / step + 1, written into eNum; a step of 0 leaves the number as it is.
  void RecomputeNumber();
  // Sets the other up-downs' limits from min and max after the arrows of one of them.
  enum class Moved { Minimum, Maximum };
  bool UpdateLimits(Moved moved);

  QString appDir_;
  QString libraryPath_;
  bool libraryChosen_ = false;
};
