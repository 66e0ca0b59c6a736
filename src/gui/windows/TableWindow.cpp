/*
 * Shows the invariants of a library's graphs as a table that can be filtered, sorted, searched for
 * duplicates, saved and exported. Start reads the index and lets a worker thread fill table_; a
 * timer on the GUI thread watches the worker's flags and calls WorkEnded, which joins it and runs
 * the step left in onEnd_. What the view shows is shown_, a list of 0-based library positions:
 * filtering, sorting and the duplicates search change that list, and TableModel looks the texts up
 * through it. Selecting a row moves the linked library window, and ResetRows brings the library's
 * graph back as the current row.
 */
#include "windows/TableWindow.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "FileNames.h"
#include "GalleryWriter.h"
#include "formats/FileWriting.h"
#include "formats/LibraryFile.h"
#include "formats/LibrarySubset.h"
#include "graph/Messages.h"
#include "invariants/LibraryBatch.h"
#include "invariants/TableText.h"
#include "text/Text.h"
#include "widgets/FileDialog.h"
#include "widgets/Grid.h"
#include "windows/Library.h"

// The shown rows as the view sees them: nothing is stored per cell, every text is made on demand
// from the table's arrays.
class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TableModel(TableWindow& window) : window_(window) {}

  // A model reset makes the view drop its current row and selection, which is why ResetRows sets
  // them again afterwards.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  // The table is flat: a valid parent is a cell, and cells have no children.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(window_.shown_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid()
               ? 0
               : 2 + static_cast<int>(window_.table_.Columns().size()) + (window_.duplicates_ ? 1 : 0);
  }
  // View columns are the number, the name, the table's columns from 2 on and, while duplicates are
  // shown, the class. With 5 invariants, column 7 becomes 5 after the shift and is the class.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
      return c == 1 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                    : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // A long value shows whole in its tool tip.
    if (role == Qt::ToolTipRole && c >= 1) role = Qt::DisplayRole;
    if (role != Qt::DisplayRole) return {};
    // The view's row is a place in shown_, whose entry is the graph's position in the library; a
    // sorted or filtered view needs no copy of the values.
    const int32_t graph = window_.shown_[static_cast<size_t>(index.row())];
    if (c == 0) return graph + 1;
    if (c == 1) return QString::fromLocal8Bit(window_.index_.entries.Name(static_cast<size_t>(graph)));
    const int column = c - 2;
    if (column == static_cast<int>(window_.table_.Columns().size()))
      return window_.duplicateClass_[static_cast<size_t>(graph)];
    // The worker may be storing into the table at this moment, so the invariants stay blank until
    // it has been joined.
    if (window_.computing_) return {};
    return QString::fromStdString(window_.table_.At(graph, column).Text());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section == 0) return "number";
    if (section == 1) return "name";
    const int column = section - 2;
    if (column == static_cast<int>(window_.table_.Columns().size())) return "class";
    return InfoOf(window_.table_.Columns()[static_cast<size_t>(column)]).name;
  }
  void sort(int column, Qt::SortOrder order) override {
    window_.SortBy(column, order == Qt::DescendingOrder);
  }

 private:
  TableWindow& window_;
};

