#pragma once
// Ctrl+C (the platform's Copy keys) in a table copies the selected rows as
// tab-separated text, one line per row, columns in model order.

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QTableView>

QString RowsAsTabSeparated(const QAbstractItemModel& model, const QList<int>& rows);
// The rows of every selected cell, ascending; the current row when nothing is selected.
QList<int> SelectedRows(const QTableView& view);
void InstallRowCopy(QTableView* view);
