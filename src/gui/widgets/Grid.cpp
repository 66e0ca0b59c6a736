/*
 * Shows a table whose cell texts come from a callback at the moment the view asks for them. The
 * model holds only the row count, the header texts and that callback, and the view owns the model.
 * Callers count data rows from 1 with the header as row 0, while Qt counts data rows from 0, so
 * the conversions are made here.
 */
#include "widgets/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>

void GridModel::Reset(int dataRows, QStringList header, CellText cells) {
  beginResetModel();
  dataRows_ = dataRows;
  header_ = std::move(header);
  cells_ = std::move(cells);
  endResetModel();
}

void GridModel::SetHeader(int column, const QString& text) {
  // The column must already exist: the header's length is also the column count, and this does not
  // extend it.
  header_[column] = text;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

// A valid parent means a cell, and cells of a flat table have no children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : dataRows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(header_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Qt's row 0 is asked from the callback as row 1. Without a callback the cells are empty.
  if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && toolTips_))
    return cells_ ? cells_(index.row() + 1, index.column()) : QString();
  if (role == Qt::BackgroundRole && index.column() < fixedColumns_) return QApplication::palette().button();
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < header_.size()) {
    return header_[section];
  }
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

StringGrid::StringGrid(int defaultColWidth, int defaultRowHeight, QWidget* parent) : QTableView(parent) {
  setModel(&model_);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Resizing stops at the minimum section size, so 1 lets rows and columns go below the style's
  // own minimum.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(defaultRowHeight);
  horizontalHeader()->setFixedHeight(defaultRowHeight);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(defaultColWidth);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString StringGrid::Cell(int column, int row) const {
  if (row == 0) return model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  // Cell(2, 5) reads model row 4, and data() adds the 1 back, so the callback gets row 5, column
  // 2.
  return model_.data(model_.index(row - 1, column), Qt::DisplayRole).toString();
}

int StringGrid::ColWidth(int column) const { return horizontalHeader()->sectionSize(column); }

void StringGrid::SetColWidth(int column, int width) { horizontalHeader()->resizeSection(column, width); }

int StringGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }
