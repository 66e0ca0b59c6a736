#pragma once
// The commands of the table, plot and text windows on the main window: "Table of Invariants"
// and "Plot of Invariants" in the menu of our own commands, "Go to Graph..." (Ctrl+G) and
// "Table of Invariants" (Ctrl+T) on every library window's list, and "Open Text Result..."
// (which starts at the report of the last run) and "Open Census Plot..." after the entries of
// File > Open.

#include <QObject>
#include <functional>
#include <optional>
#include <string>

class PlotWindow;
class QWidget;
class TableWindow;
class TextWindow;
class TfmLibrary;
class TfmMain;

class TableCommands : public QObject {
  Q_OBJECT

 public:
  explicit TableCommands(TfmMain& main);

  // The table of a library window's file, linked to that window; null when it holds no graphs.
  TableWindow* OpenTable(TfmLibrary* library);
  // The plot of the rows a table window shows.
  PlotWindow* OpenPlot(TableWindow* table);
  // The plot of the joint histogram of the census result at path; null after a message.
  PlotWindow* OpenCensusPlot(const std::string& path);
  // The text file at path in a read-only window; null (after a message) when it cannot be read.
  TextWindow* OpenText(const std::string& path);

  // The number dialog of "Go to Graph..." goes through this; tests put the answer here.
  // Graphs 1..count, the box starting at current.
  std::function<std::optional<int>(QWidget* parent, int count, int current)> askGraphNumber;

 private:
  void AttachTo(TfmLibrary* library);
  TableWindow* ActiveTable() const;
  // Plots the active table, else the table of the active library, opened for it.
  void miPlotClick();
  void miOpenTextClick();
  void miOpenCensusClick();

  TfmMain& main_;
};
