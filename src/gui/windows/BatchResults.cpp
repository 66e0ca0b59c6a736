/*
 * Shows the results of a batch run that are handed over complete to the constructor. The model
 * keeps the rows and their split cells in two lists with the same positions, and a third list,
 * shown_, of the positions on view: the filter rebuilds that list and sorting reorders it, while
 * the rows themselves stay put. Names and sizes come from the library's index, found by graph
 * number. The window ties the minimum field, the selection and the two buttons to the model;
 * saving and exporting walk the shown rows, so both follow the filter and the order on screen.
 */
#include "windows/BatchResults.h"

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

namespace {

constexpr int kFixedColumns = 3;  // No., name, size

// Keeps empty cells: "3", tab, tab, "x" gives "3", "" and "x". An empty text gives one empty cell,
// so the result has at least one element. After the last tab the length passed to substr is too
// large, and substr cuts it to the rest.
std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> cells;
  for (size_t from = 0;;) {
    const size_t tab = text.find('\t', from);
    cells.push_back(text.substr(from, tab - from));
    if (tab == std::string::npos) return cells;
    from = tab + 1;
  }
}

// Numbers before texts (those without a count stay last either way), numbers by value, texts
// by bytes.
bool CellBefore(const std::string& a, const std::string& b, bool ascending) {
  double x = 0, y = 0;
  const bool nx = FirstCellNumber(a, x), ny = FirstCellNumber(b, y);
  // Decided before the direction is looked at, which is what keeps texts last in both. By value 7
  // comes before 12, though as bytes "12" would come before "7".
  if (nx != ny) return nx;
  if (nx) return ascending ? x < y : y < x;
  return ascending ? a < b : b < a;
}

}  // namespace

// The first header name is dropped, because the graph number is held in the row and not in its
// cells. A header of one name or none leaves no result column, so one called "result" is put in.
BatchResultsModel::BatchResultsModel(std::vector<std::string> header, std::vector<BatchResultRow> rows,
                                     LibraryIndex index, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)), index_(std::move(index)) {
  header_.assign(header.size() > 1 ? header.begin() + 1 : header.end(), header.end());
  cells_.reserve(rows_.size());
  // cells_[i] belongs to rows_[i]; Cell and sort rely on the equal positions.
  for (const BatchResultRow& row : rows_) cells_.push_back(SplitTabs(row.cells));
  if (header_.empty()) header_.push_back("result");
  // Without a minimum this puts all rows on view; until then shown_ is empty.
  SetMinimum(std::nullopt);
}

int BatchResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int BatchResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFixedColumns + static_cast<int>(header_.size());
}

// The row must be a reference into rows_ itself, not a copy: the default case finds its cells by
// the distance of its address from the start of rows_.
QString BatchResultsModel::Cell(const BatchResultRow& row, int column) const {
  // Graph numbers count from 1, so graph 5 is entry 4. A number of 0 wraps to a huge k and, like a
  // number past the end of the index, gives an empty name and size.
  const size_t k = static_cast<size_t>(row.number - 1);
  const bool listed = k < index_.entries.size();
  switch (column) {
    case 0:
      return QString::number(row.number);
    case 1:
      return listed ? QString::fromLocal8Bit(index_.entries.Name(k)) : QString();
    case 2:
      return listed ? QString::number(index_.entries.Size(k)) : QString();
    default: {
      const auto& cells = cells_[static_cast<size_t>(&row - rows_.data())];
      const size_t c = static_cast<size_t>(column - kFixedColumns);
      // A row may have fewer cells than the header has names; the missing ones show empty.
      return c < cells.size() ? QString::fromStdString(cells[c]) : QString();
    }
  }
}

QVariant BatchResultsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // Two steps: the view row picks a position from shown_, and that position picks the row.
  return Cell(rows_[static_cast<size_t>(shown_[static_cast<size_t>(index.row())])], index.column());
}

QVariant BatchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  if (section == 0) return tr("No.");
  if (section == 1) return tr("Name");
  if (section == 2) return tr("Size");
  return QString::fromStdString(header_[static_cast<size_t>(section - kFixedColumns)]);
}

void BatchResultsModel::sort(int column, Qt::SortOrder order) {
  // Remembered so that SetMinimum can bring the order back after it has rebuilt the list.
  sortColumn_ = column;
  sortOrder_ = order;
  // A reset makes the view drop its selection and current row.
  beginResetModel();
  auto key = [&](int32_t i) -> std::string {
    const BatchResultRow& row = rows_[static_cast<size_t>(i)];
    if (column >= kFixedColumns) {
      const auto& cells = cells_[static_cast<size_t>(i)];
      const size_t c = static_cast<size_t>(column - kFixedColumns);
      return c < cells.size() ? cells[c] : std::string();
    }
    return Cell(row, column).toStdString();
  };
  // Stable, so equal rows keep the order they had from the sort before.
  std::stable_sort(shown_.begin(), shown_.end(), [&](int32_t a, int32_t b) {
    // Names compare as texts even when they look like numbers: "10" comes before "9".
    if (column == 1) return order == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
    return CellBefore(key(a), key(b), order == Qt::AscendingOrder);
  });
  endResetModel();
}