TableWindow::TableWindow(const std::string& path, TfmLibrary* library, QWidget* parent)
    : MdiChild(parent), library_(library) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("tableWindow");
  SetTag(kTableWindowTag);
  index_.fileName = path;
  setWindowTitle(tr("Table of %1").arg(FromPath(path)));

  filterBox = new QLineEdit;
  filterBox->setObjectName("filterBox");
  filterBox->setPlaceholderText(tr("Condition, e.g. diameter <= 6 and leaves == 9 (Enter applies)"));
  message = new QLabel;
  message->setObjectName("message");
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  progress = new QProgressBar;
  cancelButton = new QPushButton(tr("Cancel"));
  cancelButton->setObjectName("cancelButton");
  auto* saveButton = new QPushButton(tr("Save filtered as library..."));
  saveButton->setObjectName("saveButton");
  auto* exportButton = new QPushButton(tr("Export..."));
  exportButton->setObjectName("exportButton");
  duplicatesButton = new QPushButton(tr("Duplicates"));
  duplicatesButton->setObjectName("duplicatesButton");
  duplicatesButton->setCheckable(true);
  plotButton = new QPushButton(tr("Plot..."));
  plotButton->setObjectName("plotButton");
  auto* galleryButton = new QPushButton(tr("Save gallery..."));
  galleryButton->setObjectName("galleryButton");
  galleryButton->setToolTip(
      tr("The rows shown, in the order shown, drawn in a grid: PDF, or SVG or TikZ a page"));

  view = new QTableView;
  view->setObjectName("view");
  model_ = new TableModel(*this);
  model_->setParent(this);
  view->setModel(model_);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Library order first: enabling sorting sorts by the indicator at once.
  view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view->setSortingEnabled(true);
  // A sort column of -1 means that ShowRows leaves the rows in the order it was given.
  sortColumn_ = -1;
  view->verticalHeader()->setDefaultSectionSize(20);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setDefaultSectionSize(90);
  // Only a row the user selects moves the library: the focus that puts the current cell on
  // the first row selects nothing.
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // ResetRows also changes the selection, to follow the library; the flag keeps that change from
    // being sent back to the library.
    if (!followingLibrary_) SelectRow(view->selectionModel()->currentIndex().row());
  });

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(tr("Filter:")));
  top->addWidget(filterBox, 1);
  auto* work = new QHBoxLayout;
  work->addWidget(message, 1);
  work->addWidget(progress);
  work->addWidget(cancelButton);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {saveButton, exportButton, duplicatesButton, plotButton, galleryButton})
    buttons->addWidget(b);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(top);
  layout->addLayout(work);
  layout->addWidget(view, 1);
  layout->addLayout(buttons);

  // The worker touches no widget. This timer carries its progress to the bar and runs WorkEnded on
  // the GUI thread, up to 50 ms after the work is done.
  poll_ = new QTimer(this);
  poll_->setInterval(50);
  connect(poll_, &QTimer::timeout, this, [this] {
    progress->setValue(static_cast<int>(done_.load()));
    if (finished_) WorkEnded();
  });
  connect(cancelButton, &QPushButton::clicked, this, &TableWindow::Cancel);
  connect(filterBox, &QLineEdit::returnPressed, this, [this] { ApplyFilter(filterBox->text()); });
  connect(saveButton, &QPushButton::clicked, this, &TableWindow::miSaveClick);
  connect(exportButton, &QPushButton::clicked, this, &TableWindow::miExportClick);
  connect(duplicatesButton, &QPushButton::toggled, this, &TableWindow::ShowDuplicates);
  connect(plotButton, &QPushButton::clicked, this, &TableWindow::PlotRequested);
  connect(galleryButton, &QPushButton::clicked, this, &TableWindow::miGalleryClick);
  auto* goTo = new QAction(tr("Go to Graph..."), this);
  goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  goTo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(goTo, &QAction::triggered, this, &TableWindow::miGoToClick);
  addAction(goTo);

  // A replaceable function, as the save commands call it for their path; by default the dialog
  // starts in the library's folder.
  chooseSaveFile = [this](const QString& title, const QString& filter, const QString& extension) {
    return ChooseFileToSave(this, title, filter, extension,
                            QFileInfo(FromPath(index_.fileName)).absolutePath());
  };
}

