/*
 * Registers handlers that turn the program's messages and questions into modal Qt boxes. They look
 * up the parent at each call, since the active window changes while the program runs, and block
 * their caller until the box is closed.
 */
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
  SetQuestionHandler([](const Message& question) {
    QWidget* parent = DialogParent(QApplication::activeWindow());
    QMessageBox box(QMessageBox::Question, QString::fromStdString(question.caption),
                    QString::fromStdString(question.text), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    KeepInFrontOf(&box, parent);
    // Escape or closing the box counts as No, the one button with the No role.
    return box.exec() == QMessageBox::Yes;
  });
  SetOutOfMemoryExit([] { QApplication::quit(); });
}
