#include "run/PluginRun.h"

#include "formats/FileWriting.h"
#include "graph/Messages.h"
#include "plugins/DateTime.h"
#include "plugins/PluginCommand.h"
#include "widgets/ProcessRunner.h"

PluginRun::PluginRun(std::string appDir, QObject* parent)
    : QObject(parent), pluginProcess(new ProcessRunner(this)), appDir_(std::move(appDir)) {
  // Queued: the completion shows modal windows, which must not run inside QProcess's own signal.
  connect(pluginProcess, &ProcessRunner::Finished, this, &PluginRun::PluginIdle, Qt::QueuedConnection);
}

void PluginRun::LoadPlugins() {
  plugins.SearchPlugins = ReadPluginList(appDir_ + kSearchIni);
  plugins.GeneratorPlugins = ReadPluginList(appDir_ + kGeneratorIni);
}

// On success the run slot is Running and started is announced; otherwise the failure's text
// is shown captioned "Error" and nothing else changes.
void PluginRun::Start(const PluginCommand& command, const MenuItemDescrTag& d) {
  plugins.CommandLine = command.commandLine;
  const std::string error = pluginProcess->Start(command.program, command.arguments, appDir_);
  if (!error.empty()) {
    ShowMessage({.caption = "Error", .text = error});
    return;
  }
  processHandle = pluginProcess;
  ++processCount;
  emit started(QString::fromStdString(d.caption), QString::fromStdString(command.commandLine));
}

void PluginRun::StartSearch(const MenuItemDescrTag& d, const std::optional<ChosenTrees>& chosen) {
  plugins.SearchOutType = d.outType;
  if (!chosen) return;
  firstGraph = chosen->first;
  if (d.inType == InType::Pair) secondGraph = chosen->second;
  plugins.SearchInType = d.inType;
  runKind = RunKind::Search;
  processStart = NowDateTime();
  processName = d.caption;
  Start(BuildPluginCommand(appDir_, kSearchFolder, d.path,
                           {FileArgument(plugins.InputPath), FileArgument(plugins.ReportPath)}),
        d);
}

void PluginRun::StartGenerator(const MenuItemDescrTag& d, const std::string& minNum,
                               const std::string& maxNum, const std::string& step) {
  runKind = RunKind::Generator;
  processStart = NowDateTime();
  processName = d.caption;
  if (!WriteReplacing(plugins.InputPath, {})) {
    // This box words its caption as a text and its text as a caption.
    ShowMessage({.caption = "Can't create out file", .text = "Error"});
  }
  Start(BuildPluginCommand(appDir_, kGeneratorFolder, d.path,
                           {FileArgument(plugins.InputPath), minNum, maxNum, step}),
        d);
}

void PluginRun::PluginIdle() {
  if (!processHandle || processHandle->IsRunning()) return;
  if (runKind == RunKind::Search) {
    AppendDataSection(plugins.ReportPath, firstGraph,
                      plugins.SearchInType == InType::Pair ? &secondGraph : nullptr);
  }
  processHandle = nullptr;
  emit finished();
}

bool PluginRun::ReportWanted() const {
  return runKind == RunKind::Search && plugins.ShowReport && plugins.SearchOutType == OutType::Substitutions;
}