TableWindow::~TableWindow() {
  // The worker uses members of this object, so it must be joined before they are destroyed.
  // Raising the flag first shortens the wait, and joining is needed because destroying a joinable
  // thread ends the program.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

bool TableWindow::Start() {
  const std::string path = index_.fileName;
  ReadLibraryIndex(path, index_);
  // Without graphs no worker is started and the caller disposes of the window.
  if (index_.entries.empty()) return false;
  const int32_t count = static_cast<int32_t>(index_.entries.size());
  // The rows get their room before the worker starts, since it stores each graph's values at the
  // graph's own position.
  table_.Reset(count, DefaultColumns());
  duplicateClass_.assign(static_cast<size_t>(count), 0);
  shown_.resize(static_cast<size_t>(count));
  // Begins with the whole library in its own order: positions 0, 1, 2 and so on.
  std::iota(shown_.begin(), shown_.end(), 0);
  filtered_ = shown_;
  ResetRows();
  SizeColumns();
  // Set before the work starts, so that WorkEnded finds it. The columns are sized a second time
  // because the invariants can be measured only once computing_ is false.
  onEnd_ = [this] {
    ApplyFilter(filterBox->text());
    SizeColumns();
  };
  // The path is captured by value, since the thread outlives this call.
  StartWork([this, path] {
    auto sink = [this](int64_t k, const TreeTag&, std::vector<Value>& row) {
      table_.Store(static_cast<int32_t>(k), row);
    };
    ForEachGraph(path, index_.entries, 0, static_cast<int64_t>(index_.entries.size()), table_.Columns(), sink,
                 {&cancel_, &done_, 0});
  });
  return true;
}

void TableWindow::SizeColumns() {
  // Each column as wide as its header and its widest text: the number by the largest number,
  // the name by the longest name of all, the invariants by the rows the view samples (its
  // first thousand), up to a third of the screen; a longer value shows whole in its tool tip.
  const QFontMetrics header(view->horizontalHeader()->font()), cells(view->font());
  // With a header margin of 4 pixels this comes to 24.
  const int margin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
  size_t longest = 0;
  // The comparison is strict, so the first of several equally long names is kept; which one does
  // not matter for the width.
  for (size_t k = 1; k < index_.entries.size(); ++k)
    if (index_.entries.Name(k).size() > index_.entries.Name(longest).size()) longest = k;
  const QString widest[] = {
      QString::number(static_cast<qint64>(index_.entries.size())),
      index_.entries.empty() ? QString() : QString::fromLocal8Bit(index_.entries.Name(longest))};
  // The fixed limit is the least the cap can be: on a screen 1920 pixels wide a column may take
  // 640, or kMostColumnWidth if that is more.
  const int most = std::max(kMostColumnWidth, screen() ? screen()->availableGeometry().width() / 3 : 0);
  for (int c = 0; c < model_->columnCount(); ++c) {
    int width = header.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    if (c < 2) {
      width = std::max(width, cells.horizontalAdvance(widest[c]));
    } else if (!computing_) {
      // The call goes through the base class, where this method is public; QTableView has it
      // protected. The margin is taken off because it is added again below.
      width = std::max(width, static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c) - margin);
    }
    // Names have at most 39 characters: theirs shows whole.
    view->setColumnWidth(c, c == 1 ? width + margin : std::min(most, width + margin));
  }
}

// The previous worker must have been joined, as assigning to a joinable thread ends the program.
// WorkEnded does that, and the controls that would start new work are disabled until then. The
// flags are reset before the thread exists, so it cannot see old values.
void TableWindow::StartWork(std::function<void()> work) {
  cancel_ = false;
  done_ = 0;
  finished_ = false;
  computing_ = true;
  filterBox->setEnabled(false);
  duplicatesButton->setEnabled(false);
  progress->setRange(0, static_cast<int>(index_.entries.size()));
  progress->setValue(0);
  progress->show();
  cancelButton->show();
  message->setText(tr("Computing..."));
  worker_ = std::thread([this, work = std::move(work)] {
    work();
    // Set last, so the timer sees it only when the work has returned.
    finished_ = true;
  });
  poll_->start();
}

// Raises the flag without waiting. The worker ends in its own time, and WorkEnded still runs and
// shows what was computed.
void TableWindow::Cancel() { cancel_ = true; }

TfmLibrary* TableWindow::Library() const { return library_; }

// Adds to the table's own bytes per row an equal share of the names, the index entries and the
// position lists. The lists count by capacity, which is the memory they hold, and an empty library
// gives 0 rather than a division by zero.
double TableWindow::BytesPerGraph() const {
  const size_t count = index_.entries.size();
  if (count == 0) return 0;
  size_t names = 0;
  for (size_t k = 0; k < count; ++k) names += index_.entries.Name(k).size();
  // On a 64-bit platform this is 8 + 8 + 4 = 20 bytes.
  const size_t entry = sizeof(size_t) + sizeof(int64_t) + sizeof(int32_t);  // name end, offset, size
  const size_t rows =
      sizeof(int32_t) * (shown_.capacity() + filtered_.capacity() + duplicateClass_.capacity());
  return static_cast<double>(table_.BytesPerRow()) +
         static_cast<double>(names + entry * count + rows) / static_cast<double>(count);
}

void TableWindow::WorkEnded() {
  poll_->stop();
  // The worker has already set finished_, so this waits for little more than its exit.
  worker_.join();
  // Has to come before the end step, since sorting and the cells' texts are refused while this is
  // true.
  computing_ = false;
  progress->hide();
  cancelButton->hide();
  filterBox->setEnabled(true);
  duplicatesButton->setEnabled(true);
  const bool cancelled = cancel_.load();
  const int64_t done = done_.load();
  // Moved out and cleared before it is called, so the step runs once and onEnd_ is free for the
  // next work.
  std::function<void()> end = std::move(onEnd_);
  onEnd_ = nullptr;
  if (end) end();
  // Comes after the end step, whose filter writes a message of its own that would otherwise
  // replace this one.
  if (cancelled)
    message->setText(tr("Cancelled after %1 of %2 graphs; the others are empty.")
                         .arg(done)
                         .arg(static_cast<qint64>(index_.entries.size())));
  emit Computed();
}

