/*
 * Gives a table view a copy shortcut that puts whole rows on the clipboard as text, even if only
 * some of their cells are selected. The shortcut gathers row numbers, then reads each column's
 * display text from the model.
 */
#include "app/RowCopy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <algorithm>

QString RowsAsTabSeparated(const QAbstractItemModel& model, const QList<int>& rows) {
  QString text;
  for (int row : rows) {
    for (int column = 0; column < model.columnCount(); ++column) {
      if (column > 0) text += '\t';
      text += model.index(row, column).data(Qt::DisplayRole).toString();
    }
    text += '\n';
  }
  return text;
}

QList<int> SelectedRows(const QTableView& view) {
  QList<int> rows;
  if (view.selectionModel() != nullptr) {
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes()) rows.append(index.row());
  }
  // Without a selection, the current cell's row stands in.
  if (rows.isEmpty() && view.currentIndex().isValid()) rows.append(view.currentIndex().row());
  std::sort(rows.begin(), rows.end());
  // Several selected cells of one row repeat its number; unique drops only adjacent repeats, hence
  // the sort first.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void InstallRowCopy(QTableView* view) {
  auto* copy = new QAction(view);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // With the view as context, the connection ends with it, so the captured pointer cannot dangle.
  QObject::connect(copy, &QAction::triggered, view, [view] {
    if (view->model() == nullptr) return;
    const QList<int> rows = SelectedRows(*view);
    if (!rows.isEmpty()) QGuiApplication::clipboard()->setText(RowsAsTabSeparated(*view->model(), rows));
  });
  view->addAction(copy);
}
