/*
 * Picks the parent widget for a box or dialog and passes on the stay-on-top flag of that parent's
 * window.
 */
#include "widgets/DialogParent.h"

#include <QApplication>
#include <QWidget>

QWidget* DialogParent(QWidget* fallback) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : fallback;
}

void KeepInFrontOf(QWidget* window, const QWidget* parent) {
  if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    // Changing a window flag hides a window that is already visible, so call this before showing
    // it.
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
  }
}
