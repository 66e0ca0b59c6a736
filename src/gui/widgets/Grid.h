#pragma once
// A string grid: a header row of fixed texts over data rows whose cells are
// produced on demand. Nothing is stored per row, so a million rows open at once.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <functional>

class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // row counts the data rows from 1, as the grid numbers them under its header.
  using CellText = std::function<QString(int row, int column)>;

  void Reset(int dataRows, QStringList header, CellText cells);
  void SetHeader(int column, const QString& text);
  // Leading columns drawn in the header's colour, as fixed cells.
  void SetFixedColumns(int count) { fixedColumns_ = count; }
  // Every cell's text is also its tool tip (for cells wider than the grid shows).
  void SetToolTips(bool on) { toolTips_ = on; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  int dataRows_ = 0;
  QStringList header_;
  CellText cells_;
  int fixedColumns_ = 0;
  bool toolTips_ = false;
};

class StringGrid : public QTableView {
  Q_OBJECT

 public:
  StringGrid(int defaultColWidth, int defaultRowHeight, QWidget* parent = nullptr);

  GridModel& Model() { return model_; }
  // Rows as the form counts them: the header row included.
  int RowCount() const { return model_.rowCount() + 1; }
  // Row 0 is the header row.
  QString Cell(int column, int row) const;
  int ColWidth(int column) const;
  void SetColWidth(int column, int width);
  int DefaultRowHeight() const;

 private:
  GridModel model_;
};
