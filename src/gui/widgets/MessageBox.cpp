#include "widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "graph/Messages.h"
#include "widgets/DialogParent.h"

void InstallMessageBoxes() {
  SetMessageHandler([](const Message& message) {
    QWidget* parent = DialogParent(QApplication::activeWindow());
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(message.caption),
                    QString::fromStdString(message.text), QMessageBox::Ok, parent);
    KeepInFrontOf(&box, parent);
    box.exec();
  });
  SetOutOfMemoryExit([] { QApplication::quit(); });
}
