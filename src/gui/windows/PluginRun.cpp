/*
 * Runs plug-ins as external processes, from menu entry to finished report. LoadPluginMenu fills a
 * submenu in the order of its records, and a click finds its record again by the entry's position.
 * The search and generator handlers gather the input, note the kind of run, its start and its name
 * in the main window, and hand the command to StartPlugin. PluginIdle later sees that the process
 * has ended and completes the run from those notes. They must therefore stay unchanged while
 * processHandle is set; runKind is 0 for a search and 1 for a generator.
 */
#include "windows/PluginRun.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <fstream>

#include "graph/Messages.h"
#include "plugins/DateTime.h"
#include "plugins/PluginCommand.h"
#include "widgets/ProcessRunner.h"
#include "windows/ChooseGraph.h"
#include "windows/CreateLib.h"
#include "windows/Main.h"
#include "windows/Statistic.h"

namespace {

// Starts command in AppDir; on success the run slot is Running and the menus show it,
// otherwise the failure's text is shown captioned "Error" and nothing else changes.
void StartPlugin(TfmMain& main, const PluginCommand& command, const MenuItemDescrTag& d) {
  main.plugins.CommandLine = command.commandLine;
  // An error from building the command takes precedence and nothing is started then. An empty
  // string from Start means success.
  const std::string error = command.error.empty()
                                ? main.pluginProcess->Start(command.program, command.arguments, main.AppDir())
                                : command.error;
  if (!error.empty()) {
    ShowMessage(error, "Error");
    return;
  }
  main.UpdateTools(ToolsEvent::PluginStarted);
  main.SetAutoHint(false);
  // A set handle is what PluginIdle takes for a run to complete, so it is set only after a
  // successful start. The count likewise leaves out failed starts.
  main.processHandle = main.pluginProcess;
  ++main.processCount;
  main.ShowStatusText(QString::fromStdString(d.caption));
  // The command, for reading: hovering the status bar shows what was started.
  main.sbBar->setToolTip(QString::fromStdString(command.commandLine));
}

// Gives the entry's index in its submenu, or -1 for a null action or one whose parent is no menu.
// It relies on LoadPluginMenu making the submenu the parent of each entry.
int Position(QAction* item) {
  QMenu* submenu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
  return submenu ? static_cast<int>(submenu->actions().indexOf(item)) : -1;
}

}  // namespace

void LoadPluginMenu(TfmMain& main, const char* iniName, QMenu* submenu, std::vector<MenuItemDescrTag>& list,
                    PluginClickHandler handler) {
  list = ReadPluginList(main.AppDir() + iniName);
  std::vector<std::string> captions;
  for (const MenuItemDescrTag& d : list) captions.push_back(d.caption);
  // The entries must go in record order and be the submenu's first actions: one more action ahead
  // of them would shift each click to the wrong record.
  for (const std::string& caption : WithAccessKeys(captions)) {
    QAction* item = new QAction(QString::fromStdString(caption), submenu);
    // With main as the context object, the connection ends when the main window is destroyed.
    QObject::connect(item, &QAction::triggered, &main, [&main, item, handler] { handler(main, item); });
    submenu->addAction(item);
  }
  submenu->menuAction()->setEnabled(!list.empty());
}

void RunSearchPlugin(TfmMain& main, QAction* item) {
  const int k = Position(item);
  if (k < 0 || static_cast<size_t>(k) >= main.plugins.SearchPlugins.size()) return;
  // A copy, so the record stays valid even if the list changes while the dialog is open.
  const MenuItemDescrTag d = main.plugins.SearchPlugins[static_cast<size_t>(k)];
  // The mode is the number of graphs to choose: 2 for a plug-in that takes a pair, otherwise 1.
  const int mode = d.inType == InType::Pair ? 2 : 1;
  const std::optional<ChosenTrees> chosen = ChooseTrees(main, mode, true, true);
  main.plugins.SearchOutType = d.outType;
  if (!chosen) return;

  // Kept because PluginIdle adds these graphs to the report after the run. For a single graph
  // secondGraph retains its former value, and PluginIdle passes null instead.
  main.firstGraph = chosen->first;
  if (mode == 2) main.secondGraph = chosen->second;
  main.plugins.SearchInType = d.inType;
  main.runKind = 0;
  main.processStart = NowDateTime();
  main.processName = d.caption;
  const PluginSession& s = main.plugins;
  StartPlugin(main,
              BuildPluginCommand(main.AppDir(), kSearchFolder, d.path,
                                 {FileArgument(s.InputPath), FileArgument(s.ReportPath)}),
              d);
}

