#pragma once
// The results of a batch run: a virtual table (No., name, size, the result columns) over the
// lines the plug-in wrote, sortable by any column, filtered by a minimum of the first result;
// a selected row is drawn in its library window.

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "graph/Graph.h"
#include "plugins/BatchResults.h"
#include "widgets/MdiChild.h"

class QLabel;
class QLineEdit;
class QTableView;

// The child kind of results windows.
constexpr int kBatchResultsTag = 3;

class BatchResultsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  BatchResultsModel(std::vector<std::string> header, std::vector<BatchResultRow> rows, LibraryIndex index,
                    QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

  // Shows only the rows whose first result is a number of at least minimum (all when none).
  void SetMinimum(std::optional<double> minimum);
  // The library row (graph number) shown at view row r.
  int32_t GraphAt(int r) const { return rows_[static_cast<size_t>(shown_[static_cast<size_t>(r)])].number; }
  int32_t Shown() const { return static_cast<int32_t>(shown_.size()); }
  // The shown rows as TSV with a header: No., name, size, the result columns.
  std::string Tsv() const;
  const LibraryIndex& Index() const { return index_; }

 private:
  QString Cell(const BatchResultRow& row, int column) const;
  std::vector<std::string> header_;  // the result columns' names
  std::vector<BatchResultRow> rows_;
  std::vector<std::vector<std::string>> cells_;  // the result cells of each row
  LibraryIndex index_;
  std::vector<int32_t> shown_;  // positions in rows_, in the shown order
  int sortColumn_ = 0;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

class TfmBatchResults : public MdiChild {
  Q_OBJECT

 public:
  // outcome: what the run gave; the library is read again for the names and sizes.
  TfmBatchResults(const std::string& caption, const std::string& libraryPath, std::vector<std::string> header,
                  std::vector<BatchResultRow> rows, int32_t total, bool incomplete, bool libraryChanged,
                  QWidget* parent = nullptr);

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
  void graphChosen(const QString& libraryPath, int graph);

 private:
  std::string libraryPath_;
  BatchResultsModel* model_;
  QTableView* table_;
  QLineEdit* minimum_;
  QLabel* status_;
};
