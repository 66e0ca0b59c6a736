/*
 * Asks for the smallest and largest tree size, the step between sizes and the file of a new
 * library. The edits' texts are the shared state: each handler reads them afresh, so a number
 * typed by hand counts from the next click. Changing the minimum, maximum or step recomputes the
 * number of sizes, while changing that number recomputes the step. The OK button is enabled only
 * after bBrouseClick has taken a file, and the dialog itself creates no library.
 */
#include "windows/CreateLib.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "graph/Messages.h"
#include "text/Text.h"
#include "widgets/DialogButton.h"
#include "widgets/UpDown.h"

namespace {

// The dialog's outer bounds, less the frame of the platform it was laid out on (a 3-pixel
// border and a 23-pixel title bar): the controls keep their places and the margins beside
// and below them.
constexpr QPoint kPlace(252, 278);
// Works out to 254 x 194: two side borders off the width, the title bar and the bottom border off
// the height.
constexpr QSize kClientSize(260 - 2 * 3, 220 - 23 - 3);

QLabel* AddLabel(QWidget* parent, const QString& caption, int x, int y) {
  auto* label = new QLabel(caption, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// An edit at x,y (50 x 21) with its up-down right beside it (15 x 21).
UpDown* AddNumber(QWidget* parent, int y, QLineEdit*& edit, const char* text, int maxLength, int min,
                  int max) {
  // edit is handed back through the reference, and the up-down returned works on that edit.
  edit = new QLineEdit(text, parent);
  // A maxLength of 0 leaves the edit's own limit in place, as for the number of sizes.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  edit->setGeometry(180, y, 50, 21);
  auto* upDown = new UpDown(edit, parent);
  upDown->setGeometry(230, y, 15, 21);
  upDown->setMinimum(min);
  upDown->setMaximum(max);
  // Each caller passes the same number as text and as min, so the edit and the position start out
  // alike.
  upDown->setPosition(min);
  return upDown;
}

QPushButton* AddButton(QWidget* parent, const QString& caption, int x) {
  auto* button = new DialogButton(caption, parent);
  button->setGeometry(x, 160, 70, 25);
  return button;
}

}  // namespace

// The controls are created first, then named and connected, and FormCreate runs last because it
// reads the edits and sets limits on the up-downs.
TfmCreateLib::TfmCreateLib(const QString& appDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      appDir_(appDir) {
  setWindowTitle(tr("Creating Library..."));
  // A small sans face 11 pixels high; the condensed one keeps the labels clear of the edits.
  QFont small("DejaVu Sans Condensed");
  small.setPixelSize(11);
  // Must come before the labels are made: they inherit this font, and AddLabel sizes each one to
  // its text.
  setFont(small);
  setFixedSize(kClientSize);
  move(kPlace);

  AddLabel(this, tr("Minimum size of trees to create:  "), 10, 10);
  AddLabel(this, tr("Maximum size of trees to create:"), 10, 36);
  AddLabel(this, tr("Step:"), 10, 60);
  QLabel* Label4 = AddLabel(this, tr("Number of trees to create:"), 10, 85);
  AddLabel(this, tr("Path:"), 10, 110);
  lbPath = new QLabel(this);
  lbPath->setGeometry(45, 111, 200, 39);
  lbPath->setWordWrap(true);

  // Created in tab order.
  UpDown1 = AddNumber(this, 10, eMinNum, "10", 3, 10, 100);
  UpDown2 = AddNumber(this, 35, eMaxNum, "20", 3, 20, 200);
  UpDown3 = AddNumber(this, 60, eStep, "1", 3, 1, 100);
  UpDown4 = AddNumber(this, 85, eNum, "1", 0, 1, 100);
  // The caption reads as a count of trees; what the row holds is the count of sizes.
  const QString numberHint =
      tr("<p>The number of sizes from the minimum to the maximum in steps of Step. It is not "
         "passed to the generator, which decides how many trees of each size it writes.</p>");
  for (QWidget* w :
       {static_cast<QWidget*>(Label4), static_cast<QWidget*>(eNum), static_cast<QWidget*>(UpDown4)})
    w->setToolTip(numberHint);
  // Made before OK so that the tab order goes from the numbers to the file, which has to be chosen
  // before OK can be used.
  bBrouse = AddButton(this, tr("Brouse"), 90);
  lbPath->setBuddy(bBrouse);
  bOK = AddButton(this, tr("OK"), 10);
  bOK->setEnabled(false);
  bCancel = AddButton(this, tr("Cancel"), 170);

  for (const auto& [control, name] :
       std::initializer_list<std::pair<QObject*, const char*>>{{eMinNum, "eMinNum"},
                                                               {UpDown1, "UpDown1"},
                                                               {eMaxNum, "eMaxNum"},
                                                               {UpDown2, "UpDown2"},
                                                               {eStep, "eStep"},
                                                               {UpDown3, "UpDown3"},
                                                               {eNum, "eNum"},
                                                               {UpDown4, "UpDown4"},
                                                               {bBrouse, "bBrouse"},
                                                               {bOK, "bOK"},
                                                               {bCancel, "bCancel"},
                                                               {lbPath, "lbPath"}})
    control->setObjectName(name);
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

QString TfmCreateLib::MinNumText() const { return eMinNum->text(); }
QString TfmCreateLib::MaxNumText() const { return eMaxNum->text(); }
QString TfmCreateLib::StepText() const { return eStep->text(); }

// Blanks around the number are ignored. The text must fit an int, but the value is returned as
// long long so that sums and differences of two numbers can't overflow. On failure value is 0, the
// user has been told, and callers stop.
bool TfmCreateLib::ReadNumber(const QString& text, long long& value) {
  const std::optional<int> typed = ParseInteger<int>(text.trimmed().toStdString());
  const bool ok = typed.has_value();
  value = typed.value_or(0);
  if (!ok)
    ShowMessage({.caption = "Error", .text = "'" + text.toStdString() + "' is not a valid integer value."});
  return ok;
}

// Sets each size's limit from the other one before the first click. The starting texts 10, 20 and
// 1 give 11 sizes.
void TfmCreateLib::FormCreate() {
  UpDown2Click();
  UpDown1Click();
  RecomputeNumber();
}

// Both texts are read before any limit changes, so a bad number leaves all limits as they were.
// The || stops at the first bad one, which gives one message instead of two.
bool TfmCreateLib::UpdateLimits(Moved moved) {
  long long min = 0, max = 0;
  if (!ReadNumber(eMinNum->text(), min) || !ReadNumber(eMaxNum->text(), max)) return false;
  // The size that moved becomes the limit of the other one, so that clicks can't take the minimum
  // past the maximum. With a minimum of 15, the maximum can be clicked down to 15.
  if (moved == Moved::Minimum) UpDown2->setMinimum(static_cast<int>(min));
  if (moved == Moved::Maximum) UpDown1->setMaximum(static_cast<int>(max));
  UpDown4->setMaximum(static_cast<int>(max - min));
  return true;
}

void TfmCreateLib::UpDown1Click() {
  if (UpdateLimits(Moved::Minimum)) RecomputeNumber();
}

void TfmCreateLib::UpDown2Click() {
  if (UpdateLimits(Moved::Maximum)) RecomputeNumber();
}

// The step limits neither size, so only the count has to follow.
void TfmCreateLib::UpDown3Click() { RecomputeNumber(); }

void TfmCreateLib::RecomputeNumber() {
  long long min = 0, max = 0, step = 0;
  if (!ReadNumber(eMinNum->text(), min) || !ReadNumber(eMaxNum->text(), max) ||
      !ReadNumber(eStep->text(), step))
    return;
  // Avoids a division by zero; the number shown before stays.
  if (step == 0) return;
  // Counts the sizes from the minimum upwards that don't pass the maximum. From 10 to 20 in steps
  // of 3 this is 10 / 3 + 1 = 4, for the sizes 10, 13, 16 and 19.
  eNum->setText(QString::number((max - min) / step + 1));
}

void TfmCreateLib::UpDown4Click() {
  long long number = 0, min = 0, max = 0;
  if (!ReadNumber(eNum->text(), number) || !ReadNumber(eMinNum->text(), min) ||
      !ReadNumber(eMaxNum->text(), max))
    return;
  // The reverse of RecomputeNumber: four sizes from 10 to 20 give a step of 10 / 3 = 3. One size
  // has no gap to divide by, so the step becomes 11, just past the range, and only the minimum
  // fits.
  const long long step = number == 1 ? max - min + 1 : (max - min) / (number - 1);
  eStep->setText(QString::number(step));
}

void TfmCreateLib::bBrouseClick() {
  const QString file =
      chooseFile({tr("Library (*.drg)"), appDir_ + "data/", "drg", "", tr("Choose new library")});
  // A cancelled dialog or a refused file changes nothing, so a library chosen earlier stays chosen
  // and OK stays enabled. Without an acceptLibrary function any name is taken.
  if (file.isEmpty() || (acceptLibrary && !acceptLibrary(file))) return;
  libraryPath_ = file;
  libraryChosen_ = true;
  lbPath->setToolTip(libraryPath_);
  bOK->setEnabled(true);
}
