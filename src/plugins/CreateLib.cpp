/*
 * Runs the dialog that collects a size range, a step, a tree count and a path for a new library.
 * Step and count describe the same thing, so a click on an arrow of either one rewrites the other,
 * and a click on a size arrow rewrites the count. The edit texts are the shared state: handlers
 * parse them afresh and give up when one is not an integer. OK stays disabled until a file has
 * been chosen.
 */
#include "plugins/CreateLib.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "graph/Messages.h"
#include "platform/UpDown.h"

namespace {

// A maxLength of 0 leaves the line edit's own limit in place; the count field uses this.
QLineEdit* MakeEdit(QWidget* parent, const char* text, int maxLength, int y) {
  auto* edit = new QLineEdit(text, parent);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  edit->setGeometry(180, y, 50, 21);
  return edit;
}

// Position starts at min, so callers pass the number the buddy edit already shows.
UpDown* MakeUpDown(QLineEdit* buddy, QWidget* parent, int min, int max, int y) {
  auto* upDown = new UpDown(buddy, parent);
  upDown->setGeometry(230, y, 15, 21);
  upDown->setMinimum(min);
  upDown->setMaximum(max);
  upDown->setPosition(min);
  return upDown;
}

void MakeLabel(QWidget* parent, const char* text, int x, int y) { (new QLabel(text, parent))->move(x, y); }

}  // namespace

TfmCreateLib::TfmCreateLib(const QString& appDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      appDir_(appDir) {
  setWindowTitle("Creating Library...");
  setFixedSize(260, 220);
  MakeLabel(this, "Minimum size of trees to create:  ", 10, 10);
  MakeLabel(this, "Maximum size of trees to create:", 10, 36);
  MakeLabel(this, "Step:", 10, 60);
  MakeLabel(this, "Number of trees to create:", 10, 85);
  MakeLabel(this, "Path:", 10, 110);

  eMinNum = MakeEdit(this, "10", 3, 10);
  UpDown1 = MakeUpDown(eMinNum, this, 10, 100, 10);
  eMaxNum = MakeEdit(this, "20", 3, 35);
  UpDown2 = MakeUpDown(eMaxNum, this, 20, 200, 35);
  eStep = MakeEdit(this, "1", 3, 60);
  UpDown3 = MakeUpDown(eStep, this, 1, 100, 60);
  eNum = MakeEdit(this, "1", 0, 85);
  UpDown4 = MakeUpDown(eNum, this, 1, 100, 85);

  lbPath = new QLabel(this);
  lbPath->setGeometry(45, 111, 200, 39);
  lbPath->setWordWrap(true);
  lbPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  bOK = new QPushButton("OK", this);
  bOK->setGeometry(10, 160, 70, 25);
  bOK->setEnabled(false);
  bBrouse = new QPushButton("Brouse", this);
  bBrouse->setGeometry(90, 160, 70, 25);
  lbPath->setBuddy(bBrouse);
  bCancel = new QPushButton("Cancel", this);
  bCancel->setGeometry(170, 160, 70, 25);

  connect(UpDown1, &UpDown::clicked, this, &TfmCreateLib::UpDown1Click);
  connect(UpDown2, &UpDown::clicked, this, &TfmCreateLib::UpDown2Click);
  connect(UpDown3, &UpDown::clicked, this, &TfmCreateLib::UpDown3Click);
  connect(UpDown4, &UpDown::clicked, this, &TfmCreateLib::UpDown4Click);
  connect(bBrouse, &QPushButton::clicked, this, &TfmCreateLib::bBrouseClick);
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A replaceable callable, so bBrouseClick does not depend on the real file dialog.
  chooseFile = [this](const OpenFileRequest& request) { return ChooseFileToOpen(this, request); };
  FormCreate();
}

// Parsing as int but storing in long long keeps the callers' differences and sums from
// overflowing. On failure value becomes 0 and a message appears; callers stop at the first bad
// field, so one pass shows one message.
bool TfmCreateLib::ReadNumber(const QLineEdit* edit, long long& value) {
  bool ok = false;
  value = edit->text().trimmed().toInt(&ok);
  if (!ok) ShowMessage("'" + edit->text().toStdString() + "' is not a valid integer value.", "Error");
  return ok;
}

// Needs the edits and arrows already built. With the initial texts 10, 20 and 1 the count becomes
// (20 - 10) / 1 + 1 = 11.
void TfmCreateLib::FormCreate() {
  UpDown2Click();
  UpDown1Click();
  RecomputeNumber();
}

bool TfmCreateLib::UpdateLimits(int which) {
  long long min = 0, max = 0;
  if (!ReadNumber(eMinNum, min) || !ReadNumber(eMaxNum, max)) return false;
  // Each size bounds the other's arrows, so the minimum cannot be stepped above the maximum.
  if (which == 1) UpDown2->setMinimum(static_cast<int>(min));
  if (which == 2) UpDown1->setMaximum(static_cast<int>(max));
  UpDown4->setMaximum(static_cast<int>(max - min));
  return true;
}

void TfmCreateLib::UpDown1Click() {
  if (UpdateLimits(1)) RecomputeNumber();
}

void TfmCreateLib::UpDown2Click() {
  if (UpdateLimits(2)) RecomputeNumber();
}

void TfmCreateLib::UpDown3Click() { RecomputeNumber(); }

void TfmCreateLib::RecomputeNumber() {
  long long min = 0, max = 0, step = 0;
  if (!ReadNumber(eMinNum, min) || !ReadNumber(eMaxNum, max) || !ReadNumber(eStep, step)) return;
  // Avoids dividing by zero; the count keeps its old text.
  if (step == 0) return;
  // Both ends count: sizes 10 to 20 with step 3 give 10, 13, 16, 19, so 10 / 3 + 1 = 4.
  eNum->setText(QString::number((max - min) / step + 1));
}

void TfmCreateLib::UpDown4Click() {
  long long number = 0, min = 0, max = 0;
  if (!ReadNumber(eNum, number) || !ReadNumber(eMinNum, min) || !ReadNumber(eMaxNum, max)) return;
  // One tree has no gap to divide by, so the step is made larger than the range: 11 for 10 to 20,
  // which RecomputeNumber turns back into 1. Otherwise number trees have number - 1 gaps, and 6
  // trees give 10 / 5 = 2.
  const long long step = number == 1 ? max - min + 1 : (max - min) / (number - 1);
  eStep->setText(QString::number(step));
}

void TfmCreateLib::bBrouseClick() {
  const QString file =
      chooseFile({"Library (*.drg)", appDir_ + "data/", "drg", "", "Choose new library", true});
  // Cancelling keeps an earlier choice and the state of OK.
  if (file.isEmpty()) return;
  libraryPath_ = file;
  libraryChosen_ = true;
  lbPath->setText(libraryPath_);
  bOK->setEnabled(true);
}
