#pragma once
// The plug-in run: the run slot, the plug-in lists and the one process a search, generator or
// batch plug-in runs in. It alone changes the slot and writes the files a run reads and
// writes (the input file, the report, the batch results); the windows read the slot through
// the readers below and learn of a start and an end by its signals.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/FileStamp.h"
#include "graph/Graph.h"
#include "plugins/BatchResultsFile.h"
#include "plugins/PluginSession.h"

class ProcessRunner;
class QTimer;
struct PluginCommand;

enum class RunKind : uint8_t { Search = 0, Generator = 1, Batch = 2 };

// What a confirmed tree chooser gives: the graphs (second only in pair mode) and the report
// options as the dialog left them.
struct ChosenTrees {
  RunningProcDataTag first;
  RunningProcDataTag second;
  bool pair = false;
  bool showReport = true;
  std::string reportPath;
};

class PluginRun : public QObject {
  Q_OBJECT

 public:
  // appDir ends with '/': the plug-ins start there and the INI files are read from there.
  explicit PluginRun(std::string appDir, QObject* parent = nullptr);

  const std::string& AppDir() const { return appDir_; }
  bool IsRunning() const { return processHandle_ != nullptr; }
  // The input file a search or batch plug-in reads, in AppDir.
  std::string InputFile() const { return appDir_ + kInputFileName; }

  // Reads the INI files into the search, generator and batch lists.
  void LoadPlugins();

  // A confirmed chooser of a search: takes its report options, empties the report and writes
  // the chosen graphs to the input file. False when the run must not go on (a tree cannot be
  // read, the input cannot be written): it then stops as a cancelled chooser does.
  bool PrepareSearch(const ChosenTrees& chosen);
  // Starts search entry d on what PrepareSearch wrote; a chooser that was cancelled (chosen
  // empty) only records the entry's out type.
  void StartSearch(const MenuItemDescrTag& d, const std::optional<ChosenTrees>& chosen);
  // The Creating Library dialog has closed: the library it chose (if any) becomes the input
  // path, and no report is shown.
  void CloseGeneratorDialog(const std::optional<std::string>& library);
  // Starts generator entry d writing the input path, with the three number texts.
  void StartGenerator(const MenuItemDescrTag& d, const std::string& minNum, const std::string& maxNum,
                      const std::string& step);
  // Tools > Draw counts as a process whether or not its chooser was confirmed; a confirmed
  // one outside a run becomes the run's graph (a running search keeps its own).
  void CountDraw(const std::optional<ChosenTrees>& chosen);

  // Starts batch entry d on the library at libraryPath of graphCount graphs; tree, for an
  // entry that takes one, is written to the input file first. The results go to AppDir +
  // "~batch.tsv" and are read as they come, in slices of kBatchSliceBytes so that the windows
  // keep being drawn (batchProgress); the run ends once the last line is read.
  void StartBatch(const BatchItemTag& d, const std::optional<RunningProcDataTag>& tree,
                  const std::string& libraryPath, int32_t graphCount);
  static constexpr int64_t kBatchSliceBytes = 256 * 1024;
  static constexpr int kBatchPollMs = 100;
  // The lines read since the last call, handed over to whoever shows them.
  std::vector<BatchResultRow> TakeBatchRows() { return std::exchange(batch_.rows, {}); }

  // Stops the running plug-in: SIGTERM, then SIGKILL after kStopGraceMs; the completion then
  // runs as for any end.
  void Cancel();
  static constexpr int kStopGraceMs = 2000;

  // Later search and generator runs capture their standard error (batch runs always do).
  void SetCaptureDiagnostics(bool on) { captureDiagnostics_ = on; }
  // The last run's command, how it ended and what it wrote to standard error when captured.
  QString LastRunDetails() const;

  // The completion of a run, called once the plug-in's process has ended in any way.
  void PluginIdle();
  // Whether the run just completed asks for its report window.
  bool ReportWanted() const;

  // The run slot, read under its names. A run is in progress exactly while processHandle is
  // not null.
  RunKind runKind() const { return runKind_; }
  const RunningProcDataTag& firstGraph() const { return firstGraph_; }
  const RunningProcDataTag& secondGraph() const { return secondGraph_; }
  const ProcessRunner* processHandle() const { return processHandle_; }
  // The runner every plug-in starts with; processHandle points to it while one runs.
  const ProcessRunner* pluginProcess() const { return pluginProcess_; }
  // The plug-in lists and the paths of the current or last run.
  const PluginSession& plugins() const { return plugins_; }
  int32_t processCount() const { return processCount_; }  // plug-in starts and Draw commands
  const std::string& processName() const { return processName_; }
  double processStart() const { return processStart_; }

  // The batch entries (of "Run &Batch") and what the current or last batch gave.
  const std::vector<BatchItemTag>& batchPlugins() const { return batchPlugins_; }
  struct BatchOutcome {
    std::string caption;
    std::string libraryPath;
    int32_t total = 0;  // graphs in the library
    std::vector<std::string> header;
    std::vector<BatchResultRow> rows;  // read and not yet taken
    int32_t received = 0;              // lines read in all
    bool incomplete = false;           // fewer lines than graphs: cancelled, crashed or refused
    bool libraryChanged = false;       // the library's size or time changed during the run
  };
  const BatchOutcome& batch() const { return batch_; }

 signals:
  // A plug-in has started: the entry's caption and the readable command line.
  void started(const QString& caption, const QString& commandLine);
  // The plug-in has ended and the slot is free again.
  void finished();
  // Results lines of the running batch read so far, of total.
  void batchProgress(int done, int total);

 private:
  // Tests stage runs through it.
  friend struct PluginRunStaging;

  static constexpr const char* kInputFileName = "~temp.drg";

  void Start(const PluginCommand& command, const std::string& caption);
  // Empties path; false after the box that says it could not be made.
  static bool EmptyOutFile(const std::string& path);

  // Reads the next slice of the results; true when the file held more than the slice.
  bool ReadBatchSlice();
  void BatchTick();

  RunKind runKind_ = RunKind::Search;
  RunningProcDataTag firstGraph_;
  RunningProcDataTag secondGraph_;
  ProcessRunner* processHandle_ = nullptr;  // not owned
  ProcessRunner* pluginProcess_;
  PluginSession plugins_;
  int32_t processCount_ = 0;
  std::string processName_;
  double processStart_ = 0;
  std::vector<BatchItemTag> batchPlugins_;
  BatchOutcome batch_;

  std::string appDir_;
  bool captureDiagnostics_ = false;
  QTimer* batchTimer_;
  std::unique_ptr<BatchResultsFile> batchFile_;
  FileStamp libraryStamp_;  // the batch library as the run started
};
