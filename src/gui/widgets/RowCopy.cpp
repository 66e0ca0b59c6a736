/*
 * Puts a table's selected rows on the clipboard as text when the Copy keys are pressed. An event
 * filter on the view catches the key, SelectedRows turns the selection into row numbers, and
 * RowsAsTabSeparated reads their display texts from the model.
 */
#include "widgets/RowCopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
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
  if (rows.isEmpty() && view.currentIndex().isValid()) rows.append(view.currentIndex().row());
  // The selection lists cells, so a row with three selected cells comes up three times: 4, 2, 2, 2
  // is sorted and cut to 2, 4.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

namespace {

// The view answers the Copy keys itself (with the current cell alone), so the keys are
// taken before they reach it.
class RowCopyFilter : public QObject {
  Q_OBJECT

 public:
  explicit RowCopyFilter(QTableView* view) : QObject(view), view_(view) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
      return QObject::eventFilter(watched, event);
    const QList<int> rows = SelectedRows(*view_);
    if (view_->model() != nullptr && !rows.isEmpty())
      QGuiApplication::clipboard()->setText(RowsAsTabSeparated(*view_->model(), rows));
    // Swallowed even when there was nothing to copy, so the view's own copying never runs.
    return true;
  }

 private:
  QTableView* view_;
};

}  // namespace

// The filter is a child of the view and is deleted with it.
void InstallRowCopy(QTableView* view) { view->installEventFilter(new RowCopyFilter(view)); }

#include "RowCopy.moc"