void RunGeneratorPlugin(TfmMain& main, QAction* item) {
  const int k = Position(item);
  if (k < 0 || static_cast<size_t>(k) >= main.plugins.GeneratorPlugins.size()) return;
  const MenuItemDescrTag d = main.plugins.GeneratorPlugins[static_cast<size_t>(k)];
  TfmCreateLib dialog(QFile::decodeName(QByteArray::fromStdString(main.AppDir())), &main);
  dialog.chooseFile = main.chooseFile;
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  // A chosen library is remembered even when the dialog was cancelled or the numbers turn out
  // unusable.
  if (dialog.libraryChosen()) main.plugins.InputPath = QFile::encodeName(dialog.libraryPath()).toStdString();

  long long min = 0, max = 0, step = 0;
  // Zero counts as no number, so 5, 8 and step 0 start nothing. The tests stop at the first
  // failure, and none is reported here.
  const bool goAhead = confirmed && TfmCreateLib::ReadNumber(dialog.eMinNum, min) && min != 0 &&
                       TfmCreateLib::ReadNumber(dialog.eMaxNum, max) && max != 0 &&
                       TfmCreateLib::ReadNumber(dialog.eStep, step) && step != 0 && dialog.libraryChosen();
  if (goAhead) {
    main.runKind = 1;
    main.processStart = NowDateTime();
    main.processName = d.caption;
    ClearSpecialFile(main.plugins.InputPath);
    if (!std::ofstream(main.plugins.InputPath, std::ios::binary | std::ios::trunc)) {
      ShowMessage("Error", "Can't create out file");
    }
    // The parsed numbers serve only the test above; the plug-in receives the texts as typed.
    StartPlugin(
        main,
        BuildPluginCommand(main.AppDir(), kGeneratorFolder, d.path,
                           {FileArgument(main.plugins.InputPath), dialog.eMinNum->text().toStdString(),
                            dialog.eMaxNum->text().toStdString(), dialog.eStep->text().toStdString()}),
        d);
  }
  main.plugins.ShowReport = false;
}

// May be called at any time: it returns at once while no run is open or the process is still
// running.
void PluginIdle(TfmMain& main) {
  if (!main.processHandle || main.processHandle->IsRunning()) return;
  PluginSession& s = main.plugins;
  // Only a search leaves a report to extend. The graphs are appended after the process has ended,
  // so the two do not write to the file at the same time.
  if (main.runKind == 0) {
    AppendDataSection(s.ReportPath, main.firstGraph,
                      s.SearchInType == InType::Pair ? &main.secondGraph : nullptr);
  }
  // Cleared before the dialog below runs its own event loop, so a call from within that loop
  // returns at once and the run is not completed twice.
  main.processHandle = nullptr;
  main.UpdateTools(ToolsEvent::PluginCompleted);
  main.ShowStatusText("Done!!!");

  // The statistics window opened from the menu closes once the new one has been dismissed.
  QPointer<TfmStat> menuStat = main.MenuStatWindow;
  {
    TfmStat stat(false, main.SessionStart(), main.processStart, &main);
    stat.currentTime = NowDateTime();
    stat.Fill(main.processCount, QString::fromStdString(main.processName),
              QString::fromStdString(ElapsedText(stat.currentTime - main.processStart)), true);
    stat.exec();
  }
  // The guarded pointer is null if that window was destroyed while the new dialog was open.
  if (menuStat) menuStat->done(QDialog::Accepted);

  // Opened last, after the dialog is dismissed, and only for a search that asked for its report
  // and whose output is substitutions.
  if (main.runKind == 0 && s.ShowReport && s.SearchOutType == OutType::Substitutions) {
    main.OpenReportWindow(s.ReportPath);
  }
}
