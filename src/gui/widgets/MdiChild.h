#pragma once
// The common base of the main window's child forms.

#include <QWidget>

// Child kinds, kept in the integer tag: the tree chooser offers only library windows.
constexpr int kLibraryWindowTag = 0;
constexpr int kReportWindowTag = 1;

class MdiChild : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 private:
  int tag_ = kLibraryWindowTag;
};
