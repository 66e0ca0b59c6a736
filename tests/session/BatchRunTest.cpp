// Run Batch, Cancel Run and the plug-in diagnostics from the main window, with real child
// processes: the shipped tree-embed and small scripts.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <fstream>
#include <random>

#include "ProcessRunner.h"
#include "support/Named.h"
#include "support/PluginWindows.h"
#include "widgets/Grid.h"
#include "windows/BatchCommands.h"
#include "windows/BatchResultsWindow.h"
#include "windows/ChooseGraph.h"
#include "windows/Statistic.h"

namespace {

// Trees of 2 to 6 vertices, a cycle and asymmetric lists.
const char kHosts[] =
    "5\r\n"
    "P2\r\n2\r\n2 0\r\n1 0\r\n*1\r\n"
    "P4\r\n4\r\n2 0\r\n1 3 0\r\n2 4 0\r\n3 0\r\n*2\r\n"
    "S6\r\n6\r\n2 3 4 5 6 0\r\n1 0\r\n1 0\r\n1 0\r\n1 0\r\n1 0\r\n*3\r\n"
    "C3\r\n3\r\n2 3 0\r\n1 3 0\r\n1 2 0\r\n*4\r\n"
    "Odd\r\n2\r\n2 0\r\n0\r\n*5\r\n";

class BatchRunTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(app.path / "Plugins/Batch");
    std::filesystem::copy(TREE_EMBED_PROGRAM, app.path / "Plugins/Batch/tree-embed");
    app.Write("Plugins/Batch/Batch.ini",
              "[Embeddings in each tree]\nPath=tree-embed --batch\nInType=Hosts\n"
              "[Half then crash]\nPath=crash.sh\nInType=Single\n"
              "[Rewrites the library]\nPath=rewrite.sh\nInType=Single\n"
              "[Says the library changed]\nPath=says-changed.sh\nInType=Single\n"
              "[Waits half way]\nPath=halfway.sh\nInType=Single\n");
    WriteScript(app.path / "Plugins/Batch/crash.sh",
                "printf 'No.\\tresult\\n1\\t7\\n2\\t3\\n' > \"$3\"\nkill -SEGV $$");
    // Between its first lines and its last the library gets another time; the other plug-in
    // leaves it alone and exits as a plug-in that saw it change does.
    WriteScript(app.path / "Plugins/Batch/rewrite.sh",
                "printf 'No.\\tresult\\n1\\t1\\n' > \"$3\"\ntouch -d 2001-01-01 \"$2\"\n"
                "printf '2\\t1\\n3\\t1\\n4\\t1\\n5\\t1\\n' >> \"$3\"");
    // Three lines, then the rest once the test says so.
    WriteScript(app.path / "Plugins/Batch/halfway.sh",
                "printf 'No.\\tresult\\n1\\t5\\n2\\t1\\n3\\t9\\n' > \"$3\"\n: > half\n"
                "while [ ! -e go ]; do sleep 0.02; done\nprintf '4\\t7\\n5\\tnot a tree\\n' >> \"$3\"");
    WriteScript(app.path / "Plugins/Batch/says-changed.sh",
                "printf 'No.\\tresult\\n1\\t1\\n2\\t1\\n3\\t1\\n4\\t1\\n5\\t1\\n' > \"$3\"\nexit 4");
    app.Write("data/hosts.drg", kHosts);
    // A search that ignores SIGTERM and one that writes far more than the capture keeps.
    WriteScript(app.path / "Plugins/Search/stubborn.sh",
                "trap '' TERM\n: > ready\nwhile :; do sleep 0.05; done");
    WriteScript(
        app.path / "Plugins/Search/chatty.sh",
        "i=0\nwhile [ $i -lt 2000 ]; do echo \"line $i of the diagnostics, long enough to fill\" >&2; "
        "i=$((i+1)); done\nexit 3");
    app.Write("Plugins/Search/Search.ini",
              "[Stubborn]\nPath=stubborn.sh\nInType=Single\nOutType=Text\n"
              "[Chatty]\nPath=chatty.sh\nInType=Single\nOutType=Text\n");
    main = std::make_unique<TfmMain>();
    new BatchCommands(*main);
    ASSERT_TRUE(main->OpenLibraryWindow(app.Library()));
    ASSERT_TRUE(hosts = main->OpenLibraryWindow(app.AppDir() + "data/hosts.drg"));
    main->UpdateTools(ToolsEvent::LibraryChosen);
  }

  void TearDown() override {
    if (main->Run().IsRunning()) kill(static_cast<pid_t>(main->Run().processHandle()->ProcessId()), SIGKILL);
  }

  // Chooses graph (0-based) of the first library in the tree chooser that opens.
  static void ChooseFirstLibraryGraph(int graph) {
    OnModal<TfmChoose>([graph](TfmChoose* d) {
      Choose(Named<QComboBox>(*d, "cbLib1"), 0);
      Choose(Named<QComboBox>(*d, "cbTree1"), graph);
      Named<QPushButton>(*d, "bOK")->click();
    });
  }

  // In the batch chooser that opens: graph (0-based) of the first library as the tree, unless
  // none, and the hosts as the library.
  void ChooseForBatch(std::optional<int> graph) {
    OnModal<TfmChoose>([this, graph](TfmChoose* d) {
      offered = Named<QComboBox>(*d, "cbLib2")->count();
      if (graph) {
        Choose(Named<QComboBox>(*d, "cbLib1"), 0);
        Choose(Named<QComboBox>(*d, "cbTree1"), *graph);
      }
      Choose(Named<QComboBox>(*d, "cbLib2"), 1);
      Named<QPushButton>(*d, "bOK")->click();
    });
  }

  void WaitForTheEnd() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->Run().IsRunning(); }, 30000));
    QTest::qWait(50);  // the completion is queued after the end
  }

  TfmBatchResults* Results() const { return main->findChild<TfmBatchResults*>("batchResults"); }

  MessageRecorder messages;
  AppDirFixture app;
  std::unique_ptr<TfmMain> main;
  TfmLibrary* hosts = nullptr;
  int offered = 0;  // libraries in the batch chooser
};

