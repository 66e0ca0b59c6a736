#pragma once
// The common base of the main window's child forms.

#include <QWidget>

// Child kinds, kept in the integer tag: the tree chooser offers only library windows, so every
// other kind has a value other than 0.
constexpr int kLibraryWindowTag = 0;
constexpr int kReportWindowTag = 1;
constexpr int kViewWindowTag = 2;
constexpr int kBatchResultsTag = 3;
constexpr int kTableWindowTag = 4;
constexpr int kPlotWindowTag = 5;
constexpr int kTextWindowTag = 6;
constexpr int kCensusPlotTag = 7;

class MdiChild : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 private:
  int tag_ = kLibraryWindowTag;
};
