#pragma once
// Shared pieces of the window tests: a temporary AppDir with fake plug-ins and a library, a
// main window started in it, stand-in library windows, and the driving of modal windows.

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "formats/LibraryFile.h"
#include "support/FakePlugin.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "widgets/MdiChild.h"
#include "windows/Library.h"
#include "windows/Main.h"

// Two small graphs to choose from: a path P3 and a star S4.
inline const char* kExampleLibrary =
    "2\r\nP3 path on three vertices\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n*1\r\nS4\r\n4\r\n2 3 4 0\r\n1 0\r\n1 "
    "0\r\n1 0\r\n";
inline const char* kP3Text = "P3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n";
inline const char* kS4Text = "S4\r\n4\r\n2 3 4 0 \r\n1 0 \r\n1 0 \r\n1 0 \r\n*\r\n";

// Runs action on the first modal window of type T (other than other) that shows, from inside
// its modal loop.
template <class T>
void OnModal(std::function<void(T*)> action, const QWidget* other = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action, other] {
    T* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (window && window != other) {
      timer->stop();
      timer->deleteLater();
      action(window);
    }
  });
  timer->start();
}

// A choice in a drop-down list, as the user makes it.
inline void Choose(QComboBox* box, int item) {
  box->setCurrentIndex(item);
  emit box->activated(item);
}

// The chooser of a search as the frame runs it: confirmed, the run takes the choice and
// writes the report and input files; none when cancelled or when the run refuses the choice.
inline std::optional<ChosenTrees> ChooseForSearch(TfmMain& main, ChooseMode mode, ReportOptions options) {
  std::optional<ChosenTrees> chosen = main.ChooseTrees(mode, options);
  if (chosen && !main.Run().PrepareSearch(*chosen)) return std::nullopt;
  return chosen;
}

// An AppDir in a temporary folder, made the working directory while it lives.
class AppDirFixture {
 public:
  // The folder's name holds a blank and what a shell would run: it must reach plug-ins as text.
  AppDirFixture() : path(temp.path / "app dir; $(touch hacked)"), previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(path / "data");
    std::filesystem::create_directories(path / "Plugins/Search");
    std::filesystem::create_directories(path / "Plugins/Gener");
    std::ofstream(path / "data/examples.drg", std::ios::binary) << kExampleLibrary;
    std::filesystem::current_path(path);
  }
  ~AppDirFixture() { std::filesystem::current_path(previous_); }

  std::string AppDir() const { return path.string() + "/"; }
  std::string Library() const { return AppDir() + "data/examples.drg"; }
  void Write(const char* relative, const std::string& text) const {
    std::ofstream(path / relative, std::ios::binary) << text;
  }

  TempDir temp;
  std::filesystem::path path;

 private:
  std::filesystem::path previous_;
};