TEST_F(BatchRunTest, RunsTheEntryOverTheLibraryAndShowsTheResults) {
  QMenu* entries = NamedMenu(*main, "miBatchEntries");
  ASSERT_EQ(entries->actions().size(), 5);
  EXPECT_EQ(NamedAction(*main, "miRunBatch")->menu(), entries);
  ChooseForBatch(0);  // P3
  entries->actions()[0]->trigger();
  ASSERT_TRUE(main->Run().IsRunning());
  EXPECT_EQ(offered, 2);
  EXPECT_TRUE(Named<QProgressBar>(*main, "batchProgress")->isVisible() ||
              !Named<QProgressBar>(*main, "batchProgress")->isHidden());
  WaitForTheEnd();
  EXPECT_TRUE(Named<QProgressBar>(*main, "batchProgress")->isHidden());
  EXPECT_TRUE(Named<QPushButton>(*main, "batchCancel")->isHidden());
  TfmBatchResults* results = Results();
  ASSERT_NE(results, nullptr);
  BatchResultsModel& model = results->Model();
  ASSERT_EQ(model.rowCount(), 5);
  auto cell = [&](int r, int c) { return model.data(model.index(r, c), Qt::DisplayRole).toString(); };
  // P3 in P2, P4, S6: 0, 4 and 20 embeddings; the others say why they have none.
  EXPECT_EQ(cell(1, 1), "P4");
  EXPECT_EQ(cell(1, 2), "4");
  const QStringList counts{cell(0, 3), cell(1, 3), cell(2, 3), cell(3, 3), cell(4, 3)};
  EXPECT_EQ(counts, (QStringList{"0", "4", "20", "not a tree", "not symmetric"}));
  EXPECT_FALSE(results->windowTitle().contains("incomplete"));
  EXPECT_FALSE(Named<QLabel>(*results, "status")->text().contains("changed"));

  // Sorted by count, largest first, then filtered by a minimum.
  model.sort(3, Qt::DescendingOrder);
  EXPECT_EQ(cell(0, 1), "S6");
  EXPECT_EQ(cell(4, 3), "not a tree");  // what has no count stays last
  Named<QLineEdit>(*results, "minimum")->setText("2");
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(cell(0, 1), "S6");
  EXPECT_EQ(cell(1, 1), "P4");

  // A chosen row is drawn in its library window.
  auto* table = Named<QTableView>(*results, "results");
  table->setCurrentIndex(model.index(1, 0));
  EXPECT_EQ(Named<StringGrid>(*hosts, "sgList")->currentIndex().row(), 1);
  EXPECT_EQ(hosts->CurrentGraph()->name, "P4");

  // Saved and exported as shown.
  const std::string saved = app.AppDir() + "matching.drg";
  ASSERT_TRUE(results->SaveMatching(saved));
  LibraryIndex index;
  ASSERT_TRUE(ReadLibraryIndex(saved, index));
  ASSERT_EQ(index.count, 2);
  EXPECT_EQ(index.entries.Name(0), "S6");
  const std::string tsv = app.AppDir() + "shown.tsv";
  ASSERT_TRUE(results->ExportTsv(tsv));
  EXPECT_EQ(ReadBytes(tsv), "No.\tname\tsize\tembeddings\n3\tS6\t6\t20\n2\tP4\t4\t4\n");
}

