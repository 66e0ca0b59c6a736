#include "widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "graph/Messages.h"

void InstallMessageBoxes() {
  SetMessageHandler([](const Message& message) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(message.caption),
                    QString::fromStdString(message.text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  });
  SetOutOfMemoryExit([] { QApplication::quit(); });
}
