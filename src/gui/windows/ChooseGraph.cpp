/*
 * Lets the user pick one or two graphs, or a graph and a whole library, from the open library
 * windows and turns the picks into file references made of a path and an offset. ChooseTrees and
 * ChooseBatch build the dialog, add the libraries, run it, and read the choices once it is
 * accepted. Choosing a library loads its names into the group's tree box and clears the group's
 * tree; choosing a tree can enable the resume button. Library choices are kept as positions in
 * libraries_, which match the items of both library boxes, and trees as numbers from 1, with 0 for
 * none.
 */
#include "windows/ChooseGraph.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <filesystem>

#include "FileNames.h"
#include "formats/LibraryFile.h"
#include "graph/Messages.h"
#include "text/Text.h"
#include "widgets/DialogButton.h"
#include "widgets/MdiChild.h"
#include "widgets/MinimizeName.h"
#include "windows/Library.h"

namespace {

// The names of a library's graphs, read from its index on demand: a library of a million
// graphs fills its tree box at once.
class GraphNamesModel : public QAbstractListModel {
 public:
  // The index is borrowed, not copied, so it has to outlive every use of the model. A null index
  // gives an empty list.
  GraphNamesModel(const LibraryIndex* index, QObject* parent) : QAbstractListModel(parent), index_(index) {}
  int rowCount(const QModelIndex& parent) const override {
    // A valid parent means the view asks for children of a row, and the rows of a flat list have
    // none.
    return parent.isValid() || !index_ ? 0 : static_cast<int>(index_->entries.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return QString::fromStdString(index_->entries[static_cast<size_t>(index.row())].name);
  }

 private:
  const LibraryIndex* index_;
};

// Every box has the same fixed size, and its settings avoid work that grows with the number of
// items.
QComboBox* MakeBox(QWidget* parent, int x, int y, bool enabled) {
  auto* box = new QComboBox(parent);
  box->setGeometry(x, y, 170, 21);
  box->setEnabled(enabled);
  // The size hint then follows the minimum contents length instead of the widest item, so the box
  // need not measure its names.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // With uniform sizes the view measures one row and uses that height for the rest. The cast is
  // needed because view() returns the abstract base class.
  if (auto* list = qobject_cast<QListView*>(box->view())) list->setUniformItemSizes(true);
  // A list that drops down below the box, a few rows high with its own scroll bar. The style's
  // other kind, a popup over the box as tall as the screen, measures every row before it
  // opens: seconds for a library of a million graphs.
  box->setStyleSheet("QComboBox { combobox-popup: 0; }");
  return box;
}

// Hands back the two boxes through library and tree. The tree box starts disabled because it has
// no names until ChooseLibrary gives it a model.
QGroupBox* MakeGroup(QWidget* parent, const QString& title, int x, QComboBox*& library, QComboBox*& tree) {
  auto* group = new QGroupBox(title, parent);
  group->setGeometry(x, 6, 290, 88);
  (new QLabel(TfmChoose::tr("Library:"), group))->move(12, 27);
  library = MakeBox(group, 108, 24, true);
  auto* treeLabel = new QLabel(TfmChoose::tr("Tree Name"), group);
  // The constructor looks the label up by this name to hide it in batch mode, so the two must stay
  // the same.
  treeLabel->setObjectName("treeLabel");
  treeLabel->move(12, 58);
  tree = MakeBox(group, 108, 55, false);
  return group;
}

// Disabled controls are passed over, so a jump to one leaves the focus where it is.
void FocusIfEnabled(QWidget* widget) {
  if (widget->isEnabled()) widget->setFocus(Qt::OtherFocusReason);
}

// Whether a report chosen at path may replace what stands there: never a file of the
// plug-ins, the input file or the file of an open library window; another file that is no
// report only when the user says so.
bool ReportMayReplace(const PluginRun& run, const QList<OfferedLibrary>& libraries, const std::string& path) {
  // The two outright refusals come before the question, so the user is not asked to confirm a file
  // that would be refused anyway.
  if (IsPluginFile(run.AppDir(), run.plugins(), path)) {
    ShowMessage({.caption = "Error", .text = "The report file would replace a file of the plug-ins."});
    return false;
  }
  // Becomes true on the first match, with the input file or with any offered library; the || then
  // skips the remaining comparisons.
  bool read = SameFile(path, run.InputFile());
  for (const OfferedLibrary& library : libraries) read = read || SameFile(path, library.window->FileName());
  if (read) {
    ShowMessage(
        {.caption = "Error", .text = "The report file would replace the input file or an open library."});
    return false;
  }
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is missing still counts as
  // something standing at path. A free name, or one with the extension .rep, passes without a
  // question.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)) || HasExtension(path, ".rep"))
    return true;
  return AskQuestion(
      {.caption = "Confirm", .text = path + " already exists and is no report. Do you want to replace it?"});
}

}  // namespace

// Lays out all controls for the fullest form of the dialog first, then connects them, and last
// disables, hides or moves what the mode and report options don't use. The check boxes get their
// initial state before their signals are connected, so cbDefRepClick does not run during
// construction.
TfmChoose::TfmChoose(const QString& appDir, ChooseMode mode, ReportOptions reportOptions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      reportOptions(reportOptions),
      mode(mode),
      appDir_(appDir) {
  setWindowTitle(tr("Choose Trees:"));
  setFixedSize(606, 202);
  gbTree1 = MakeGroup(this, tr("First Tree"), 8, cbLib1, cbTree1);
  gbTree2 = MakeGroup(this, tr("Second Tree"), 308, cbLib2, cbTree2);

  cbShowRep = new QCheckBox(tr("Show report on completion"), this);
  cbShowRep->setGeometry(16, 102, 230, 20);
  cbShowRep->setChecked(true);
  cbDefRep = new QCheckBox(tr("Write to default report file"), this);
  cbDefRep->setGeometry(16, 124, 230, 20);
  cbDefRep->setChecked(true);
  bBrouse = new DialogButton(tr("Brouse..."), this);
  bBrouse->setGeometry(256, 120, 90, 25);
  // Stays disabled while the default report file is ticked; cbDefRepClick switches it.
  bBrouse->setEnabled(false);
  auto* Label5 = new QLabel(tr("Report Path:"), this);
  Label5->move(16, 152);
  lbRepPath = new QLabel(DefaultReportPath(), this);
  lbRepPath->setGeometry(100, 152, 400, 17);
  // Shown in every mode, the path reads as if Draw wrote a report too.
  if (reportOptions == ReportOptions::Hidden) {
    for (QLabel* label : {Label5, lbRepPath})
      label->setToolTip(tr("Tools > Draw writes no report: this path is not used."));
  }

  bOK = new DialogButton(tr("Resume."), this);
  bOK->setGeometry(404, 172, 95, 25);
  bOK->setEnabled(false);
  bCancel = new DialogButton(tr("Cancel."), this);
  bCancel->setGeometry(505, 172, 95, 25);

  for (const auto& [control, name] :
       std::initializer_list<std::pair<QObject*, const char*>>{{gbTree1, "gbTree1"},
                                                               {gbTree2, "gbTree2"},
                                                               {cbLib1, "cbLib1"},
                                                               {cbLib2, "cbLib2"},
                                                               {cbTree1, "cbTree1"},
                                                               {cbTree2, "cbTree2"},
                                                               {cbShowRep, "cbShowRep"},
                                                               {cbDefRep, "cbDefRep"},
                                                               {lbRepPath, "lbRepPath"},
                                                               {bBrouse, "bBrouse"},
                                                               {bOK, "bOK"},
                                                               {bCancel, "bCancel"}})
    control->setObjectName(name);
  // The default asks with a real file dialog. ChooseTrees puts its caller's function in its place.
  chooseFile = [this](const OpenFileRequest& request) { return ChooseFileToOpen(this, request); };
  // activated is sent only for a choice by the user, not for setCurrentIndex, so resetting a box
  // to -1 runs no handler. It is also sent when the same item is picked again, which for a library
  // clears the tree chosen from it.
  connect(cbLib1, &QComboBox::activated, this, &TfmChoose::cbLib1Change);
  connect(cbLib2, &QComboBox::activated, this, &TfmChoose::cbLib2Change);
  connect(cbTree1, &QComboBox::activated, this, &TfmChoose::cbTree1Change);
  connect(cbTree2, &QComboBox::activated, this, &TfmChoose::cbTree2Change);
  connect(cbDefRep, &QCheckBox::toggled, this, &TfmChoose::cbDefRepClick);
  connect(bBrouse, &QPushButton::clicked, this, &TfmChoose::bBrouseClick);
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  for (QWidget* w :
       {static_cast<QWidget*>(cbLib1), static_cast<QWidget*>(cbLib2), static_cast<QWidget*>(cbTree1),
        static_cast<QWidget*>(cbTree2), static_cast<QWidget*>(cbShowRep), static_cast<QWidget*>(cbDefRep)}) {
    // eventFilter turns Return in these six controls into a step to the next one. The buttons are
    // left out and keep their usual handling of the key.
    w->installEventFilter(this);
  }

  // The second tree box is already disabled by MakeBox, so in this mode the second group can't get
  // a choice and secondTree stays 0.
  if (mode == ChooseMode::Single) cbLib2->setEnabled(false);
  // Both boxes stay ticked while disabled, so ShowReport still returns true and the path remains
  // the default one.
  if (reportOptions == ReportOptions::Hidden) {
    cbShowRep->setEnabled(false);
    cbDefRep->setEnabled(false);
  }
  if (mode == ChooseMode::Batch) {
    // Ours: no report, and a second group that holds the library alone.
    setWindowTitle(tr("Run Batch"));
    gbTree2->setTitle(tr("Library"));
    cbTree2->hide();
    gbTree2->findChild<QLabel*>("treeLabel")->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(cbShowRep), static_cast<QWidget*>(cbDefRep), static_cast<QWidget*>(bBrouse),
          static_cast<QWidget*>(Label5), static_cast<QWidget*>(lbRepPath)}) {
      w->hide();
    }
    // The buttons move up into the space of the hidden report controls, and the window shrinks to
    // fit.
    bOK->move(404, 102);
    bCancel->move(505, 102);
    setFixedSize(606, 132);
  }
}

