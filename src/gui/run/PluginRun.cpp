/*
 * Starts external plug-ins through one process runner and keeps the slot that describes the
 * current or last run. Each kind of run records its kind, time and name, then goes through a
 * shared launch step that fills the slot and announces the start. The end of the process leads to
 * one completion routine, which empties the slot and announces the end. A batch adds a timer that
 * reads the growing results file in slices; completion goes back through that timer until the file
 * is drained.
 */
#include "run/PluginRun.h"

#include <QTimer>

#include "formats/FileWriting.h"
#include "graph/Messages.h"
#include "plugins/DateTime.h"
#include "plugins/PluginCommand.h"
#include "widgets/ProcessRunner.h"

PluginRun::PluginRun(std::string appDir, QObject* parent)
    : QObject(parent), pluginProcess(new ProcessRunner(this)), appDir_(std::move(appDir)) {
  // Queued: the completion shows modal windows, which must not run inside QProcess's own signal.
  connect(pluginProcess, &ProcessRunner::Finished, this, &PluginRun::PluginIdle, Qt::QueuedConnection);
  // Single-shot, so a tick arms the next one only after its own slice is read, and slow reads
  // cannot pile up ticks.
  batchTimer_ = new QTimer(this);
  batchTimer_->setSingleShot(true);
  connect(batchTimer_, &QTimer::timeout, this, &PluginRun::BatchTick);
}

void PluginRun::LoadPlugins() {
  plugins.SearchPlugins = ReadPluginList(appDir_ + kSearchIni);
  plugins.GeneratorPlugins = ReadPluginList(appDir_ + kGeneratorIni);
  batchPlugins = ReadBatchPluginList(appDir_ + kBatchIni);
}

// On success the run slot is Running and started is announced; otherwise the failure's text
// is shown captioned "Error" and nothing else changes.
void PluginRun::Start(const PluginCommand& command, const std::string& caption) {
  plugins.CommandLine = command.commandLine;
  plugins.ShownCommandLine = command.shownLine;
  // Reads runKind, so the callers set it before they come here.
  pluginProcess->SetCaptureErrors(captureDiagnostics_ || runKind == RunKind::Batch);
  const std::string error = pluginProcess->Start(command.program, command.arguments, appDir_);
  if (!error.empty()) {
    ShowMessage({.caption = "Error", .text = error});
    return;
  }
  // The slot is filled before started is emitted, so a connected window already sees IsRunning()
  // as true.
  processHandle = pluginProcess;
  ++processCount;
  emit started(QString::fromStdString(caption), QString::fromStdString(command.shownLine));
}

void PluginRun::StartSearch(const MenuItemDescrTag& d, const std::optional<ChosenTrees>& chosen) {
  plugins.SearchOutType = d.outType;
  if (!chosen) return;
  firstGraph = chosen->first;
  // Outside pair mode secondGraph keeps its earlier value, which is why PluginIdle checks
  // SearchInType before it uses it.
  if (d.inType == InType::Pair) secondGraph = chosen->second;
  plugins.SearchInType = d.inType;
  runKind = RunKind::Search;
  processStart = NowDateTime();
  processName = d.caption;
  Start(BuildPluginCommand(appDir_, kSearchFolder, d.path,
                           {FileArgument(plugins.InputPath), FileArgument(plugins.ReportPath)}),
        d.caption);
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
        d.caption);
}

void PluginRun::StartBatch(const BatchItemTag& d, const std::string& libraryPath, int32_t graphCount) {
  runKind = RunKind::Batch;
  processStart = NowDateTime();
  processName = d.caption;
  // Replaces the whole previous outcome: header and rows empty, received 0, both flags false. Rows
  // not yet taken from an earlier batch are dropped here.
  batch = {d.caption, libraryPath, graphCount, {}, {}, 0, false, false};
  const std::string results = appDir_ + "~batch.tsv";
  if (d.inType == BatchInType::Single) {
    plugins.InputPath = appDir_ + "~temp.drg";
    WriteReplacing(plugins.InputPath, {});
  }
  // Emptied before the launch, so that lines of an earlier batch are not read as results of this
  // one.
  if (!WriteReplacing(results, {})) {
    ShowMessage({.caption = "Error", .text = "Cannot write " + results + "."});
    return;
  }
  // Taken before the plug-in starts, so that a change at any time during the run shows when
  // PluginIdle compares the stamps.
  libraryStamp_ = StampOf(libraryPath);
  batchFile_ = std::make_unique<BatchResultsFile>(results);
  Start(
      BuildPluginCommand(appDir_, kBatchFolder, d.path,
                         {FileArgument(plugins.InputPath), FileArgument(libraryPath), FileArgument(results)}),
      d.caption);
  // After a failed launch the slot is still empty and no polling begins.
  if (IsRunning()) batchTimer_->start(kBatchPollMs);
}

