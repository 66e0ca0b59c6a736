#pragma once
// The report window: the substitutions of a report file in a numbered grid,
// and above it the drawing of the report's two graphs with the selected
// substitution marked.

#include <memory>

#include "formats/ReportFile.h"
#include "widgets/MdiChild.h"

class PictureCommands;
class PictureView;
class StringGrid;
class SubstitutionPicture;

class TfmReport : public MdiChild {
  Q_OBJECT

 public:
  explicit TfmReport(QWidget* parent = nullptr);
  ~TfmReport() override;

  // Fills the grid from the report read from the file; the window keeps the lines.
  // The window must have its size already: the grid's height and widths follow from it.
  void FillReport(ReportFile report);

  // The drawing of the data section; null when the report has none.
  SubstitutionPicture* Drawing() const { return picture_.get(); }
  // The drawing's menu: save, export, Copy Picture (Ctrl+Shift+C).
  PictureCommands& Picture() { return *commands_; }

 private:
  // Marks the substitution of grid row `row` (from 1) in the drawing.
  void sgSubstsSelectCell(int row);

  // Named as the controls are, so that tests find them.
  StringGrid* sgSubsts;  // the substitutions, one a row
  // The drawing area with its scroll bars: blank while the report has no data section.
  PictureView* imVis;
  ReportFile report_;
  std::unique_ptr<SubstitutionPicture> picture_;
  PictureCommands* commands_;
};

// The outer height of the form as its frame has it.
int FormHeight(const QWidget& form);