// An empty title hides the first group and also drops the tree from what EnableBatchResume
// requires. The button's state is not worked out again here, so call this before the user can
// choose.
void TfmChoose::SetBatchTree(const QString& title) {
  batchTree_ = !title.isEmpty();
  gbTree1->setTitle(title);
  gbTree1->setVisible(batchTree_);
}

// With a tree required, firstTree 5 and secondItem_ 0 enable the button, while firstTree 0 keeps
// it disabled. Without one, the library alone decides. Item 0 is a real choice, hence the test
// against -1 by >= 0.
void TfmChoose::EnableBatchResume() { bOK->setEnabled((!batchTree_ || firstTree != 0) && secondItem_ >= 0); }

// Plain joining works because appDir_ ends with a slash. ChooseBatch passes an empty folder, which
// leaves the bare file name in a label that is hidden.
QString TfmChoose::DefaultReportPath() const { return appDir_ + "~defrep.rep"; }

void TfmChoose::AddLibrary(int n, MdiChild* window, const LibraryIndex* index) {
  // Room left for the path after the box's height and an allowance that grows with the number n.
  // For n = 3 this is 170 - 21 - 3 = 146 pixels, for n = 12 it is 170 - 21 - 15 = 134.
  const int width = cbLib2->width() - cbLib1->height() - (13 * n) / 10;
  // Measured in the font the box draws its items with; the whole path is the item's tool tip.
  const QString text =
      QString::number(n) + ": " + MinimizeName(window->windowTitle(), cbLib1->fontMetrics(), width);
  // The list and both boxes grow together, so an item's position in either box is also its index
  // in libraries_. Adding, removing or sorting items in only one of them would tie choices to the
  // wrong window.
  libraries_.append({n, window, index});
  for (QComboBox* box : {cbLib1, cbLib2}) {
    box->addItem(text);
    box->setItemData(box->count() - 1, window->windowTitle(), Qt::ToolTipRole);
    box->setCurrentIndex(-1);  // no choice shown until the user makes one
  }
}