// Changes the rows only when the condition both compiles and can be evaluated; on an error the
// rows, the filter and the duplicates view stay as they were and the message turns red.
bool TableWindow::ApplyFilter(const QString& text) {
  Filter compiled;
  std::string error;
  // Selects from the whole library and not from the rows shown, so a new condition replaces the
  // previous one instead of narrowing it.
  std::vector<int32_t> all(index_.entries.size());
  std::iota(all.begin(), all.end(), 0);
  std::vector<int32_t> kept;
  if (!CompileFilter(text.toStdString(), compiled, error) || !table_.Select(compiled, all, kept, error)) {
    message->setText(QString::fromStdString(error));
    message->setStyleSheet("color: #b00000");
    return false;
  }
  message->setStyleSheet({});
  filter_ = std::move(compiled);
  filtered_ = std::move(kept);
  // A filter ends the duplicates view. The button's signal is blocked because it would run
  // ShowDuplicates, which drops the chosen sorting and shows the rows a second time.
  if (duplicates_) {
    duplicates_ = false;
    const QSignalBlocker quiet(duplicatesButton);
    duplicatesButton->setChecked(false);
  }
  ShowRows(filtered_);
  message->setText(
      tr("%1 of %2")
          .arg(static_cast<qint64>(filtered_.size()))
          .arg(QString::fromStdString(CountOf(static_cast<long long>(index_.entries.size()), "graph"))));
  return true;
}

void TableWindow::ShowRows(std::vector<int32_t> rows) {
  shown_ = std::move(rows);
  // Rows from a new filter keep the sorting the user chose. SortBy ends in ResetRows itself, hence
  // the return.
  if (sortColumn_ >= 0) {
    SortBy(sortColumn_, sortDescending_);
    return;
  }
  ResetRows();
}

