// The program entry: the application, its message boxes and the main frame.

#include "windows/Main.h"

#include <QApplication>
#include <cstdio>

#include "program/ProgramArguments.h"
#include "widgets/DialogParent.h"
#include "widgets/MessageBox.h"
#include "windows/About.h"
#include "windows/BatchCommands.h"
#include "windows/FileDrop.h"
#include "windows/TableCommands.h"

int main(int argc, char** argv) {
  // --help and --version answer before the application needs a display.
  const ProgramArguments early = ParseProgramArguments({argv + 1, argv + argc});
  if (early.help || early.version) {
    std::fputs(early.help ? ProgramUsage().c_str() : "quenlor " QUENLOR_VERSION "\n", stdout);
    return 0;
  }
  QApplication application(argc, argv);
  // Qt has taken its own options (-platform and the like) out of argv by now; the words stay
  // bytes, so that a file name that is not UTF-8 is opened as it was given.
  const std::vector<std::string> words(argv + 1, argv + argc);
  const ProgramArguments arguments = ParseProgramArguments(words);
  // The program always starts: whatever it cannot use (say a file the desktop handed over) is
  // left out with a note.
  for (const std::string& message : arguments.leftOut) std::fprintf(stderr, "quenlor: %s\n", message.c_str());
  QApplication::setApplicationName("Quenlor MDI Version");
  QApplication::setWindowIcon(ProgramIconPixmap(64));
  InstallMessageBoxes();
  InstallFocusMarks();
  TfmMain main;
  new TableCommands(main);
  new BatchCommands(main);
  main.showMaximized();
  new FileDropFilter(&main, [&main](const FileToOpen& file) { OpenFileInWindow(main, file); });
  for (const FileToOpen& file : arguments.files) {
    if (!OpenFileInWindow(main, file)) std::fprintf(stderr, "quenlor: %s: no such file\n", file.path.c_str());
  }
  return QApplication::exec();
}