// Shared by both groups: library and tree refer to the fields of the group whose box changed. item
// must be a valid position in libraries_.
void TfmChoose::ChooseLibrary(QComboBox* treeBox, int item, int& library, int& tree) {
  // The item's number and window are those it was made for, whatever changed meanwhile.
  library = libraries_[item].number;
  // The box is the model's parent, so Qt deletes the previous model when the next one is set.
  treeBox->setModel(new GraphNamesModel(libraries_[item].index, treeBox));
  // Setting a model makes the first row current, which would look like a choice while tree is
  // still 0.
  treeBox->setCurrentIndex(-1);
  treeBox->setEnabled(true);
  // A tree number counts within one library, so the old one means nothing in the new library. The
  // button stays disabled until a tree is picked again.
  bOK->setEnabled(false);
  tree = 0;
}

void TfmChoose::cbLib1Change(int item) {
  firstItem_ = item;
  ChooseLibrary(cbTree1, item, firstLibrary, firstTree);
}

// In batch mode the library itself is the choice, so no names are loaded and the button is checked
// at once.
void TfmChoose::cbLib2Change(int item) {
  secondItem_ = item;
  if (mode == ChooseMode::Batch) {
    secondLibrary = libraries_[item].number;
    EnableBatchResume();
    return;
  }
  ChooseLibrary(cbTree2, item, secondLibrary, secondTree);
}

