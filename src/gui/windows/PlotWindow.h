#pragma once
// A scatter plot of one invariant against another over the rows a table window shows, with
// exact counts per point and the convex hull; a click on a point lists its graphs and selects
// the first in the table (which draws it in the library window). Saved as PNG or SVG.
// It also shows a census's joint histogram, its points listing their first trees as graph6.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "invariants/Invariants.h"
#include "plot/Scatter.h"
#include "widgets/MdiChild.h"

class QComboBox;
class QLabel;
class QListWidget;
class TableWindow;
class PlotWindow;

// The joint histogram of a census result summed over its orders: cell i at (x[i], y[i]) holds
// count[i] trees, the first of them witness[i] ("n=8 k=3 G?...").
struct CensusCells {
  std::string xName, yName;
  std::vector<int64_t> x, y, count;
  std::vector<std::string> witness;
};
// Reads the cells of the census result at path; false and a message when it is not one.
bool ReadCensusCells(const std::string& path, CensusCells& cells, std::string& error);

// The plotting area: the scatter drawn on our canvas at the widget's size.
class PlotCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PlotCanvas(PlotWindow& window) : window_(window) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PlotWindow& window_;
};

class PlotWindow : public MdiChild {
  Q_OBJECT

 public:
  explicit PlotWindow(TableWindow* table, QWidget* parent = nullptr);
  // The census's cells on fixed axes; title names its file.
  PlotWindow(const CensusCells& cells, const QString& title, QWidget* parent = nullptr);

  // Plots column x against column y (columns of the table) over the rows the table shows now.
  void SetAxes(Column x, Column y);
  const Scatter& Data() const { return scatter_; }
  PlotFrame Frame() const;
  // Selects the point at pixel (px, py) of the canvas, if any: lists its graphs and chooses the
  // first. Returns the point's index or -1.
  int64_t ClickAt(int px, int py);
  // The picture at the canvas's size; PNG or SVG by the name's extension. False after a message.
  bool SavePicture(const std::string& path);

  std::function<QString()> chooseSaveFile;

  QComboBox* xBox;
  QComboBox* yBox;
  PlotCanvas* canvas;
  QListWidget* graphs;
  QLabel* info;

 signals:
  // A graph (0-based position in the library) was chosen in the plot.
  void GraphChosen(int graph);

 private:
  friend class PlotCanvas;
  void Replot();

  QPointer<TableWindow> table_;
  Column x_ = Column::Diameter, y_ = Column::WienerIndex;
  std::string xName_, yName_;
  std::vector<std::string> witnesses_;  // by row, for a census
  Scatter scatter_;
  int64_t selected_ = -1;
};
