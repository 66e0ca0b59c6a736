#pragma once
// The report window: the substitutions of a report file in a numbered grid.

#include "formats/ReportFile.h"
#include "widgets/MdiChild.h"

class QLabel;
class QScrollArea;
class StringGrid;

class TfmReport : public MdiChild {
  Q_OBJECT

 public:
  explicit TfmReport(QWidget* parent = nullptr);

  // Fills the grid from the report read from the file; the window keeps the lines.
  // The window must have its size already: the grid's height and widths follow from it.
  void FillReport(ReportFile report);

  StringGrid* sgSubsts;
  QScrollArea* sbVis;
  QLabel* imVis;

 private:
  ReportFile report_;
};

// The outer height of the form as its frame has it.
int FormHeight(const QWidget& form);