// Box rows count from 0 and trees from 1, so the first row gives firstTree 1. Single mode can
// resume now, Pair mode once the second tree is chosen too, in either order.
void TfmChoose::cbTree1Change(int item) {
  firstTree = item + 1;
  if (mode == ChooseMode::Batch) {
    EnableBatchResume();
  } else if (secondTree != 0 || mode == ChooseMode::Single) {
    bOK->setEnabled(true);
  }
}

void TfmChoose::cbTree2Change(int item) {
  secondTree = item + 1;
  if (firstTree != 0) bOK->setEnabled(true);
}

// The Enter handlers lead through the dialog by keyboard. Without a choice in the current box the
// focus stays there.
void TfmChoose::cbLib1Enter() {
  if (firstLibrary != 0) FocusIfEnabled(cbTree1);
}

void TfmChoose::cbLib2Enter() {
  if (secondLibrary != 0) FocusIfEnabled(mode == ChooseMode::Batch ? static_cast<QWidget*>(bOK) : cbTree2);
}

// The order of the tests matters. A complete pair goes on to the report options if they are
// offered; otherwise Pair and Batch go to the second library, so the last branch is reached in
// Single mode alone.
void TfmChoose::cbTree1Enter() {
  const bool offered = reportOptions == ReportOptions::Offered;
  if (firstTree != 0 && secondTree != 0 && offered) {
    FocusIfEnabled(cbShowRep);
  } else if (firstTree != 0 && (mode == ChooseMode::Pair || mode == ChooseMode::Batch)) {
    FocusIfEnabled(cbLib2);
  } else if (firstTree != 0 && !offered) {
    FocusIfEnabled(bOK);
  }
}

// When the second tree was chosen first, the focus goes back to the first group to complete the
// pair.
void TfmChoose::cbTree2Enter() {
  if (secondTree != 0 && firstTree != 0) {
    FocusIfEnabled(cbShowRep);
  } else if (secondTree != 0) {
    FocusIfEnabled(cbLib1);
  }
}

void TfmChoose::cbShowRepEnter() { FocusIfEnabled(cbDefRep); }

void TfmChoose::cbDefRepEnter() {
  FocusIfEnabled(cbDefRep->isChecked() ? static_cast<QWidget*>(bOK) : bBrouse);
}

// Ticking the box drops a path picked earlier and restores the default. Unticking it keeps the
// path shown until bBrouseClick sets another.
void TfmChoose::cbDefRepClick() {
  if (cbDefRep->isChecked()) {
    bBrouse->setEnabled(false);
    lbRepPath->setText(DefaultReportPath());
  } else {
    bBrouse->setEnabled(true);
  }
}

void TfmChoose::bBrouseClick() {
  OpenFileRequest request{tr("Report file (*.rep);;Any file (*)"), appDir_, "rep", "",
                          tr("Select the report path and name")};
  request.folderMustExist = true;
  const QString file = chooseFile(request);
  // An empty name means the dialog was cancelled. acceptReport is optional and is asked only about
  // a real name, since it may show messages of its own.
  if (!file.isEmpty() && (!acceptReport || acceptReport(file))) lbRepPath->setText(file);
}