bool PluginRun::ReadBatchSlice() {
  batch.received += static_cast<int32_t>(batchFile_->ReadNew(batch.rows, batch.total, kBatchSliceBytes));
  batch.header = batchFile_->Header();
  emit batchProgress(batch.received, batch.total);
  return batchFile_->More();
}

void PluginRun::BatchTick() {
  if (!processHandle || !batchFile_) return;
  if (!processHandle->IsRunning()) {
    // Called directly because the process may be seen as ended here before the queued Finished
    // arrives. Whichever call comes second finds the slot empty and returns.
    PluginIdle();
    return;
  }
  // What is left of a large file comes on the next turn of the event loop, after a frame.
  batchTimer_->start(ReadBatchSlice() ? 0 : kBatchPollMs);
}

void PluginRun::Cancel() { pluginProcess->Stop(kStopGraceMs); }

QString PluginRun::LastRunDetails() const {
  const ProcessRunner::Ending ending = pluginProcess->LastEnding();
  QString text = tr("Command: %1\n").arg(QString::fromStdString(plugins.ShownCommandLine));
  if (!ending.ended) {
    text += IsRunning() ? tr("Still running.\n") : tr("No run has ended yet.\n");
  } else if (ending.bySignal) {
    text += tr("Ended by signal %1.\n").arg(ending.code);
  } else {
    text += tr("Exited with status %1.\n").arg(ending.code);
  }
  const QByteArray& errors = pluginProcess->CapturedErrors();
  text += errors.isEmpty()
              ? tr("Nothing captured from standard error.")
              : tr("Standard error (the last %1 bytes at most):\n").arg(ProcessRunner::kCaptureLimit) +
                    QString::fromLocal8Bit(errors);
  return text;
}

void PluginRun::PluginIdle() {
  // Completion can be requested by the queued signal and by the timer; this test lets it go
  // through once per run.
  if (!processHandle || processHandle->IsRunning()) return;
  if (runKind == RunKind::Batch && batchFile_) {
    // The run ends once the lines the plug-in left are read, slice by slice as while it ran.
    if (ReadBatchSlice()) {
      // The slot stays taken meanwhile: the zero timeout leads through BatchTick back to here for
      // the next slice.
      batchTimer_->start(0);
      return;
    }
    batchTimer_->stop();
    batchFile_.reset();
    // Exit status 4 is the plug-in's own word that it saw the library change.
    const ProcessRunner::Ending ending = pluginProcess->LastEnding();
    // The code of an ending is a signal number or an exit status, so a plug-in killed by signal 4
    // must not count as one that exited with 4.
    batch.libraryChanged =
        StampOf(batch.libraryPath) != libraryStamp_ || (ending.ended && !ending.bySignal && ending.code == 4);
    // For example, 640 lines received for a library of 1000 graphs marks the batch incomplete.
    batch.incomplete = batch.received < batch.total;
  }
  if (runKind == RunKind::Search) {
    // Done before finished is emitted, so whoever opens the report on that signal finds the data
    // section in it.
    AppendDataSection(plugins.ReportPath, firstGraph,
                      plugins.SearchInType == InType::Pair ? &secondGraph : nullptr);
  }
  // Cleared first, so that IsRunning() is already false for the receivers of finished.
  processHandle = nullptr;
  emit finished();
}

bool PluginRun::ReportWanted() const {
  return runKind == RunKind::Search && plugins.ShowReport && plugins.SearchOutType == OutType::Substitutions;
}
