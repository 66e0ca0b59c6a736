/*
 * Shows the results of a batch run while they arrive. AddLines hands the header and the new lines
 * to the model, which stores each line, tests it against the minimum and gives it a sort key;
 * lines that sort after everything shown are inserted at the end, others are merged in. Sorting
 * and filtering build a new list and pass it to Show, which swaps it in and keeps the view's
 * selection on the same lines. Between calls shown_ is sorted by Before, with keys made for the
 * current sort column. Finish ends the running state, and saving and exporting use the rows on
 * view at that moment.
 */
#include "windows/BatchResultsWindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "FileNames.h"
#include "formats/FileWriting.h"
#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "formats/LibraryWriter.h"
#include "graph/Messages.h"
#include "text/Text.h"

namespace {

constexpr int kFixedColumns = 3;  // No., name, size

// Cuts at each tab and keeps empty cells, so a line that ends in a tab gets an empty last cell.
// The last piece runs to the end, as substr limits a length that is too large.
std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> cells;
  for (size_t from = 0;;) {
    const size_t tab = text.find('\t', from);
    cells.push_back(text.substr(from, tab - from));
    if (tab == std::string::npos) return cells;
    from = tab + 1;
  }
}

}  // namespace

// Starts with no rows and just the fixed columns; SetHeader adds the result columns and Append the
// rows.
BatchResultsModel::BatchResultsModel(LibraryIndex index, QObject* parent)
    : QAbstractTableModel(parent), index_(std::move(index)) {}

int BatchResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int BatchResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFixedColumns + static_cast<int>(header_.size());
}

void BatchResultsModel::SetHeader(const std::vector<std::string>& header) {
  // The first header that is not empty is final, so callers can pass the header along with each
  // group of lines.
  if (!header_.empty() || header.empty()) return;
  // The first name belongs to the graph number, which is kept apart from the cells.
  std::vector<std::string> names(header.begin() + 1, header.end());
  if (names.empty()) names.push_back("result");
  // The names are counted first, since the view has to be told the range before header_ changes:
  // two names become columns 3 and 4.
  beginInsertColumns({}, kFixedColumns, kFixedColumns + static_cast<int>(names.size()) - 1);
  header_ = std::move(names);
  endInsertColumns();
}

// The stored text of a name or result cell, without a copy; empty for a missing one and for the
// number and size columns. A view of a result cell points into rows_, so it must not be kept while
// rows are added.
std::string_view BatchResultsModel::Text(size_t i, int column) const {
  const Row& row = rows_[i];
  if (column == 1) {
    const size_t k = static_cast<size_t>(row.number - 1);
    return k < index_.entries.size() ? index_.entries.Name(k) : std::string_view();
  }
  // Wraps to a huge value for the fixed columns, which is why the column is tested before c is
  // used.
  const size_t c = static_cast<size_t>(column - kFixedColumns);
  return column >= kFixedColumns && c < row.cells.size() ? std::string_view(row.cells[c])
                                                         : std::string_view();
}

// Makes the sort key of a line for the current sort column, so that a number is parsed once per
// sort and not in each comparison. A cell read as 12 at position 4 gives {12, 4, true}; a text
// gives {0, 4, false}, and Before then looks up the text itself. Keys go stale when sortColumn_
// changes.
BatchResultsModel::ShownRow BatchResultsModel::KeyOf(size_t i) const {
  const Row& row = rows_[i];
  const auto position = static_cast<uint32_t>(i);
  if (sortColumn_ == 0) return {static_cast<double>(row.number), position, true};
  // Names are marked as texts even when they consist of digits, so they compare by bytes.
  if (sortColumn_ == 1) return {0, position, false};
  if (sortColumn_ == 2) {
    const size_t k = static_cast<size_t>(row.number - 1);
    if (k < index_.entries.size()) return {static_cast<double>(index_.entries.Size(k)), position, true};
    // A graph outside the index has no size and so sorts after those with one, in both directions.
    return {0, position, false};
  }
  double value = 0;
  const bool number = FirstCellNumber(std::string(Text(i, sortColumn_)), value);
  return {value, position, number};
}