void TableWindow::ResetRows() {
  model_->Reset();
  // The library's graph stays the current row where it is shown; the library is not moved.
  if (!library_) return;
  // The library counts its selection from 1, the list from 0; a selection of 0 becomes -1 and is
  // not found.
  const auto at = std::find(shown_.begin(), shown_.end(), library_->Index().selected - 1);
  if (at == shown_.end()) return;
  const QModelIndex row = model_->index(static_cast<int>(at - shown_.begin()), 0);
  // The selection signal arrives during the call below, so the flag needs to be up for just that
  // long.
  followingLibrary_ = true;
  view->selectionModel()->setCurrentIndex(row,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  followingLibrary_ = false;
  view->scrollTo(row);
}

void TableWindow::SortBy(int viewColumn, bool descending) {
  // The sort would read values the worker may be writing. The request is dropped altogether,
  // without being remembered.
  if (computing_) return;
  sortColumn_ = viewColumn;
  sortDescending_ = descending;
  const int columns = static_cast<int>(table_.Columns().size());
  const auto& entries = index_.entries;
  if (viewColumn == 0) {
    // Positions are distinct, so a plain sort and a reversal are enough here.
    std::sort(shown_.begin(), shown_.end());
    if (descending) std::reverse(shown_.begin(), shown_.end());
  } else if (viewColumn == 1) {
    // A descending sort swaps the comparison instead of reversing the list, so equal names keep
    // their order both ways: names b, a, b at positions 0, 1, 2 sort descending to 0, 2, 1.
    std::stable_sort(shown_.begin(), shown_.end(), [&](int32_t a, int32_t b) {
      const auto x = entries.Name(static_cast<size_t>(a)), y = entries.Name(static_cast<size_t>(b));
      return descending ? y < x : x < y;
    });
  } else if (viewColumn - 2 < columns) {
    table_.Sort(shown_, viewColumn - 2, descending);
  } else {
    // What is left is the class column, the one after the invariants; members of a class keep
    // their order.
    std::stable_sort(shown_.begin(), shown_.end(), [&](int32_t a, int32_t b) {
      const int32_t x = duplicateClass_[static_cast<size_t>(a)], y = duplicateClass_[static_cast<size_t>(b)];
      return descending ? y < x : x < y;
    });
  }
  ResetRows();
}

void TableWindow::ShowDuplicates(bool on) {
  // Goes back to the rows of the last filter, which were kept in filtered_ while the duplicates
  // were shown.
  if (!on) {
    duplicates_ = false;
    sortColumn_ = -1;
    ShowRows(filtered_);
    return;
  }
  if (computing_) return;
  // Canonical forms are long: they live only while the classes are found.
  auto forms = std::make_shared<std::vector<std::string>>(index_.entries.size());
  const std::string path = index_.fileName;
  // The end step and the worker share the forms by a shared pointer, so they are freed when both
  // are done with them.
  onEnd_ = [this, forms] {
    // Unchecking the button would otherwise call ShowDuplicates again from inside this step.
    const QSignalBlocker quiet(duplicatesButton);
    // After a cancel some forms are missing and the classes would be incomplete, so the rows shown
    // before stay.
    if (cancel_) {
      duplicatesButton->setChecked(false);
      return;
    }
    // The keys are views into the strings of forms, which must not change while the map is in use.
    std::unordered_map<std::string_view, std::vector<int32_t>> classes;
    // Graphs without a form are skipped, or they would make up a class together. The positions
    // come in rising order, so the front of each list is its smallest.
    for (size_t k = 0; k < forms->size(); ++k)
      if (!(*forms)[k].empty()) classes[(*forms)[k]].push_back(static_cast<int32_t>(k));
    std::vector<const std::vector<int32_t>*> repeated;
    for (const auto& [form, members] : classes)
      if (members.size() > 1) repeated.push_back(&members);
    // The map's order is arbitrary; sorting by first member makes the class numbers repeatable.
    // Forms A, B, A, C, B at positions 0 to 4 give class 1 to 0 and 2, class 2 to 1 and 4, and the
    // rows 0, 2, 1, 4.
    std::sort(repeated.begin(), repeated.end(), [](auto* a, auto* b) { return a->front() < b->front(); });
    // Clears the numbers of an earlier search; 0 remains for graphs that have no duplicate.
    std::fill(duplicateClass_.begin(), duplicateClass_.end(), 0);
    std::vector<int32_t> rows;
    for (size_t c = 0; c < repeated.size(); ++c)
      for (int32_t k : *repeated[c]) {
        duplicateClass_[static_cast<size_t>(k)] = static_cast<int32_t>(c + 1);
        rows.push_back(k);
      }
    // Set before ShowRows, so that the model's reset already counts the class column.
    duplicates_ = true;
    sortColumn_ = -1;
    ShowRows(std::move(rows));
    message->setText(QString::fromStdString(CountOf(static_cast<long long>(shown_.size()), "graph") + " in " +
                                            CountOf(static_cast<long long>(repeated.size()), "class") +
                                            " of isomorphic graphs"));
  };
  // The whole library is searched, whatever the filter shows. One column is asked for, so row[0]
  // is the canonical form, and it can be moved out.
  StartWork([this, path, forms] {
    const Column form = Column::CanonicalForm;
    auto sink = [forms](int64_t k, const TreeTag&, std::vector<Value>& row) {
      (*forms)[static_cast<size_t>(k)] = std::move(row[0].text);
    };
    ForEachGraph(path, index_.entries, 0, static_cast<int64_t>(index_.entries.size()), {&form, 1}, sink,
                 {&cancel_, &done_, 0});
  });
}

void TableWindow::SelectRow(int viewRow) {
  // The row is -1 when the view has no current index, and a table without a library window has
  // nothing to move.
  if (viewRow < 0 || viewRow >= static_cast<int>(shown_.size()) || !library_) return;
  // With positions 4 and 9 shown, row 1 selects graph 10 in the library.
  library_->SelectGraph(shown_[static_cast<size_t>(viewRow)] + 1);
}

bool TableWindow::GoToGraph(int k) {
  // The number k counts from 1 in the library, not among the rows shown. A graph hidden by the
  // filter leaves the selection alone and gets a message.
  const auto found = std::find(shown_.begin(), shown_.end(), k - 1);
  if (found == shown_.end()) {
    message->setText(tr("Graph %1 is not among the rows shown.").arg(k));
    return false;
  }
  const int row = static_cast<int>(found - shown_.begin());
  // Selects the row as well, so the library follows through the selection signal.
  view->setCurrentIndex(model_->index(row, 0));
  view->scrollTo(model_->index(row, 0));
  return true;
}

void TableWindow::miGoToClick() {
  // The box starts at the current row's graph, else at the library's.
  const int row = view->currentIndex().row();
  int current = row >= 0 && row < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(row)] + 1
                : library_                                        ? library_->Index().selected
                                                                  : 1;
  // The library's selection can be below 1, which the dialog does not accept.
  current = std::max(current, 1);
  if (!askGraphNumber) return;
  if (const std::optional<int> k = askGraphNumber(static_cast<int>(index_.entries.size()), current))
    GoToGraph(*k);
}