// Returning true ends the key press here; otherwise QDialog would take Return as a click on its
// default button. Key_Enter is the key on the numeric keypad.
bool TfmChoose::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == cbLib1) cbLib1Enter();
      if (watched == cbLib2) cbLib2Enter();
      if (watched == cbTree1) cbTree1Enter();
      if (watched == cbTree2) cbTree2Enter();
      if (watched == cbShowRep) cbShowRepEnter();
      if (watched == cbDefRep) cbDefRepEnter();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Gives none for item -1, for tree 0, for a closed window and for a number beyond the index. The
// window is tested before the index is touched, because the index came from that window. Tree 3 of
// a library with five graphs reads entries[2], and with two graphs gives none.
std::optional<RunningProcDataTag> TfmChoose::Graph(int libraryItem, int tree) const {
  if (libraryItem < 0 || tree <= 0) return std::nullopt;
  const Library& library = libraries_[libraryItem];
  if (!library.window || static_cast<size_t>(tree) > library.index->entries.size()) return std::nullopt;
  // The window's title serves as the path of its library file.
  return RunningProcDataTag{ToPath(library.window->windowTitle()),
                            library.index->entries[static_cast<size_t>(tree - 1)].offset};
}

std::optional<RunningProcDataTag> TfmChoose::FirstGraph() const { return Graph(firstItem_, firstTree); }
std::optional<RunningProcDataTag> TfmChoose::SecondGraph() const { return Graph(secondItem_, secondTree); }

bool TfmChoose::ShowReport() const { return cbShowRep->isChecked(); }
QString TfmChoose::ReportPath() const { return lbRepPath->text(); }

MdiChild* TfmChoose::BatchLibrary() const {
  return secondItem_ < 0 ? nullptr : libraries_[secondItem_].window;
}

namespace {

void AddLibraryWindows(const QList<OfferedLibrary>& libraries, TfmChoose& dialog) {
  for (const OfferedLibrary& library : libraries)
    dialog.AddLibrary(library.number, library.window, &library.window->Index());
}

}  // namespace

std::optional<ChosenTrees> ChooseTrees(QWidget* parent, const PluginRun& run,
                                       const QList<OfferedLibrary>& libraries, ChooseMode mode,
                                       ReportOptions reportOptions,
                                       const std::function<QString(const OpenFileRequest&)>& chooseFile) {
  TfmChoose dialog(FromPath(run.AppDir()), mode, reportOptions, parent);
  dialog.chooseFile = chooseFile;
  // Capturing by reference is fine because the dialog, and this function with it, ends before
  // ChooseTrees returns.
  dialog.acceptReport = [&run, &libraries](const QString& path) {
    return ReportMayReplace(run, libraries, ToPath(path));
  };
  AddLibraryWindows(libraries, dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;

  const bool pair = mode == ChooseMode::Pair;
  const std::optional<RunningProcDataTag> first = dialog.FirstGraph();
  const std::optional<RunningProcDataTag> second = dialog.SecondGraph();
  // A window that closed meanwhile leaves nothing to hand over.
  if (!first || (pair && !second)) return std::nullopt;
  // With a single tree the second place holds an empty reference, and pair tells the receiver not
  // to use it.
  return ChosenTrees{*first, pair ? *second : RunningProcDataTag{}, pair, dialog.ShowReport(),
                     ToPath(dialog.ReportPath())};
}

std::optional<BatchChoice> ChooseBatch(QWidget* parent, const QList<OfferedLibrary>& libraries,
                                       const QString& treeTitle) {
  TfmChoose dialog({}, ChooseMode::Batch, ReportOptions::Hidden, parent);
  dialog.SetBatchTree(treeTitle);
  AddLibraryWindows(libraries, dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  auto* library = qobject_cast<TfmLibrary*>(dialog.BatchLibrary());
  const std::optional<RunningProcDataTag> tree = dialog.FirstGraph();
  // A missing tree matters only when a title asked for one. A library window that closed comes
  // back as null, and the cast passes null through.
  if (!library || (!treeTitle.isEmpty() && !tree)) return std::nullopt;
  return BatchChoice{treeTitle.isEmpty() ? std::nullopt : tree, library};
}
