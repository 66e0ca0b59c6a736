/*
 * Moves the number in a line edit by one for a click on an arrow button or an Up or Down key in
 * the edit. Both ways end in step, which reads the edit afresh and emits clicked last, so a
 * listener already finds the new text.
 */
#include "widgets/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "text/Text.h"

UpDown::UpDown(QLineEdit* buddy, QWidget* parent)
    : QWidget(parent), buddy_(buddy), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
  buddy_->installEventFilter(this);
}

void UpDown::setPosition(int value) {
  position_ = value;
  buddy_->setText(QString::number(position_));
}

void UpDown::step(int delta) {
  if (const std::optional<int> typed = ParseInteger<int>(buddy_->text().trimmed().toStdString())) {
    position_ = *typed;
  }
  // In 64 bits: a typed INT_MAX plus one must not wrap.
  const long long moved = static_cast<long long>(position_) + delta;
  // With limits 0 and 100, a typed 500 becomes 100 on either arrow. std::clamp needs a lower bound
  // not above the upper, so limits that cross give the minimum.
  setPosition(static_cast<int>(std::clamp<long long>(moved, min_, std::max(min_, max_))));
  emit clicked();
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      step(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  // The odd pixel goes to the lower button: height 21 splits into 10 and 11.
  down_->setGeometry(0, half, width(), height() - half);
}