bool TableWindow::SaveShown(const std::string& path) {
  std::string error;
  // Hands over the positions as they stand, so the filter or the duplicates view decides which
  // graphs are written.
  if (WriteLibrarySubset(index_.fileName, index_.entries, shown_, path, error)) {
    message->setText(tr("%1 written to %2")
                         .arg(QString::fromStdString(CountOf(static_cast<long long>(shown_.size()), "graph")),
                              FromPath(path)));
    return true;
  }
  ShowMessage({.caption = "Save filtered as library", .text = error});
  return false;
}

bool TableWindow::ExportShown(const std::string& path) {
  // An extension other than .csv gives tab-separated text.
  const TableTextFormat format = HasExtension(path, ".csv") ? TableTextFormat::Csv : TableTextFormat::Tsv;
  const int columns = static_cast<int>(table_.Columns().size());
  std::vector<std::string> fields{"number", "name"};
  for (Column c : table_.Columns()) fields.emplace_back(InfoOf(c).name);
  if (duplicates_) fields.emplace_back("class");
  std::string text = TableLine(fields, format) + "\n";
  for (int32_t k : shown_) {
    // Starts the line afresh with the number, counted from 1, and the name; the fields then follow
    // in the order of the header line above, with the class last.
    fields.assign({std::to_string(k + 1), std::string(index_.entries.Name(static_cast<size_t>(k)))});
    for (int c = 0; c < columns; ++c) fields.push_back(table_.At(k, c).Text());
    if (duplicates_) fields.push_back(std::to_string(duplicateClass_[static_cast<size_t>(k)]));
    text += TableLine(fields, format) + "\n";
  }
  std::string error;
  if (WriteResultFile(path, text, error)) return true;
  ShowMessage({.caption = "Export", .text = "Cannot write " + path + "."});
  return false;
}

bool TableWindow::SaveGallery(const std::string& path) {
  GalleryRequest request;
  request.library = index_.fileName;
  // The request only borrows the entries, which is enough because the gallery is written before
  // this method returns.
  request.entries = &index_.entries;
  request.positions = shown_;
  std::string error;
  ParseGalleryLabel("number,name", request.label, error);
  request.out = path;
  std::vector<std::string> files;
  // The format is looked up first, but an empty table is reported ahead of an unknown extension.
  const bool known = GalleryFormatOfPath(path, request.format);
  if (shown_.empty()) {
    error = "No rows are shown.";
  } else if (!known) {
    error = "A gallery is written as .pdf, .svg or .tex.";
  } else {
    // The pages are drawn on the GUI thread and the window does not respond meanwhile. The cursor
    // is restored before a failure is reported.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = WriteGallery(request, files, error);
    QApplication::restoreOverrideCursor();
    if (written) {
      message->setText(
          tr("%1 drawn in %2")
              .arg(QString::fromStdString(CountOf(static_cast<long long>(shown_.size()), "graph")),
                   files.size() == 1
                       ? FromPath(files[0])
                       : QString::fromStdString(CountOf(static_cast<long long>(files.size()), "file"))));
      return true;
    }
  }
  ShowMessage({.caption = "Save gallery", .text = error});
  return false;
}

void TableWindow::miGalleryClick() {
  const QString path = chooseSaveFile(
      tr("Save gallery"), tr("PDF (*.pdf);;SVG, a file a page (*.svg);;TikZ, a file a page (*.tex)"), "pdf");
  if (!path.isEmpty()) SaveGallery(ToPath(path));
}

void TableWindow::miSaveClick() {
  const QString path = chooseSaveFile(tr("Save filtered as library"), tr("Graph Library (*.drg)"), "drg");
  if (!path.isEmpty()) SaveShown(ToPath(path));
}

void TableWindow::miExportClick() {
  const QString path =
      chooseSaveFile(tr("Export"), tr("Tab-separated values (*.tsv);;Comma-separated values (*.csv)"), "tsv");
  if (!path.isEmpty()) ExportShown(ToPath(path));
}

void TableWindow::closeEvent(QCloseEvent* event) {
  // Tells the worker to stop as early as possible: closing also deletes the window, and its
  // destructor waits for the thread.
  cancel_ = true;
  event->accept();
}

#include "TableWindow.moc"