// Numbers before texts, whichever the direction (what has no count stays last); numbers by
// value, texts by bytes; names by bytes in the direction.
bool BatchResultsModel::Before(const ShownRow& a, const ShownRow& b) const {
  const bool ascending = sortOrder_ == Qt::AscendingOrder;
  if (a.number != b.number) return a.number;
  if (a.number && a.value != b.value) return ascending ? a.value < b.value : b.value < a.value;
  if (!a.number) {
    const int order = Text(a.position, sortColumn_).compare(Text(b.position, sortColumn_));
    if (order != 0) return ascending ? order < 0 : order > 0;
  }
  // Positions differ, so no two lines are equal: std::sort needs no stable variant, and equal
  // values stay in order of arrival, also when descending.
  return a.position < b.position;
}

// With a minimum set, a line passes when its first result is a number equal to or above it; a line
// without a number does not.
bool BatchResultsModel::Passes(size_t i) const {
  if (!minimum_) return true;
  double value = 0;
  return !rows_[i].cells.empty() && FirstCellNumber(rows_[i].cells[0], value) && value >= *minimum_;
}

QString BatchResultsModel::Cell(size_t i, int column) const {
  const Row& row = rows_[i];
  const size_t k = static_cast<size_t>(row.number - 1);
  const bool listed = k < index_.entries.size();
  switch (column) {
    case 0:
      return QString::number(row.number);
    case 1: {
      const std::string_view name = Text(i, 1);
      // The length is passed because a string_view need not end in a zero byte.
      return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
    }
    case 2:
      return listed ? QString::number(index_.entries.Size(k)) : QString();
    default:
      return QString::fromStdString(std::string(Text(i, column)));
  }
}

QVariant BatchResultsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // The position stored with the key leads to the line; the key itself is not shown.
  return Cell(shown_[static_cast<size_t>(index.row())].position, index.column());
}

QVariant BatchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  if (section == 0) return tr("No.");
  if (section == 1) return tr("Name");
  if (section == 2) return tr("Size");
  return QString::fromStdString(header_[static_cast<size_t>(section - kFixedColumns)]);
}

void BatchResultsModel::sort(int column, Qt::SortOrder order) {
  // Set before KeyOf and Before run, as both read them.
  sortColumn_ = column;
  sortOrder_ = order;
  std::vector<ShownRow> next;
  next.reserve(shown_.size());
  // The lines on view have passed the filter already, so just their keys are made anew.
  for (const ShownRow& row : shown_) next.push_back(KeyOf(row.position));
  Show(std::move(next));
}

void BatchResultsModel::SetMinimum(std::optional<double> minimum) {
  // Kept for the lines still to come, which Append tests against it.
  minimum_ = minimum;
  std::vector<ShownRow> next;
  // Runs over all stored lines, not the shown ones, since a lower minimum can bring hidden lines
  // back.
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (Passes(i)) next.push_back(KeyOf(i));
  }
  Show(std::move(next));
}