// The window opens with the run and fills as the lines come; a sort and a minimum chosen
// meanwhile hold for the lines that come later, and the chosen row stays chosen.
TEST_F(BatchRunTest, TheResultsWindowFillsWhileTheRunGoesOnKeepingItsOrderAndFilter) {
  ChooseForBatch(std::nullopt);
  NamedMenu(*main, "miBatchEntries")->actions()[4]->trigger();
  ASSERT_TRUE(main->Run().IsRunning());
  TfmBatchResults* results = Results();
  ASSERT_NE(results, nullptr);
  BatchResultsModel& model = results->Model();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.Received() == 3; }, 10000));
  EXPECT_TRUE(main->Run().IsRunning());
  EXPECT_TRUE(results->windowTitle().contains("(running)"));
  EXPECT_TRUE(Named<QLabel>(*results, "status")->text().contains("running: 3 of 5"));
  auto graphs = [&] {
    std::vector<int> shown;
    for (int r = 0; r < model.rowCount(); ++r) shown.push_back(model.GraphAt(r));
    return shown;
  };
  auto* table = Named<QTableView>(*results, "results");
  table->sortByColumn(3, Qt::DescendingOrder);
  Named<QLineEdit>(*results, "minimum")->setText("2");
  EXPECT_EQ(graphs(), (std::vector<int>{3, 1}));
  table->setCurrentIndex(model.index(1, 0));  // graph 1
  EXPECT_EQ(Named<StringGrid>(*hosts, "sgList")->currentIndex().row(), 0);

  std::ofstream(app.path / "go");
  WaitForTheEnd();
  EXPECT_EQ(graphs(), (std::vector<int>{3, 4, 1}));
  EXPECT_EQ(table->verticalHeader()->count(), 3) << "the view has not taken the merged rows";
  ASSERT_TRUE(table->currentIndex().isValid());
  EXPECT_EQ(model.GraphAt(table->currentIndex().row()), 1);
  EXPECT_EQ(Named<StringGrid>(*hosts, "sgList")->currentIndex().row(), 0);
  EXPECT_FALSE(results->windowTitle().contains("(running)"));
  EXPECT_FALSE(results->windowTitle().contains("(incomplete)"));
  EXPECT_EQ(Named<QLabel>(*results, "status")->text(), "3 of 5 graphs shown");
  Named<QLineEdit>(*results, "minimum")->setText("");
  EXPECT_EQ(graphs(), (std::vector<int>{3, 4, 1, 2, 5}));
  // A sort or a minimum of the user's keeps the chosen row too while it is shown.
  table->sortByColumn(0, Qt::AscendingOrder);
  EXPECT_EQ(graphs(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(table->currentIndex().row(), 0);
  Named<QLineEdit>(*results, "minimum")->setText("6");
  EXPECT_FALSE(table->currentIndex().isValid());
  EXPECT_EQ(Named<StringGrid>(*hosts, "sgList")->currentIndex().row(), 0)
      << "a row that goes draws nothing else";
}

// Lines in random chunks, in any order and some without a count, with the sort and the
// minimum changed between chunks: after every chunk the rows shown are those the test's own
// stable sort of all lines so far gives, and a row the view keeps stays on its graph.
TEST(BatchResultsModel, GrowingRowsKeepTheOrderAFullSortGives) {
  std::mt19937 random(5);
  BatchResultsModel model(LibraryIndex{});
  model.SetHeader({"No.", "count"});
  struct Line {
    int number;
    bool counted;
    int value;
  };
  std::vector<Line> lines;
  std::vector<int> numbers(3000);
  for (size_t k = 0; k < numbers.size(); ++k) numbers[k] = static_cast<int>(k) + 1;
  std::shuffle(numbers.begin(), numbers.begin() + 2000, random);  // the rest in library order
  int column = 0;
  Qt::SortOrder order = Qt::AscendingOrder;
  std::optional<double> minimum;
  auto expected = [&] {
    std::vector<Line> shown;
    for (const Line& line : lines)
      if (!minimum || (line.counted && line.value >= *minimum)) shown.push_back(line);
    std::stable_sort(shown.begin(), shown.end(), [&](const Line& a, const Line& b) {
      if (column == 3 && a.counted != b.counted) return a.counted;  // no count: last either way
      const int x = column == 0 ? a.number : a.value, y = column == 0 ? b.number : b.value;
      if (column == 3 && !a.counted) return false;
      return order == Qt::DescendingOrder ? x > y : x < y;
    });
    std::vector<int> graphs;
    for (const Line& line : shown) graphs.push_back(line.number);
    return graphs;
  };
  auto shown = [&] {
    std::vector<int> graphs;
    for (int r = 0; r < model.rowCount(); ++r) graphs.push_back(model.GraphAt(r));
    return graphs;
  };
  QPersistentModelIndex kept;
  int keptGraph = 0;
  for (size_t next = 0; next < numbers.size();) {
    if (random() % 4 == 0) {
      column = random() % 2 ? 3 : 0;
      order = random() % 2 ? Qt::AscendingOrder : Qt::DescendingOrder;
      model.sort(column, order);
      kept = QPersistentModelIndex();
    }
    if (random() % 5 == 0) {
      minimum = random() % 2 ? std::optional<double>(random() % 50) : std::nullopt;
      model.SetMinimum(minimum);
      kept = QPersistentModelIndex();
    }
    if (!kept.isValid() && model.rowCount() > 0) {
      kept = model.index(model.rowCount() / 2, 0);
      keptGraph = model.GraphAt(kept.row());
    }
    std::vector<BatchResultRow> chunk;
    for (size_t n = random() % 150; n > 0 && next < numbers.size(); --n) {
      const Line line{numbers[next++], random() % 10 != 0, static_cast<int>(random() % 60)};
      lines.push_back(line);
      chunk.push_back({line.number, line.counted ? std::to_string(line.value) + "\tx" : "not a tree\tx"});
    }
    const bool keeping = kept.isValid();
    model.Append(std::move(chunk));
    ASSERT_EQ(shown(), expected()) << "column " << column << ", " << lines.size() << " lines";
    if (keeping) {
      ASSERT_TRUE(kept.isValid());
      ASSERT_EQ(model.GraphAt(kept.row()), keptGraph);
    }
  }
  EXPECT_EQ(model.Received(), 3000);
}

TEST_F(BatchRunTest, AnEntryThatCrashesHalfWayLeavesItsLinesMarkedIncomplete) {
  ChooseForBatch(std::nullopt);
  NamedMenu(*main, "miBatchEntries")->actions()[1]->trigger();
  WaitForTheEnd();
  TfmBatchResults* results = Results();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->Model().rowCount(), 2);
  EXPECT_TRUE(results->windowTitle().contains("(incomplete)"));
  EXPECT_TRUE(Named<QLabel>(*results, "status")->text().contains("incomplete: 2 of 5"));
  NamedAction(*main, "miLastRun")->trigger();
  auto* details = Named<QPlainTextEdit>(*main, "details");
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(details->toPlainText().contains("Ended by signal 11")) << details->toPlainText().toStdString();
}

