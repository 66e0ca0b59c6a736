#include "widgets/DialogButton.h"

#include <QKeyEvent>

DialogButton::DialogButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // Qt's auto-default would make the first such button the dialog's default when it shows.
  setAutoDefault(false);
}

void DialogButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}