void BatchResultsModel::Show(std::vector<ShownRow> next) {
  const auto before = [this](const ShownRow& a, const ShownRow& b) { return Before(a, b); };
  // A merged list comes in sorted, and the check spares it a second sort.
  if (!std::is_sorted(next.begin(), next.end(), before)) std::sort(next.begin(), next.end(), before);
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> rowOf(rows_.size(), -1);  // the new row of each library line shown
  for (size_t r = 0; r < next.size(); ++r) rowOf[next[r].position] = static_cast<int>(r);
  // Fetched after the signal above, because the selection model makes its indexes persistent in
  // answer to it.
  const QModelIndexList from = persistentIndexList();
  std::vector<int> rows;
  // The old rows are translated while shown_ still holds the old list.
  for (const QModelIndex& p : from) rows.push_back(rowOf[shown_[static_cast<size_t>(p.row())].position]);
  shown_ = std::move(next);
  QModelIndexList to;
  for (qsizetype k = 0; k < from.size(); ++k) {
    const int row = rows[static_cast<size_t>(k)];
    // index() checks the row against the row count, so it has to run after shown_ was replaced.
    to.append(row < 0 ? QModelIndex() : index(row, from[k].column()));
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Lines are added at the end of rows_ and not moved later, so the positions held in shown_ stay
// valid. A line that fails the filter is stored as well and can appear after a change of the
// minimum.
void BatchResultsModel::Append(std::vector<BatchResultRow> rows) {
  std::vector<ShownRow> fresh;
  for (BatchResultRow& line : rows) {
    rows_.push_back({line.number, SplitTabs(line.cells)});
    const size_t i = rows_.size() - 1;
    if (Passes(i)) fresh.push_back(KeyOf(i));
  }
  if (fresh.empty()) return;
  const auto before = [this](const ShownRow& a, const ShownRow& b) { return Before(a, b); };
  // Both the test against the last shown line and the merge need the new lines in order.
  if (!std::is_sorted(fresh.begin(), fresh.end(), before)) std::sort(fresh.begin(), fresh.end(), before);
  const int end = static_cast<int>(shown_.size());
  // Lines in library order under the default order: they only extend the table.
  if (shown_.empty() || Before(shown_.back(), fresh.front())) {
    // The range includes its last row: 4 new lines after 10 shown ones are rows 10 to 13.
    beginInsertRows({}, end, end + static_cast<int>(fresh.size()) - 1);
    shown_.insert(shown_.end(), fresh.begin(), fresh.end());
    endInsertRows();
    return;
  }
  std::vector<ShownRow> merged(shown_.size() + fresh.size());
  // Merging two sorted lists takes one pass, where sorting everything again for each group of
  // lines would cost more.
  std::merge(shown_.begin(), shown_.end(), fresh.begin(), fresh.end(), merged.begin(), before);
  Show(std::move(merged));
}

std::string BatchResultsModel::Tsv() const {
  std::string text = "No.\tname\tsize";
  for (const std::string& name : header_) text += '\t' + name;
  text += '\n';
  for (int r = 0; r < Shown(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      // Uses the table's own texts, so the file has the shown rows in the shown order, and a
      // missing cell still gets its tab.
      text += (c ? "\t" : "") + data(index(r, c), Qt::DisplayRole).toString().toStdString();
    }
    text += '\n';
  }
  return text;
}

TfmBatchResults::TfmBatchResults(const std::string& caption, const std::string& libraryPath, int32_t total,
                                 QWidget* parent)
    : MdiChild(parent), caption_(caption), libraryPath_(libraryPath), total_(total) {
  SetTag(kBatchResultsTag);
  setAttribute(Qt::WA_DeleteOnClose);
  LibraryIndex index;
  // Read once at the start; names and sizes for all later lines come from this copy.
  ReadLibraryIndex(libraryPath, index);
  model_ = new BatchResultsModel(std::move(index), this);

  table_ = new QTableView;
  table_->setObjectName("results");
  table_->setModel(model_);
  table_->setSortingEnabled(true);
  // Comes after the enabling of sorting, which by itself sorts by the header's current indicator.
  table_->sortByColumn(0, Qt::AscendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  // Connected after setModel, which gives the table a new selection model.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) emit graphChosen(model_->GraphAt(current.row()));
          });

  minimum_ = new QLineEdit;
  minimum_->setObjectName("minimum");
  minimum_->setPlaceholderText(tr("any"));
  auto* save = new QPushButton(tr("Save matching as library..."));
  save->setObjectName("saveMatching");
  auto* exportTsv = new QPushButton(tr("Export TSV..."));
  exportTsv->setObjectName("exportTsv");
  status_ = new QLabel;
  status_->setObjectName("status");
  connect(minimum_, &QLineEdit::textChanged, this, [this](const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A text that is no number, or none, removes the minimum.
    model_->SetMinimum(ok ? std::optional<double>(value) : std::nullopt);
    UpdateTexts();
  });
  // Needs model_ and status_, so it comes after both are made.
  UpdateTexts();
  chooseSaveFile = [this](const QString& title, const QString& filter) {
    return QFileDialog::getSaveFileName(this, title, QString(), filter);
  };
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = chooseSaveFile(tr("Save matching as library"), tr("Graph Library (*.drg)"));
    if (!path.isEmpty() && !SaveMatching(ToPath(path))) {
      ShowMessage({.caption = "Save matching as library", .text = "Cannot write " + ToPath(path) + "."});
    }
  });
  connect(exportTsv, &QPushButton::clicked, this, [this] {
    const QString path = chooseSaveFile(tr("Export TSV"), tr("Tab-separated values (*.tsv)"));
    if (!path.isEmpty() && !ExportTsv(ToPath(path))) {
      ShowMessage({.caption = "Export TSV", .text = "Cannot write " + ToPath(path) + "."});
    }
  });

  // The window is ours: its controls are laid out.
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(tr("Minimum result:")));
  bar->addWidget(minimum_);
  bar->addWidget(save);
  bar->addWidget(exportTsv);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(table_);
  layout->addWidget(status_);
}

