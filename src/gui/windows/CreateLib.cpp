#include "windows/CreateLib.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "graph/Messages.h"
#include "widgets/MinimizeName.h"
#include "widgets/UpDown.h"

namespace {

// One row of the dialog: a label, then an edit with its up-down right beside it.
UpDown* AddRow(QGridLayout* grid, int row, const char* label, QLineEdit*& edit, const char* text,
               int maxLength, int min, int max) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(label, parent), row, 0);
  edit = new QLineEdit(text, parent);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  edit->setFixedSize(50, 21);
  auto* upDown = new UpDown(edit, parent);
  upDown->setFixedSize(15, 21);
  upDown->setMinimum(min);
  upDown->setMaximum(max);
  upDown->setPosition(min);
  auto* pair = new QHBoxLayout;
  pair->setSpacing(0);
  pair->addWidget(edit);
  pair->addWidget(upDown);
  grid->addLayout(pair, row, 1);
  return upDown;
}

QPushButton* AddButton(QHBoxLayout* row, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setFixedSize(70, 25);
  row->addWidget(button);
  return button;
}

}  // namespace

TfmCreateLib::TfmCreateLib(const QString& appDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      appDir_(appDir) {
  setWindowTitle("Creating Library...");
  // A grid rather than fixed places: the labels keep their room in any font.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  UpDown1 = AddRow(grid, 0, "Minimum size of trees to create:  ", eMinNum, "10", 3, 10, 100);
  UpDown2 = AddRow(grid, 1, "Maximum size of trees to create:", eMaxNum, "20", 3, 20, 200);
  UpDown3 = AddRow(grid, 2, "Step:", eStep, "1", 3, 1, 100);
  UpDown4 = AddRow(grid, 3, "Number of trees to create:", eNum, "1", 0, 1, 100);

  grid->addWidget(new QLabel("Path:", this), 4, 0, Qt::AlignTop);
  lbPath = new QLabel(this);
  lbPath->setFixedSize(270, 39);
  lbPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(lbPath, 5, 0, 1, 2);

  auto* buttons = new QHBoxLayout;
  bOK = AddButton(buttons, "OK", this);
  bOK->setEnabled(false);
  bBrouse = AddButton(buttons, "Brouse", this);
  lbPath->setBuddy(bBrouse);
  bCancel = AddButton(buttons, "Cancel", this);
  buttons->addStretch();
  grid->addLayout(buttons, 6, 0, 1, 2);
  setTabOrder(eNum, bBrouse);
  setTabOrder(bBrouse, bOK);
  setTabOrder(bOK, bCancel);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(UpDown1, &UpDown::clicked, this, &TfmCreateLib::UpDown1Click);
  connect(UpDown2, &UpDown::clicked, this, &TfmCreateLib::UpDown2Click);
  connect(UpDown3, &UpDown::clicked, this, &TfmCreateLib::UpDown3Click);
  connect(UpDown4, &UpDown::clicked, this, &TfmCreateLib::UpDown4Click);
  connect(bBrouse, &QPushButton::clicked, this, &TfmCreateLib::bBrouseClick);
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  chooseFile = [this](const OpenFileRequest& request) { return ChooseFileToOpen(this, request); };
  FormCreate();
}

bool TfmCreateLib::ReadNumber(const QLineEdit* edit, long long& value) {
  bool ok = false;
  value = edit->text().trimmed().toInt(&ok);
  if (!ok)
    ShowMessage(
        {.caption = "Error", .text = "'" + edit->text().toStdString() + "' is not a valid integer value."});
  return ok;
}

void TfmCreateLib::FormCreate() {
  UpDown2Click();
  UpDown1Click();
  RecomputeNumber();
}

bool TfmCreateLib::UpdateLimits(int which) {
  long long min = 0, max = 0;
  if (!ReadNumber(eMinNum, min) || !ReadNumber(eMaxNum, max)) return false;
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
  if (step == 0) return;
  eNum->setText(QString::number((max - min) / step + 1));
}

void TfmCreateLib::UpDown4Click() {
  long long number = 0, min = 0, max = 0;
  if (!ReadNumber(eNum, number) || !ReadNumber(eMinNum, min) || !ReadNumber(eMaxNum, max)) return;
  const long long step = number == 1 ? max - min + 1 : (max - min) / (number - 1);
  eStep->setText(QString::number(step));
}

void TfmCreateLib::bBrouseClick() {
  const QString file =
      chooseFile({"Library (*.drg)", appDir_ + "data/", "drg", "", "Choose new library", true});
  if (file.isEmpty()) return;
  libraryPath_ = file;
  libraryChosen_ = true;
  lbPath->setText(MinimizeName(libraryPath_, lbPath->fontMetrics(), lbPath->width()));
  lbPath->setToolTip(libraryPath_);
  bOK->setEnabled(true);
}
