#pragma once
// The About box.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QPlainTextEdit* Memo1;
  QPushButton* OKButton;
};

// The program's icon: a small tree drawn as the library window draws one.
QPixmap ProgramIconPixmap(int size);