TEST_F(BatchRunTest, ALibraryChangedDuringTheRunIsReported) {
  for (const int entry : {2, 3}) {
    ChooseForBatch(std::nullopt);
    NamedMenu(*main, "miBatchEntries")->actions()[entry]->trigger();
    WaitForTheEnd();
    TfmBatchResults* results = Results();
    ASSERT_NE(results, nullptr) << entry;
    const QString status = Named<QLabel>(*results, "status")->text();
    EXPECT_TRUE(status.contains("the library changed during the run")) << status.toStdString();
    EXPECT_FALSE(status.contains("incomplete")) << status.toStdString();
    results->setObjectName("seen");
  }
}

// Whether every thread of process pid has stopped.
bool Stopped(pid_t pid) {
  std::error_code ec;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'T') return false;
  }
  return !ec;
}

// Cancel of the real tree-embed half way through a library of three chunks of lines. The
// plug-in is held (SIGSTOP) once its first lines are in the file, so the request surely finds
// it half way: what it wrote stays, shown and marked incomplete, and no process is left.
TEST_F(BatchRunTest, CancelOfARealBatchHalfWayKeepsTheLinesWritten) {
  constexpr int kTrees = 40000;
  std::string text = std::to_string(kTrees) + "\r\n";
  for (int k = 1; k <= kTrees; ++k)
    text += "P5\r\n5\r\n2 0\r\n1 3 0\r\n2 4 0\r\n3 5 0\r\n4 0\r\n*" + std::to_string(k) + "\r\n";
  app.Write("data/many.drg", text);
  ASSERT_TRUE(main->OpenLibraryWindow(app.AppDir() + "data/many.drg"));
  OnModal<TfmChoose>([](TfmChoose* d) {
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);  // P3
    Choose(Named<QComboBox>(*d, "cbLib2"), 2);
    Named<QPushButton>(*d, "bOK")->click();
  });
  NamedMenu(*main, "miBatchEntries")->actions()[0]->trigger();
  ASSERT_TRUE(main->Run().IsRunning());
  const pid_t pid = static_cast<pid_t>(main->Run().processHandle()->ProcessId());
  const std::string path = app.AppDir() + "~batch.tsv";
  QElapsedTimer clock;
  clock.start();
  const auto lineCount = [&path] {
    const std::string bytes = ReadBytes(path);
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  };
  while (lineCount() < 2) {
    ASSERT_LT(clock.elapsed(), 60000) << "no lines";
    usleep(500);
  }
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  while (!Stopped(pid)) {
    ASSERT_LT(clock.elapsed(), 60000) << "not stopped";
    usleep(500);
  }
  const std::string written = ReadBytes(path);  // all it will have written
  const int lines = lineCount() - 1;
  ASSERT_LT(lines, kTrees);
  TfmBatchResults* results = Results();
  ASSERT_NE(results, nullptr);
  BatchResultsModel& model = results->Model();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.Received() == lines; }, 10000)) << model.Received();
  auto* progress = Named<QProgressBar>(*main, "batchProgress");
  EXPECT_EQ(progress->value(), lines);
  EXPECT_EQ(progress->maximum(), kTrees);
  EXPECT_TRUE(results->windowTitle().contains("(running)"));

  Named<QPushButton>(*main, "batchCancel")->click();
  ASSERT_EQ(kill(pid, SIGCONT), 0);  // the request it holds ends it before it writes more
  WaitForTheEnd();
  EXPECT_NE(kill(pid, 0), 0) << "the plug-in is still there";
  EXPECT_EQ(ReadBytes(path), written);
  EXPECT_EQ(model.Received(), lines);
  EXPECT_TRUE(results->windowTitle().contains("(incomplete)"));
  EXPECT_TRUE(
      Named<QLabel>(*results, "status")->text().contains(QString("incomplete: %1 of 40000").arg(lines)));
  EXPECT_TRUE(progress->isHidden());
  EXPECT_TRUE(main->Run().LastRunDetails().contains("Ended by signal 15"))
      << main->Run().LastRunDetails().toStdString();
}