void TfmBatchResults::AddLines(const std::vector<std::string>& header, std::vector<BatchResultRow> rows) {
  // The header goes first, so that the result columns exist when the rows appear, and it is passed
  // on even without rows.
  model_->SetHeader(header);
  if (rows.empty()) return;
  model_->Append(std::move(rows));
  UpdateTexts();
}

void TfmBatchResults::Finish(bool incomplete, bool libraryChanged) {
  running_ = false;
  incomplete_ = incomplete;
  libraryChanged_ = libraryChanged;
  UpdateTexts();
}

// Writes title and status line anew from the current state. With 10 of 50 lines received and 4
// passing the filter, a running batch reads 4 of 10 shown, and 10 of 50 with a result.
void TfmBatchResults::UpdateTexts() {
  const int32_t got = model_->Received();
  setWindowTitle(tr("Batch: %1 on %2%3")
                     .arg(QString::fromStdString(caption_), FromPath(libraryPath_),
                          running_      ? tr(" (running)")
                          : incomplete_ ? tr(" (incomplete)")
                                        : QString()));
  const auto graphs = [](long long n) { return QString::fromStdString(CountOf(n, "graph")); };
  QString text = tr("%1 of %2 shown").arg(model_->Shown()).arg(graphs(got));
  const QString have = got == 1 ? tr("has") : tr("have");
  if (running_) text += tr("; running: %1 of %2 %3 a result").arg(got).arg(graphs(total_)).arg(have);
  if (incomplete_) text += tr("; incomplete: %1 of %2 %3 a result").arg(got).arg(graphs(total_)).arg(have);
  if (libraryChanged_) text += tr("; the library changed during the run");
  status_->setText(text);
}

bool TfmBatchResults::SaveMatching(const std::string& path) const {
  const BatchResultsModel& m = *model_;
  LibraryReader in;
  LibraryWriter out;
  // The order matters: when the library does not open, the target is left unopened.
  if (!in.Open(libraryPath_) || !out.Open(path)) return false;
  TreeTag g;
  for (int r = 0; r < m.Shown(); ++r) {
    const size_t k = static_cast<size_t>(m.GraphAt(r) - 1);
    // Without an index entry there is no offset to read the graph from, so the row is left out.
    if (k >= m.Index().entries.size()) continue;
    LoadGraph(in, m.Index().entries.Offset(k), g);
    // Stands in for the offsets of a graph that has none, so that WriteGraph gets an array with
    // one readable 0.
    static const int32_t kNoLists[1] = {0};
    const int32_t* offsets = g.offsets.empty() ? kNoLists : g.offsets.data();
    if (!out.WriteGraph(g.name, g.vertexCount, offsets, g.neighbours.data())) break;
  }
  return out.Close();
}

bool TfmBatchResults::ExportTsv(const std::string& path) const {
  // The error text is not passed on; the caller shows a message of its own.
  std::string error;
  return WriteResultFile(path, model_->Tsv(), error);
}
