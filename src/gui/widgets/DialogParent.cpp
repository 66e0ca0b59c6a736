/*
 * Picks the parent for boxes and dialogs, keeps them above a stay-on-top window, and turns on
 * focus marks through an event filter on the application.
 */
#include "widgets/DialogParent.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

QWidget* DialogParent(QWidget* fallback) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : fallback;
}

void KeepInFrontOf(QWidget* window, const QWidget* parent) {
  if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
  }
}

namespace {

class FocusMarks : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<QDialog*>(watched)) dialog->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    // The event is only observed; returning true would stop it from reaching the dialog.
    return false;
  }
};

}  // namespace

void InstallFocusMarks() {
  static FocusMarks* marks = nullptr;
  // A second filter would be redundant, so later calls do nothing.
  if (marks) return;
  marks = new FocusMarks(QApplication::instance());
  QApplication::instance()->installEventFilter(marks);
}
