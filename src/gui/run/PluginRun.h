#pragma once
// The plug-in run: the run slot, the plug-in lists and the one process a search or generator
// plug-in runs in. It announces a start and an end; the main window, the statistics window
// and the chooser connect to it and read the slot.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/FileStamp.h"
#include "formats/LibraryIndex.h"
#include "graph/Graph.h"
#include "plugins/BatchResults.h"
#include "plugins/PluginSession.h"

class ProcessRunner;
class QTimer;
struct PluginCommand;

enum class RunKind : uint8_t { Search = 0, Generator = 1, Batch = 2 };

// The graphs a confirmed chooser gives; second only in pair mode.
struct ChosenTrees {
  RunningProcDataTag first;
  RunningProcDataTag second;
};

class PluginRun : public QObject {
  Q_OBJECT

 public:
  // appDir ends with '/': the plug-ins start there and the INI files are read from there.
  explicit PluginRun(std::string appDir, QObject* parent = nullptr);

  const std::string& AppDir() const { return appDir_; }
  bool IsRunning() const { return processHandle != nullptr; }

  // Reads both INI files into plugins.SearchPlugins and plugins.GeneratorPlugins.
  void LoadPlugins();

  // Starts search entry d on what the chooser wrote (input and report); a chooser that was
  // cancelled (chosen empty) only records the entry's out type.
  void StartSearch(const MenuItemDescrTag& d, const std::optional<ChosenTrees>& chosen);
  // Starts generator entry d writing plugins.InputPath, with the three number texts.
  void StartGenerator(const MenuItemDescrTag& d, const std::string& minNum, const std::string& maxNum,
                      const std::string& step);

  // Starts batch entry d on the library at libraryPath of graphCount graphs; for an entry that
  // takes a tree the chooser has written it to the input file. The results go to
  // AppDir + "~batch.tsv" and are read as they come, in slices of kBatchSliceBytes so that the
  // windows keep being drawn (batchProgress); the run ends once the last line is read.
  void StartBatch(const BatchItemTag& d, const std::string& libraryPath, int32_t graphCount);
  static constexpr int64_t kBatchSliceBytes = 256 * 1024;
  static constexpr int kBatchPollMs = 100;
  // The lines read since the last call, handed over to whoever shows them.
  std::vector<BatchResultRow> TakeBatchRows() { return std::exchange(batch.rows, {}); }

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

  // The run slot. A run is in progress exactly while processHandle is not null; the windows
  // read it, and only the run changes it (tests stage runs through it too).
  RunKind runKind = RunKind::Search;
  RunningProcDataTag firstGraph;
  RunningProcDataTag secondGraph;
  ProcessRunner* processHandle = nullptr;  // not owned
  // The runner every plug-in starts with; processHandle points to it while one runs.
  ProcessRunner* pluginProcess;
  // The plug-in lists and the paths of the current or last run.
  PluginSession plugins;
  int32_t processCount = 0;  // plug-in starts and Draw commands of the session
  std::string processName;
  double processStart = 0;

  // The batch entries (of "Run &Batch") and what the current or last batch gave.
  std::vector<BatchItemTag> batchPlugins;
  struct BatchOutcome {
    std::string caption;
    std::string libraryPath;
    int32_t total = 0;  // graphs in the library
    std::vector<std::string> header;
    std::vector<BatchResultRow> rows;  // read and not yet taken
    int32_t received = 0;              // lines read in all
    bool incomplete = false;           // fewer lines than graphs: cancelled, crashed or refused
    bool libraryChanged = false;       // the library's size or time changed during the run
  } batch;

 signals:
  // A plug-in has started: the entry's caption and the readable command line.
  void started(const QString& caption, const QString& commandLine);
  // The plug-in has ended and the slot is free again.
  void finished();
  // Results lines of the running batch read so far, of total.
  void batchProgress(int done, int total);

 private:
  void Start(const PluginCommand& command, const std::string& caption);

  // Reads the next slice of the results; true when the file held more than the slice.
  bool ReadBatchSlice();
  void BatchTick();

  std::string appDir_;
  bool captureDiagnostics_ = false;
  QTimer* batchTimer_;
  std::unique_ptr<BatchResultsFile> batchFile_;
  FileStamp libraryStamp_;  // the batch library as the run started
};
