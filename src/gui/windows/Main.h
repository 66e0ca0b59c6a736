#pragma once
// The main frame: menus, status bar, the child windows and the run slot of the
// plug-in process.

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <string>

#include "graph/Graph.h"
#include "plugins/PluginSession.h"
#include "widgets/FileDialog.h"

class MdiChild;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class ProcessRunner;
class QStatusBar;
class TfmLibrary;
class TfmReport;
class TfmStat;

// What changes the enabled state of the Tools entries.
enum class ToolsEvent : uint8_t {
  LibraryChosen,      // a file was confirmed in File > Open > Library
  LastLibraryClosed,  // a library window closed while it was the only child window
  PluginStarted,
  PluginCompleted,
};

class TfmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfmMain(QWidget* parent = nullptr);

  // The working directory at start-up followed by "/": the base of every
  // relative path of the program.
  const std::string& AppDir() const { return appDir_; }
  double SessionStart() const { return sessionStart_; }

  // The child windows in the order they were opened.
  QList<MdiChild*> ChildWindows() const;
  // The child windows whose tag marks them as library windows, in the same order.
  QList<TfmLibrary*> LibraryWindows() const;
  // Adds form to the frame as a child window of the given outer size and shows it.
  QMdiSubWindow* AddChildWindow(MdiChild* form, QSize size);

  // Opens path in a new library window; none when the file does not exist or
  // holds no graphs.
  TfmLibrary* OpenLibraryWindow(const std::string& path);
  // Opens path in a new report window; none (after the "Error" box) when the
  // file cannot be read or its first line holds no count.
  TfmReport* OpenReportWindow(const std::string& path);

  // The one place where the Tools entries change their enabled state.
  void UpdateTools(ToolsEvent event);
  // The status bar shows menu hints while this is on (it is at start).
  void SetAutoHint(bool on) { autoHint_ = on; }
  void ShowStatusText(const QString& text);

  // The file dialogs go through this; tests put the chosen name here.
  std::function<QString(const OpenFileRequest&)> chooseFile;

  // Menu. The plug-in code fills miRunSearch and miGenerate.
  QMenu* miFile;
  QMenu* miOpen;
  QAction* miLibrary;
  QAction* miReport;
  QAction* miExit;
  QMenu* miTools;
  QMenu* miRunSearch;
  QAction* miRunBatch;
  QMenu* miGenerate;
  QAction* miDraw;
  QAction* miStat;
  QMenu* miWindow;
  QAction* miCascade;
  QAction* miTileH;
  QMenu* miHelp;
  QAction* miAbout;
  QStatusBar* sbBar;
  QMdiArea* mdiArea;

  // The run slot. A run is in progress exactly while processHandle is not null.
  uint8_t runKind = 0;  // 0 search, 1 generator
  RunningProcDataTag firstGraph;
  RunningProcDataTag secondGraph;
  ProcessRunner* processHandle = nullptr;  // not owned
  // The runner every plug-in starts with; processHandle points to it while one runs.
  ProcessRunner* pluginProcess;
  // The plug-in lists and the paths of the current or last run.
  PluginSession plugins;
  int32_t processCount = 0;
  std::string processName;
  double processStart = 0;

  // The statistics window opened from the menu while it shows.
  TfmStat* MenuStatWindow = nullptr;

 public slots:
  void miLibraryClick();
  void miReportClick();
  void miExitClick();
  void miCascadeClick();
  void miTileHClick();
  void miAboutClick();
  void miStatClick();

 protected:
  bool event(QEvent* event) override;

 private:
  void FormCreate();
  void BuildMenus();
  void miWindowPopup();

  std::string appDir_;
  double sessionStart_ = 0;
  bool autoHint_ = true;
};
