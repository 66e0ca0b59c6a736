#include "widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "graph/Messages.h"
#include "widgets/DialogParent.h"

void InstallMessageBoxes() {
  SetMessageHandler([](const std::string& text, const std::string& caption) {
    QWidget* parent = DialogParent(QApplication::activeWindow());
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, parent);
    KeepInFrontOf(&box, parent);
    box.exec();
  });
  SetOutOfMemoryExit([] { QApplication::quit(); });
}
