#include "PluginRun.h"

#include <QTimer>

#include "ProcessRunner.h"
#include "formats/FileWriting.h"
#include "formats/LibraryFile.h"
#include "graph/Messages.h"
#include "plugins/DateTime.h"
#include "plugins/PluginCommand.h"

PluginRun::PluginRun(std::string appDir, QObject* parent)
    : QObject(parent), pluginProcess_(new ProcessRunner(this)), appDir_(std::move(appDir)) {
  // Queued: the completion shows modal windows, which must not run inside QProcess's own signal.
  connect(pluginProcess_, &ProcessRunner::Finished, this, &PluginRun::PluginIdle, Qt::QueuedConnection);
  batchTimer_ = new QTimer(this);
  batchTimer_->setSingleShot(true);
  connect(batchTimer_, &QTimer::timeout, this, &PluginRun::BatchTick);
}

void PluginRun::LoadPlugins() {
  plugins_.SearchPlugins = ReadPluginList(appDir_ + kSearchIni);
  plugins_.GeneratorPlugins = ReadPluginList(appDir_ + kGeneratorIni);
  batchPlugins_ = ReadBatchPluginList(appDir_ + kBatchIni);
}

// On success the run slot is Running and started is announced; otherwise the failure's text
// is shown captioned "Error" and nothing else changes.
void PluginRun::Start(const PluginCommand& command, const std::string& caption) {
  plugins_.CommandLine = command.commandLine;
  plugins_.ShownCommandLine = command.shownLine;
  pluginProcess_->SetErrorStream(captureDiagnostics_ || runKind_ == RunKind::Batch
                                     ? ProcessRunner::ErrorStream::Captured
                                     : ProcessRunner::ErrorStream::Discarded);
  const std::string error = pluginProcess_->Start(command.program, command.arguments, appDir_);
  if (!error.empty()) {
    ShowMessage({.caption = "Error", .text = error});
    return;
  }
  processHandle_ = pluginProcess_;
  ++processCount_;
  emit started(QString::fromStdString(caption), QString::fromStdString(command.shownLine));
}

bool PluginRun::EmptyOutFile(const std::string& path) {
  if (WriteReplacing(path, {})) return true;
  // This box words its caption as a text and its text as a caption.
  ShowMessage({.caption = "Can't create out file", .text = "Error"});
  return false;
}

bool PluginRun::PrepareSearch(const ChosenTrees& chosen) {
  plugins_.ShowReport = chosen.showReport;
  // Emptied now, whether or not the plug-in then starts; not checked.
  plugins_.ReportPath = chosen.reportPath;
  WriteReplacing(plugins_.ReportPath, {});
  plugins_.InputPath = InputFile();
  // The plug-in then gets an empty first argument.
  if (!EmptyOutFile(plugins_.InputPath)) return true;
  const InputWrite written =
      !chosen.pair ? WriteSingleInput(chosen.first.fileName, chosen.first.offset, plugins_.InputPath)
                   : WritePairInput(chosen.first.fileName, chosen.first.offset, chosen.second.fileName,
                                    chosen.second.offset, plugins_.InputPath);
  // Never a run on a wrong input: it stops as a cancelled chooser does.
  if (written == InputWrite::GraphUnreadable) {
    ShowMessage({.caption = "Error", .text = "A chosen tree cannot be read from its library."});
    return false;
  }
  if (written == InputWrite::NotWritten) {
    ShowMessage({.caption = "Error", .text = "The input file cannot be written."});
    return false;
  }
  return true;
}

void PluginRun::StartSearch(const MenuItemDescrTag& d, const std::optional<ChosenTrees>& chosen) {
  plugins_.SearchOutType = d.outType;
  if (!chosen) return;
  firstGraph_ = chosen->first;
  if (d.inType == InType::Pair) secondGraph_ = chosen->second;
  plugins_.SearchInType = d.inType;
  runKind_ = RunKind::Search;
  processStart_ = NowDateTime();
  processName_ = d.caption;
  Start(BuildPluginCommand(appDir_, kSearchFolder, d.path,
                           {FileArgument(plugins_.InputPath), FileArgument(plugins_.ReportPath)}),
        d.caption);
}

void PluginRun::CloseGeneratorDialog(const std::optional<std::string>& library) {
  if (library) plugins_.InputPath = *library;
  plugins_.ShowReport = false;
}

void PluginRun::StartGenerator(const MenuItemDescrTag& d, const std::string& minNum,
                               const std::string& maxNum, const std::string& step) {
  runKind_ = RunKind::Generator;
  processStart_ = NowDateTime();
  processName_ = d.caption;
  EmptyOutFile(plugins_.InputPath);
  Start(BuildPluginCommand(appDir_, kGeneratorFolder, d.path,
                           {FileArgument(plugins_.InputPath), minNum, maxNum, step}),
        d.caption);
}

