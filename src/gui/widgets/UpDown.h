#pragma once
// An up-down pair of arrow buttons bound to a line edit. Unlike QSpinBox it never checks or
// clamps what the user types: only the arrows (and the Up and Down keys inside the edit) move
// the position, which is then written into the edit as decimal text.

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(QLineEdit* buddy, QWidget* parent);

  void setMinimum(int value) { min_ = value; }
  void setMaximum(int value) { max_ = value; }
  int minimum() const { return min_; }
  int maximum() const { return max_; }
  // Sets the position and writes it into the edit.
  void setPosition(int value);

  // One arrow step: the position becomes the edit's number (or stays when the edit holds none)
  // moved by delta, kept within the limits without wrapping; it is written into the edit and
  // clicked is emitted, also when the position stood at its limit already.
  void step(int delta);

 signals:
  void clicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};
