#pragma once
// The table of a library: one row per graph with its number, name and invariants, computed in
// the background on every core. Sortable by any column, filtered by a condition of the filter
// language, the filtered graphs saved as a new library or exported as TSV/CSV; a duplicates view
// groups isomorphic graphs. Selecting a row selects and draws the graph in its library window.

#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "formats/LibraryIndex.h"
#include "graph/Graph.h"
#include "invariants/InvariantTable.h"
#include "widgets/MdiChild.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class TableModel;
class TfmLibrary;

class TableWindow : public MdiChild {
  Q_OBJECT

 public:
  // The table of the library file at path; library is its window (may be null or close later).
  TableWindow(const std::string& path, TfmLibrary* library, QWidget* parent = nullptr);
  ~TableWindow() override;

  // An invariant's column grows to its widest text up to this, or a third of the screen.
  static constexpr int kMostColumnWidth = 320;

  // Reads the index and starts computing; false when the library holds no graphs.
  bool Start();
  bool Computing() const { return computing_; }
  // Stops the computation; the rows computed so far stay, the others are empty.
  void Cancel();

  const LibraryIndex& Index() const { return index_; }
  const InvariantTable& Table() const { return table_; }
  // The rows shown (0-based graph positions), in the order shown.
  const std::vector<int32_t>& Shown() const { return shown_; }
  TfmLibrary* Library() const;
  // What the window holds per graph: the columns' arrays, its own copy of the library's index
  // (names, offsets, sizes) and its lists of rows; the graphs' long numbers come on top.
  double BytesPerGraph() const;

  // Computes the table afresh with these columns (the chooser's "Columns..."); false while a
  // computation runs.
  bool SetColumns(std::vector<Column> columns);
  // Applies a condition (blank: every graph); false, with the message shown under the box and
  // the rows as they were, when it does not compile.
  bool ApplyFilter(const QString& text);
  // Orders the shown rows by view column (0 number, 1 name, then the invariants).
  void SortBy(int viewColumn, bool descending);
  // Shows only the graphs isomorphic to another one, grouped, with a "class" column; computed
  // in the background. Off again shows the filtered rows.
  void ShowDuplicates(bool on);
  // Selects graph k (1-based) in the table and in the library window; false when it is not
  // among the rows shown.
  bool GoToGraph(int k);
  // Writes the shown graphs, in the order shown, as a new library. False after a message.
  bool SaveShown(const std::string& path);
  // Writes the shown rows as TSV, or CSV for a name ending in .csv. False after a message.
  bool ExportShown(const std::string& path);
  // Draws the shown graphs, in the order shown, as a gallery (.pdf, .svg or .tex by the name,
  // labelled with number and name). False after a message.
  bool SaveGallery(const std::string& path);

  // The dialogs go through these; tests put the answers here.
  std::function<QString(const QString& title, const QString& filter, const QString& extension)>
      chooseSaveFile;
  // The column chooser: every column but the canonical form, the current ones ticked; nothing
  // when cancelled.
  std::function<std::optional<std::vector<Column>>(const std::vector<Column>& current)> chooseColumns;
  // The number box of Ctrl+G: graphs 1..count, starting at current.
  std::function<std::optional<int>(int count, int current)> askGraphNumber;

  QLineEdit* filterBox;
  QLabel* message;
  QProgressBar* progress;
  QPushButton* cancelButton;
  QPushButton* duplicatesButton;
  QPushButton* plotButton;
  QPushButton* columnsButton;
  QTableView* view;

 signals:
  // The background computation has ended (finished or cancelled).
  void Computed();
  // The user asked for the plot of the shown rows.
  void PlotRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Computes table_'s columns for every graph in the background.
  void ComputeColumns();
  void StartWork(std::function<void()> work);
  void WorkEnded();
  void ShowRows(std::vector<int32_t> rows);
  // Shows shown_ afresh, the library's graph current where it is among them.
  void ResetRows();
  // Sizes every column to its header and contents.
  void SizeColumns();
  void SelectRow(int viewRow);
  void miSaveClick();
  void miExportClick();
  void miGalleryClick();
  void miGoToClick();

  LibraryIndex index_;
  QPointer<TfmLibrary> library_;
  InvariantTable table_;
  Filter filter_;
  std::vector<int32_t> filtered_;  // the rows the filter keeps, in library order
  std::vector<int32_t> shown_;
  std::vector<int32_t> duplicateClass_;  // per graph: 1.. for graphs with a twin, 0 otherwise
  bool duplicates_ = false;
  int sortColumn_ = -1;
  bool sortDescending_ = false;
  TableModel* model_;
  QTimer* poll_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<int64_t> done_{0};
  std::atomic<bool> finished_{false};
  bool computing_ = false;
  bool followingLibrary_ = false;  // the table takes the library's graph: no echo back
  std::function<void()> onEnd_;
  friend class TableModel;
};
