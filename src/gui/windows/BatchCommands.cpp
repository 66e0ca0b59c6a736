/*
 * Connects the Tools menu, the status bar and the results window to the plug-in run that the main
 * window owns. A chosen menu entry asks for a library and perhaps a tree and starts the run; from
 * then on everything is driven by the signals of PluginRun: started opens the results window,
 * batchProgress moves new rows into it and finished closes the books. The results window can be
 * closed while the run goes on, so it is checked before each use.
 */
#include "windows/BatchCommands.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "FileNames.h"
#include "PluginRun.h"
#include "plugins/PluginRegistry.h"
#include "text/Text.h"
#include "windows/BatchResultsWindow.h"
#include "windows/ChooseGraph.h"
#include "windows/Library.h"
#include "windows/Main.h"

BatchCommands::BatchCommands(TfmMain& main) : QObject(&main), main_(main) {
  miRunBatch = new QAction(tr("Run &Batch"), this);
  miRunBatch->setObjectName("miRunBatch");
  miRunBatch->setEnabled(false);
  miBatchEntries = new QMenu(&main);
  miBatchEntries->setObjectName("miBatchEntries");
  miRunBatch->setMenu(miBatchEntries);
  main.AddToolsCommand(miRunBatch);
  std::vector<std::string> captions;
  for (const BatchItemTag& d : main.Run().batchPlugins()) captions.push_back(d.caption);
  // The entry number is both the menu position and the index into batchPlugins(), so
  // WithAccessKeys has to keep the captions' number and order.
  int entry = 0;
  for (const std::string& caption : WithAccessKeys(captions)) {
    QAction* item = miBatchEntries->addAction(QString::fromStdString(caption));
    connect(item, &QAction::triggered, this, [this, entry] { RunBatchPlugin(entry); });
    ++entry;
  }

  batchProgress_ = new QProgressBar(&main);
  batchProgress_->setObjectName("batchProgress");
  batchCancel_ = new QPushButton(tr("Cancel"), &main);
  batchCancel_->setObjectName("batchCancel");
  connect(batchCancel_, &QPushButton::clicked, this, [this] { main_.Run().Cancel(); });
  main.statusBar()->addPermanentWidget(batchProgress_);
  main.statusBar()->addPermanentWidget(batchCancel_);
  // Hidden explicitly, as otherwise they would appear together with the main window.
  batchProgress_->hide();
  batchCancel_->hide();

  connect(&main, &TfmMain::toolsEvent, this, &BatchCommands::ToolsChanged);
  const PluginRun* run = &main.Run();
  connect(run, &PluginRun::started, this, &BatchCommands::Started);
  connect(run, &PluginRun::batchProgress, this, &BatchCommands::Progress);
  connect(run, &PluginRun::finished, this, &BatchCommands::Finished);
}

void BatchCommands::ToolsChanged(ToolsEvent event) {
  switch (event) {
    case ToolsEvent::LibraryChosen:
      // Choosing a library during a run must not enable the command; PluginCompleted does that
      // later.
      if (!main_.Run().IsRunning()) miRunBatch->setEnabled(true);
      break;
    case ToolsEvent::LastLibraryClosed:
    case ToolsEvent::PluginStarted:
      miRunBatch->setEnabled(false);
      break;
    case ToolsEvent::PluginCompleted:
      miRunBatch->setEnabled(true);
      break;
  }
}

void BatchCommands::RunBatchPlugin(int entry) {
  PluginRun& run = main_.Run();
  const BatchItemTag d = run.batchPlugins()[static_cast<size_t>(entry)];
  // The tree asked for is the side the library does not supply: a library of hosts needs a
  // pattern, one of patterns a host. Other input types pass a null title.
  const QString treeTitle = d.inType == BatchInType::Hosts      ? tr("Pattern Tree")
                            : d.inType == BatchInType::Patterns ? tr("Host Tree")
                                                                : QString();
  const std::optional<BatchChoice> chosen = ChooseBatch(&main_, main_.OfferedLibraries(), treeTitle);
  if (!chosen) return;
  run.StartBatch(d, chosen->tree, chosen->library->FileName(), chosen->library->Index().count);
}

void BatchCommands::Started() {
  const PluginRun& run = main_.Run();
  if (run.runKind() != RunKind::Batch) return;
  const PluginRun::BatchOutcome& b = run.batch();
  // Open at once and filled as the lines arrive.
  batchResults_ = new TfmBatchResults(b.caption, b.libraryPath, b.total);
  batchResults_->setObjectName("batchResults");
  const FileIdentity library = IdentityOf(b.libraryPath);
  // The identity is captured by value and looked up at each choice, because the library window may
  // have been closed since.
  connect(batchResults_, &TfmBatchResults::graphChosen, this, [this, library](int graph) {
    if (TfmLibrary* window = main_.LibraryWindowOf(library)) window->SelectGraph(graph);
  });
  main_.OpenChildWindow(batchResults_, {696, 480});
  // The clock has to run before the first Progress, which divides by its time.
  batchClock_.start();
  Progress(0, b.total);
  batchProgress_->show();
  batchCancel_->show();
}

void BatchCommands::Progress(int done, int total) {
  PluginRun& run = main_.Run();
  // Rows are taken even when the window is gone, and are then dropped.
  std::vector<BatchResultRow> rows = run.TakeBatchRows();
  if (batchResults_) batchResults_->AddLines(run.batch().header, std::move(rows));
  // At least 1 ms, against a division by zero. For 500 of 2000 graphs after 2.5 s the rate is
  // 200/s and the rest 1500 / 200 = 7.5, shown as 7 s.
  const double seconds = std::max<qint64>(batchClock_.elapsed(), 1) / 1000.0;
  const double rate = done / seconds;
  // A maximum of 0 would turn the bar into a busy indicator.
  batchProgress_->setMaximum(std::max(total, 1));
  batchProgress_->setValue(done);
  const QString left = rate > 0 ? tr("%1 s left").arg(static_cast<qint64>((total - done) / rate)) : tr("?");
  batchProgress_->setFormat(tr("%1 of %2, %3/s, %4")
                                .arg(done)
                                .arg(QString::fromStdString(CountOf(total, "graph")))
                                .arg(static_cast<qint64>(rate))
                                .arg(left));
}

void BatchCommands::Finished() {
  const PluginRun& run = main_.Run();
  if (run.runKind() != RunKind::Batch) return;
  batchProgress_->hide();
  batchCancel_->hide();
  // No rows are taken here, so the last ones have to come with a batchProgress before this.
  if (batchResults_) batchResults_->Finish(run.batch().incomplete, run.batch().libraryChanged);
}
