#pragma once
// The results of a batch run: a virtual table (No., name, size, the result columns) over the
// lines the plug-in writes, filling as they arrive, sortable by any column, filtered by a
// minimum of the first result; a selected row is drawn in its library window.

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/Graph.h"
#include "plugins/BatchResultsFile.h"
#include "widgets/MdiChild.h"

class QLabel;
class QLineEdit;
class QTableView;

class BatchResultsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit BatchResultsModel(LibraryIndex index, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

  // The results file's header ("No.", then the result columns' names); taken once.
  void SetHeader(const std::vector<std::string>& header);
  // Lines as they arrive: those that pass the minimum take their places in the shown order.
  // Here, in sort and in SetMinimum the views keep their current and selected rows.
  void Append(std::vector<BatchResultRow> rows);
  // Shows only the rows whose first result is a number of at least minimum (all when none).
  void SetMinimum(std::optional<double> minimum);
  // The library row (graph number) shown at view row r.
  int32_t GraphAt(int r) const { return rows_[shown_[static_cast<size_t>(r)].position].number; }
  int32_t Shown() const { return static_cast<int32_t>(shown_.size()); }
  int32_t Received() const { return static_cast<int32_t>(rows_.size()); }
  // The shown rows as TSV with a header: No., name, size, the result columns.
  std::string Tsv() const;
  const LibraryIndex& Index() const { return index_; }

 private:
  struct Row {
    int32_t number;
    std::vector<std::string> cells;  // the result cells
  };
  // A shown row with what it sorts by in the sort column, kept beside it so that sorting and
  // merging run over one array: numbers by value before texts.
  struct ShownRow {
    double value;
    uint32_t position;  // in rows_
    bool number;
  };
  ShownRow KeyOf(size_t i) const;
  std::string_view Text(size_t i, int column) const;
  // The shown order: a total order, ties by arrival.
  bool Before(const ShownRow& a, const ShownRow& b) const;
  // Puts next, sorted, in place of the shown rows; the views' current and selected rows stay
  // on their lines while those are shown.
  void Show(std::vector<ShownRow> next);
  bool Passes(size_t i) const;
  QString Cell(size_t i, int column) const;

  std::vector<std::string> header_;  // the result columns' names
  std::vector<Row> rows_;            // in arrival order
  LibraryIndex index_;
  std::vector<ShownRow> shown_;  // in the shown order
  std::optional<double> minimum_;
  int sortColumn_ = 0;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

class TfmBatchResults : public MdiChild {
  Q_OBJECT

 public:
  // Opens on a run as it starts: the library is read again for the names and sizes, and the
  // lines come through AddLines until Finish.
  TfmBatchResults(const std::string& caption, const std::string& libraryPath, int32_t total,
                  QWidget* parent = nullptr);

  void AddLines(const std::vector<std::string>& header, std::vector<BatchResultRow> rows);
  // The run has ended: incomplete with fewer lines than graphs, libraryChanged when the
  // library was rewritten meanwhile.
  void Finish(bool incomplete, bool libraryChanged);

  BatchResultsModel& Model() const { return *model_; }
  const std::string& LibraryPath() const { return libraryPath_; }

  // Writes the graphs of the shown rows, in the shown order, as a new library. False when it
  // cannot be written.
  bool SaveMatching(const std::string& path) const;
  bool ExportTsv(const std::string& path) const;

  // The save dialogs go through this (title, filter); tests put the chosen name here.
  std::function<QString(const QString& title, const QString& filter)> chooseSaveFile;

 signals:
  // A row was chosen: graph number (from 1) of the library at LibraryPath().
  void graphChosen(int graph);

 private:
  void UpdateTexts();

  std::string caption_;
  std::string libraryPath_;
  int32_t total_;
  bool running_ = true;
  bool incomplete_ = false;
  bool libraryChanged_ = false;
  BatchResultsModel* model_;
  QTableView* table_;
  QLineEdit* minimum_;
  QLabel* status_;
};
