#include "widgets/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QStyle>

#include "graph/Messages.h"
#include "widgets/DialogParent.h"

namespace {

// A message box at least as wide as its caption needs in the title bar, beside the window
// manager's buttons: a short text under a long caption would otherwise leave the caption cut.
// The box sizes itself when it shows and again at each layout request; the width is raised
// after each, the texts stay as given.
class CaptionedBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
      const int width = CaptionWidth(windowTitle());
      if (this->width() < width) setFixedWidth(width);
    }
    return handled;
  }
};

}  // namespace

int CaptionWidth(const QString& caption) {
  // The title bar's font is the window manager's: measured a fifth larger than ours, beside
  // room for an icon and three buttons.
  const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
  const int buttons = 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) + 24;
  return metrics.horizontalAdvance(caption) * 6 / 5 + buttons;
}

void InstallMessageBoxes() {
  SetMessageHandler([](const Message& message) {
    QWidget* parent = DialogParent(QApplication::activeWindow());
    CaptionedBox box(QMessageBox::NoIcon, QString::fromStdString(message.caption),
                     QString::fromStdString(message.text), QMessageBox::Ok, parent);
    KeepInFrontOf(&box, parent);
    box.exec();
  });
  SetQuestionHandler([](const Message& question) {
    QWidget* parent = DialogParent(QApplication::activeWindow());
    CaptionedBox box(QMessageBox::Question, QString::fromStdString(question.caption),
                     QString::fromStdString(question.text), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    KeepInFrontOf(&box, parent);
    return box.exec() == QMessageBox::Yes;
  });
  SetOutOfMemoryExit([] { QApplication::quit(); });
}
