#pragma once
// The batch commands on the main window: "Run &Batch" in Tools with one entry per batch
// plug-in, the progress bar and its Cancel button in the status bar while a batch runs, and
// the results window of each run.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <cstdint>

class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class TfmBatchResults;
class TfmMain;
enum class ToolsEvent : uint8_t;

class BatchCommands : public QObject {
  Q_OBJECT

 public:
  explicit BatchCommands(TfmMain& main);

 private:
  void RunBatchPlugin(int entry);
  // "Run &Batch" follows the Tools events as "&Run Search" does, disabled at start.
  void ToolsChanged(ToolsEvent event);
  void Started();
  void Progress(int done, int total);
  void Finished();

  TfmMain& main_;
  QAction* miRunBatch;
  QMenu* miBatchEntries;         // the batch entries under "Run &Batch"
  QProgressBar* batchProgress_;  // in the status bar while a batch runs
  QPushButton* batchCancel_;
  QElapsedTimer batchClock_;
  QPointer<TfmBatchResults> batchResults_;  // of the running or last batch, while open
};