TEST_F(BatchRunTest, CancelStopsAPluginThatIgnoresTheRequestAndTheCompletionRuns) {
  QAction* cancel = NamedAction(*main, "miCancelRun");
  EXPECT_FALSE(cancel->isEnabled());
  ChooseFirstLibraryGraph(0);
  NamedMenu(*main, "miRunSearch")->actions()[0]->trigger();
  ASSERT_TRUE(main->Run().IsRunning());
  EXPECT_TRUE(cancel->isEnabled());
  const pid_t pid = static_cast<pid_t>(main->Run().processHandle()->ProcessId());
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(app.path / "ready"); }, 10000));
  bool statShown = false;
  OnModal<TfmStat>([&](TfmStat* stat) {
    statShown = true;
    stat->reject();
  });
  cancel->trigger();
  WaitForTheEnd();
  EXPECT_TRUE(statShown);
  EXPECT_NE(kill(pid, 0), 0) << "the plug-in is still there";
  EXPECT_EQ(main->Run().processCount(), 1);
  EXPECT_NE(ReadBytes(app.AppDir() + "~defrep.rep").find("[Data]"), std::string::npos);
  EXPECT_FALSE(cancel->isEnabled());
  EXPECT_TRUE(main->Run().LastRunDetails().contains("Ended by signal 9"))
      << main->Run().LastRunDetails().toStdString();
}

TEST_F(BatchRunTest, DiagnosticsAreCapturedOnlyWhenSwitchedOnAndKeepTheirEnd) {
  QAction* capture = NamedAction(*main, "miCaptureErrors");
  EXPECT_FALSE(capture->isChecked());
  for (const bool on : {false, true}) {
    capture->setChecked(on);
    ChooseFirstLibraryGraph(0);
    OnModal<TfmStat>([](TfmStat* stat) { stat->reject(); });
    NamedMenu(*main, "miRunSearch")->actions()[1]->trigger();
    WaitForTheEnd();
    const QString details = main->Run().LastRunDetails();
    EXPECT_TRUE(details.contains("Exited with status 3")) << details.toStdString();
    const QByteArray& captured = main->Run().pluginProcess()->CapturedErrors();
    if (!on) {
      EXPECT_TRUE(captured.isEmpty());
      continue;
    }
    EXPECT_EQ(captured.size(), ProcessRunner::kCaptureLimit);
    EXPECT_TRUE(captured.endsWith("line 1999 of the diagnostics, long enough to fill\n"));
  }
}

}  // namespace