void PluginRun::CountDraw(const std::optional<ChosenTrees>& chosen) {
  ++processCount_;
  if (!chosen || IsRunning()) return;
  // Draw outside a run sets the report option as a confirmed chooser leaves it.
  plugins_.ShowReport = chosen->showReport;
  firstGraph_ = chosen->first;
}

void PluginRun::StartBatch(const BatchItemTag& d, const std::optional<RunningProcDataTag>& tree,
                           const std::string& libraryPath, int32_t graphCount) {
  if (tree) {
    plugins_.InputPath = InputFile();
    if (WriteSingleInput(tree->fileName, tree->offset, plugins_.InputPath) != InputWrite::Written) {
      // This box words its caption as a text and its text as a caption.
      ShowMessage({.caption = "Can't create out file", .text = "Error"});
      return;
    }
  }
  runKind_ = RunKind::Batch;
  processStart_ = NowDateTime();
  processName_ = d.caption;
  batch_ = {d.caption, libraryPath, graphCount, {}, {}, 0, false, false};
  const std::string results = appDir_ + "~batch.tsv";
  if (d.inType == BatchInType::Single) {
    plugins_.InputPath = InputFile();
    WriteReplacing(plugins_.InputPath, {});
  }
  if (!WriteReplacing(results, {})) {
    ShowMessage({.caption = "Error", .text = "Cannot write " + results + "."});
    return;
  }
  libraryStamp_ = StampOf(libraryPath);
  batchFile_ = std::make_unique<BatchResultsFile>(results);
  Start(BuildPluginCommand(
            appDir_, kBatchFolder, d.path,
            {FileArgument(plugins_.InputPath), FileArgument(libraryPath), FileArgument(results)}),
        d.caption);
  if (IsRunning()) batchTimer_->start(kBatchPollMs);
}

bool PluginRun::ReadBatchSlice() {
  batch_.received += static_cast<int32_t>(batchFile_->ReadNew(batch_.rows, batch_.total, kBatchSliceBytes));
  batch_.header = batchFile_->Header();
  emit batchProgress(batch_.received, batch_.total);
  return batchFile_->More();
}

void PluginRun::BatchTick() {
  if (!processHandle_ || !batchFile_) return;
  if (!processHandle_->IsRunning()) {
    PluginIdle();
    return;
  }
  // What is left of a large file comes on the next turn of the event loop, after a frame.
  batchTimer_->start(ReadBatchSlice() ? 0 : kBatchPollMs);
}

void PluginRun::Cancel() { pluginProcess_->Stop(kStopGraceMs); }

QString PluginRun::LastRunDetails() const {
  const ProcessRunner::Ending ending = pluginProcess_->LastEnding();
  QString text = tr("Command: %1\n").arg(QString::fromStdString(plugins_.ShownCommandLine));
  if (!ending.ended) {
    text += IsRunning() ? tr("Still running.\n") : tr("No run has ended yet.\n");
  } else if (ending.bySignal) {
    text += tr("Ended by signal %1.\n").arg(ending.code);
  } else {
    text += tr("Exited with status %1.\n").arg(ending.code);
  }
  const QByteArray& errors = pluginProcess_->CapturedErrors();
  text += errors.isEmpty()
              ? tr("Nothing captured from standard error.")
              : tr("Standard error (the last %1 bytes at most):\n").arg(ProcessRunner::kCaptureLimit) +
                    QString::fromLocal8Bit(errors);
  return text;
}

void PluginRun::PluginIdle() {
  if (!processHandle_ || processHandle_->IsRunning()) return;
  if (runKind_ == RunKind::Batch && batchFile_) {
    // The run ends once the lines the plug-in left are read, slice by slice as while it ran.
    if (ReadBatchSlice()) {
      batchTimer_->start(0);
      return;
    }
    batchTimer_->stop();
    batchFile_.reset();
    // Exit status 4 is the plug-in's own word that it saw the library change.
    const ProcessRunner::Ending ending = pluginProcess_->LastEnding();
    batch_.libraryChanged = StampOf(batch_.libraryPath) != libraryStamp_ ||
                            (ending.ended && !ending.bySignal && ending.code == 4);
    batch_.incomplete = batch_.received < batch_.total;
  }
  if (runKind_ == RunKind::Search) {
    AppendDataSection(plugins_.ReportPath, firstGraph_,
                      plugins_.SearchInType == InType::Pair ? &secondGraph_ : nullptr);
  }
  processHandle_ = nullptr;
  emit finished();
}

bool PluginRun::ReportWanted() const {
  return runKind_ == RunKind::Search && plugins_.ShowReport &&
         plugins_.SearchOutType == OutType::Substitutions;
}
