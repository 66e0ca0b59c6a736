#pragma once
// Files dropped on a window open there: .drg libraries and .rep reports, in the order
// of the drop. Drags that carry no such local file are refused, so the cursor says so.

#include <QObject>
#include <QWidget>
#include <functional>

#include "program/ProgramArguments.h"

class FileDropFilter : public QObject {
  Q_OBJECT

 public:
  using Opener = std::function<void(const FileToOpen&)>;
  // Installs itself on target (which then accepts drops) and is owned by it.
  FileDropFilter(QWidget* target, Opener open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Opener open_;
};

class TfmMain;
// Opens file as File > Open would: a library window (the Tools entries then follow as
// after the menu) or a report window. False when the file does not exist.
bool OpenFileInWindow(TfmMain& main, const FileToOpen& file);
