#include "widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "graph/Messages.h"

void InstallMessageBoxes() {
  SetMessageHandler([](const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  });
  SetOutOfMemoryExit([] { QApplication::quit(); });
}