// The list is rebuilt from all rows, so a lower minimum brings rows back. With 2.5, a first result
// of 3 stays, and 2 or a row without a number goes.
void BatchResultsModel::SetMinimum(std::optional<double> minimum) {
  beginResetModel();
  shown_.clear();
  for (size_t i = 0; i < rows_.size(); ++i) {
    double value = 0;
    if (!minimum || (FirstCellNumber(rows_[i].cells, value) && value >= *minimum)) {
      shown_.push_back(static_cast<int32_t>(i));
    }
  }
  endResetModel();
  // The rebuilt list is in the order of rows_, which serves as the order by ascending number; any
  // other order is applied again.
  if (sortColumn_ != 0 || sortOrder_ != Qt::AscendingOrder) sort(sortColumn_, sortOrder_);
}

std::string BatchResultsModel::Tsv() const {
  std::string text = "No.\tname\tsize";
  for (const std::string& name : header_) text += '\t' + name;
  text += '\n';
  for (int r = 0; r < Shown(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      // Going through data gives the file the same texts as the table, with missing cells empty,
      // so that each line has the same number of fields.
      text += (c ? "\t" : "") + data(index(r, c), Qt::DisplayRole).toString().toStdString();
    }
    text += '\n';
  }
  return text;
}

TfmBatchResults::TfmBatchResults(const std::string& caption, const std::string& libraryPath,
                                 std::vector<std::string> header, std::vector<BatchResultRow> rows,
                                 int32_t total, bool incomplete, bool libraryChanged, QWidget* parent)
    : MdiChild(parent), libraryPath_(libraryPath) {
  SetTag(kBatchResultsTag);
  setAttribute(Qt::WA_DeleteOnClose);
  // Counted before the rows are moved into the model.
  const int32_t got = static_cast<int32_t>(rows.size());
  LibraryIndex index;
  ReadLibraryIndex(libraryPath, index);
  setWindowTitle(tr("Batch: %1 on %2%3")
                     .arg(QString::fromStdString(caption), FromPath(libraryPath),
                          incomplete ? tr(" (incomplete)") : QString()));
  model_ = new BatchResultsModel(std::move(header), std::move(rows), std::move(index), this);

  table_ = new QTableView;
  table_->setObjectName("results");
  table_->setModel(model_);
  table_->setSortingEnabled(true);
  // Enabling sorting sorts at once by the header's current indicator, so the starting order is set
  // after it.
  table_->sortByColumn(0, Qt::AscendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // After a reset or with an empty table there is no current row, and nothing is
            // emitted.
            if (current.isValid()) emit graphChosen(FromPath(libraryPath_), model_->GraphAt(current.row()));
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
  // The figures are copied into the lambda, which outlives the constructor. With 10 of 50 graphs
  // done and 4 passing the filter, it says 4 of 10 shown and 10 of 50 with a result.
  auto updateStatus = [this, got, total, incomplete, libraryChanged] {
    QString text = tr("%1 of %2 graphs shown").arg(model_->Shown()).arg(got);
    if (incomplete) text += tr("; incomplete: %1 of %2 graphs have a result").arg(got).arg(total);
    if (libraryChanged) text += tr("; the library changed during the run");
    status_->setText(text);
  };
  connect(minimum_, &QLineEdit::textChanged, this, [this, updateStatus](const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // An empty field or a text that is no number lifts the filter. The number is read with a
    // decimal point whatever the locale.
    model_->SetMinimum(ok ? std::optional<double>(value) : std::nullopt);
    updateStatus();
  });
  updateStatus();
  chooseSaveFile = [this](const QString& title, const QString& filter) {
    return QFileDialog::getSaveFileName(this, title, QString(), filter);
  };
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = chooseSaveFile(tr("Save matching as library"), tr("Graph Library (*.drg)"));
    // An empty path means the dialog was cancelled, which is no failure.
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

bool TfmBatchResults::SaveMatching(const std::string& path) const {
  const BatchResultsModel& m = *model_;
  LibraryReader in;
  LibraryWriter out;
  // The library is opened first, so when that fails the target is not opened at all.
  if (!in.Open(libraryPath_) || !out.Open(path)) return false;
  TreeTag g;
  for (int r = 0; r < m.Shown(); ++r) {
    const size_t k = static_cast<size_t>(m.GraphAt(r) - 1);
    // A graph number outside the index has no offset to load from and is skipped.
    if (k >= m.Index().entries.size()) continue;
    LoadGraph(in, m.Index().entries.Offset(k), g);
    // A graph with no offsets still needs a valid array to pass on; a single 0 stands for its
    // empty lists.
    static const int32_t kNoLists[1] = {0};
    const int32_t* offsets = g.offsets.empty() ? kNoLists : g.offsets.data();
    if (!out.WriteGraph(g.name, g.vertexCount, offsets, g.neighbours.data())) break;
  }
  return out.Close();
}

bool TfmBatchResults::ExportTsv(const std::string& path) const { return WriteReplacing(path, model_->Tsv()); }
