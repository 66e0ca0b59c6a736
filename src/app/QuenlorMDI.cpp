// The program entry: the application, its message boxes and the main frame.

#include <QApplication>

#include "app/About.h"
#include "app/Main.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Quenlor MDI Version");
  QApplication::setWindowIcon(ProgramIconPixmap(64));
  InstallMessageBoxes();
  TfmMain main;
  main.showMaximized();
  return QApplication::exec();
}
