#pragma once
// The main frame: menus, status bar and the child windows. The menus and the MDI area are
// its own; children use the small interface below, and the plug-in run is an object of its
// own that the frame connects to. Tests find the menus by their object names.

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "PluginRun.h"
#include "formats/FileStamp.h"
#include "graph/Graph.h"
#include "plugins/PluginRegistry.h"
#include "widgets/FileDialog.h"
#include "windows/ChooseGraph.h"

class MdiChild;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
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
  // The same with their numbers among all child windows, as the tree chooser offers them.
  QList<OfferedLibrary> OfferedLibraries() const;
  // The library window that shows the file of this identity, or null.
  TfmLibrary* LibraryWindowOf(const FileIdentity& file) const;
  // The tree chooser over the library windows (single or pair mode); it writes nothing.
  std::optional<ChosenTrees> ChooseTrees(ChooseMode mode, ReportOptions reportOptions);
  // Adds form to the frame as a child window of the given outer size and shows it.
  QMdiSubWindow* AddChildWindow(MdiChild* form, QSize size);
  // The same, placed as library windows are: inside the visible area (no larger than it),
  // down and right of the last window placed so.
  QMdiSubWindow* OpenChildWindow(MdiChild* form, QSize size);

  // Opens path in a new library window; none when the file does not exist or
  // holds no graphs.
  TfmLibrary* OpenLibraryWindow(const std::string& path);
  // Opens path in a new report window, always: a file that cannot be read shows the box
  // "Error" first and, like one whose first line holds no count, fills with the count 0.
  TfmReport* OpenReportWindow(const std::string& path);

  // The one place where the Tools entries change their enabled state; the commands that
  // others add to Tools follow toolsEvent.
  void UpdateTools(ToolsEvent event);
  // Inserts command into "&Tools" after "&Run Search".
  void AddToolsCommand(QAction* command);
  // The status bar shows menu hints while this is on (it is at start).
  void SetAutoHint(bool on) { autoHint_ = on; }
  void ShowStatusText(const QString& text);

  // The file dialogs go through this; tests put the chosen name here.
  std::function<QString(const OpenFileRequest&)> chooseFile;

  // The plug-in run: its slot, its lists and its process.
  PluginRun& Run() { return *run_; }
  const PluginRun& Run() const { return *run_; }

  // Appends command to "&Extras", the menu of the commands beyond the classic ones, after
  // "&Help"; the menu shows once it has a command.
  void AddExtrasCommand(QAction* command);
  // Appends command to File > Open, after the classic entries.
  void AddOpenCommand(QAction* command);
  // The child window that is active, or null.
  MdiChild* ActiveChild() const;

  // The statistics window opened from the menu while it shows.
  TfmStat* MenuStatWindow() const { return menuStatWindow_; }

 signals:
  // A library window has been opened and filled.
  void LibraryWindowOpened(TfmLibrary* window);
  // The Tools entries have changed their enabled state for event.
  void toolsEvent(ToolsEvent event);

 public slots:
  void miLibraryClick();
  void miReportClick();
  // File > Open > "Open nauty File...": a .g6, .s6 or .edges file in a library window.
  void miNautyClick();
  void miExitClick();
  void miCascadeClick();
  void miTileHClick();
  void miAboutClick();
  void miStatClick();
  // Tools > "&Draw": one graph from the chooser, animated in a new maximised view. Counts as a
  // process run whether or not the chooser is confirmed; while a plug-in runs, the run keeps
  // its graph.
  void miDrawClick();
  // Extras > "Graph Info...": what the current library window's library and graph are, or why
  // no library window shows.
  void miGraphInfoClick();

 protected:
  bool event(QEvent* event) override;

 private:
  void FormCreate();
  void BuildMenus();
  // The MDI frame's own keys: Ctrl+F4 closes the current child window, Ctrl+Tab and
  // Ctrl+Shift+Tab go to the next and the previous one.
  void BuildChildKeys();
  void miWindowPopup();
  // Fills submenu with one entry per plug-in of list and enables it exactly when there is one.
  void LoadPluginMenu(QMenu* submenu, const std::vector<MenuItemDescrTag>& list,
                      void (TfmMain::*handler)(int entry));
  void RunSearchPlugin(int entry);
  void RunGeneratorPlugin(int entry);
  // As the platform's default position does: down and right of the last window placed so by a
  // title bar's height, and back at the top left corner where it would leave the visible area.
  // With fit, also no larger than that area, and a little smaller rather than back at the corner.
  void PlaceChildWindow(QMdiSubWindow* window, bool fit);
  void RunStarted(const QString& caption, const QString& commandLine);
  void RunFinished();

  QMenu* miFile;
  QMenu* miOpen;
  QAction* miLibrary;
  QAction* miReport;
  QAction* miNauty;
  QAction* miExit;
  QMenu* miTools;
  QMenu* miRunSearch;
  QMenu* miGenerate;
  QAction* miDraw;
  QAction* miStat;
  QMenu* miWindow;
  QAction* miCascade;
  QAction* miTileH;
  QMenu* miHelp;
  QAction* miAbout;
  QMenu* miExtras;
  QAction* miCancelRun;      // Extras > Cancel Run, while a plug-in runs
  QAction* miCaptureErrors;  // Extras > Capture plug-in diagnostics
  QAction* miLastRun;        // Extras > Last Run Details
  QAction* miGraphInfo;
  QStatusBar* sbBar;
  QMdiArea* mdiArea;

  PluginRun* run_;
  TfmStat* menuStatWindow_ = nullptr;

  std::string appDir_;
  double sessionStart_ = 0;
  bool autoHint_ = true;
  // The last library file that opened no window (missing, empty or unreadable).
  std::string refusedLibrary_;
  QPointer<QMdiSubWindow> lastPlacedWindow_;
};
