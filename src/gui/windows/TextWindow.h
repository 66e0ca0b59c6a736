#pragma once
// A text file shown read-only in a monospace font, selectable, with Ctrl+F to find: for the
// reports of plug-ins whose output is text.

#include <QString>
#include <string>

#include "widgets/MdiChild.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TextWindow : public MdiChild {
  Q_OBJECT

 public:
  explicit TextWindow(QWidget* parent = nullptr);

  // Shows the file (its first kMaxBytes, with a note when it is longer). False when it
  // cannot be read.
  bool Open(const std::string& path);
  // Selects the next occurrence of text after the selection, going round at the end;
  // false when there is none.
  bool Find(const QString& text);

  static constexpr qint64 kMaxBytes = 64LL << 20;

  QPlainTextEdit* text;
  QLineEdit* findBox;
  QLabel* note;  // how much of the file shows, or that the last search found nothing

 private:
  QString sizeNote_;
};
