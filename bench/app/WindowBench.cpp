// Opening the workbench's windows on large files, offscreen.
//   bench-app --benchmark_filter=Library   1,000,000 graphs: the window against the index alone
//   bench-app --benchmark_filter=Select    the next 1,000-vertex tree: load, checks, rooting, layout, drawing
//   bench-app --benchmark_filter=Report    a report of 100,000 substitution lines
//   bench-app --benchmark_filter=Nauty     the 823,065 trees of 20 vertices: the window on their
//                                          .s6 file against the window on its .drg conversion
//   bench-app --benchmark_filter=Substitution  the next substitution marked in the drawing of a
//                                          10,000-vertex host; "frames" is the time over 1/60 s
//   bench-app --benchmark_filter=Batch     1,000,000 batch result lines arriving in the results
//                                          window; "ratio" is the longest frame over 50 ms

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "census/FreeTrees.h"
#include "formats/GraphFormats.h"
#include "formats/LibraryFile.h"
#include "formats/LibraryWriter.h"
#include "widgets/Grid.h"
#include "windows/BatchCommands.h"
#include "windows/BatchResultsWindow.h"
#include "windows/Library.h"
#include "windows/Main.h"
#include "windows/PictureView.h"
#include "windows/Report.h"

namespace {

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = Folder().filePath(QString::fromStdString(name)).toStdString();
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

template <typename... Parts>
void Append(std::string& text, const Parts&... parts) {
  (text.append(parts), ...);
}

// A million paths of eight vertices.
const std::string& MillionGraphLibrary() {
  static const std::string path = [] {
    std::string text = "1000000\r\n";
    for (int k = 1; k <= 1000000; ++k) {
      const std::string number = std::to_string(k);
      if (k > 1) Append(text, "*", number, "\r\n");
      Append(text, "P", number,
             "\r\n8\r\n2 0\r\n1 3 0\r\n2 4 0\r\n3 5 0\r\n4 6 0\r\n5 7 0\r\n6 8 0\r\n7 0\r\n");
    }
    return WriteFile("million.drg", text);
  }();
  return path;
}

// Random trees of 1,000 vertices: each vertex after the first hangs from an earlier one.
const std::string& LargeTreeLibrary() {
  static const std::string path = [] {
    constexpr int kTrees = 50;
    constexpr int kVertices = 1000;
    std::mt19937 random(7);
    std::string text = std::to_string(kTrees) + "\r\n";
    for (int t = 1; t <= kTrees; ++t) {
      std::vector<std::vector<int>> lists(kVertices + 1);
      for (int v = 2; v <= kVertices; ++v) {
        const int parent = 1 + static_cast<int>(random() % static_cast<unsigned>(v - 1));
        lists[v].push_back(parent);
        lists[parent].push_back(v);
      }
      if (t > 1) text += "*1\r\n";
      Append(text, "T", std::to_string(t), "\r\n", std::to_string(kVertices), "\r\n");
      for (int v = 1; v <= kVertices; ++v) {
        for (int u : lists[v]) Append(text, std::to_string(u), " ");
        text += "0\r\n";
      }
    }
    return WriteFile("trees.drg", text);
  }();
  return path;
}

const std::string& LargeReport() {
  static const std::string path = [] {
    std::string text = "100000\r\n";
    for (int k = 1; k <= 100000; ++k)
      Append(text, "(1,", std::to_string(k), ") (2,", std::to_string(k + 1), ") (3,7)\r\n");
    Append(text, "\r\n[Data]\r\n");
    return WriteFile("large.rep", text);
  }();
  return path;
}

// Paths of four vertices in a random tree of 10,000 vertices, as tree-embed writes them.
const std::string& SubstitutionReport() {
  static const std::string path = [] {
    constexpr int kVertices = 10000;
    constexpr int kLines = 1000;
    std::mt19937 random(11);
    std::vector<int> parent(kVertices + 1, 0), depth(kVertices + 1, 0);
    std::vector<std::vector<int>> lists(kVertices + 1);
    for (int v = 2; v <= kVertices; ++v) {
      parent[v] = 1 + static_cast<int>(random() % static_cast<unsigned>(v - 1));
      depth[v] = depth[parent[v]] + 1;
      lists[v].push_back(parent[v]);
      lists[parent[v]].push_back(v);
    }
    std::string text = std::to_string(kLines) + "\r\n";
    for (int line = 0; line < kLines;) {
      int v = 1 + static_cast<int>(random() % kVertices);
      if (depth[v] < 3) continue;
      for (int i = 1; i <= 4; ++i, v = parent[v])
        Append(text, i > 1 ? " " : "", std::to_string(i), "->", std::to_string(v));
      text += "\r\n";
      ++line;
    }
    text += "\r\n[Data]\r\nP4\r\n4\r\n2 0 \r\n1 3 0 \r\n2 4 0 \r\n3 0 \r\n*\r\nT\r\n";
    Append(text, std::to_string(kVertices), "\r\n");
    for (int v = 1; v <= kVertices; ++v) {
      for (int u : lists[v]) Append(text, std::to_string(u), " ");
      text += "0 \r\n";
    }
    text += "*\r\n";
    return WriteFile("substitutions.rep", text);
  }();
  return path;
}

// All trees of 20 vertices as sparse6 and as the library convert makes of it: {.s6, .drg}.
const std::pair<std::string, std::string>& AllTreesOf20() {
  static const std::pair<std::string, std::string> paths = [] {
    const std::string s6 = Folder().filePath("trees20.s6").toStdString();
    const std::string drg = Folder().filePath("trees20.drg").toStdString();
    std::ofstream lines(s6, std::ios::binary);
    LibraryWriter library;
    library.Open(drg);
    FreeTrees trees(20);
    TreeTag g;
    std::string line;
    int64_t k = 0;
    do {
      FillLists(20, g, [&](auto add) {
        for (int32_t v = 2; v <= 20; ++v) add(trees.Parents()[v] - 1, v - 1);
      });
      EncodeSparse6(g, line);
      lines << line << '\n';
      library.WriteGraph("G" + std::to_string(++k), 20, g.offsets.data(), g.neighbours.data());
    } while (trees.Next());
    library.Close();
    return std::pair{s6, drg};
  }();
  return paths;
}

TfmMain& Main() {
  static TfmMain* main = [] {
    auto* window = new TfmMain;
    window->resize(1200, 900);
    window->show();
    return window;
  }();
  return *main;
}

void CloseAll() {
  Main().findChild<QMdiArea*>()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ReadLibraryIndex(benchmark::State& state) {
  const std::string& path = MillionGraphLibrary();
  for (auto _ : state) {
    auto index = std::make_unique<LibraryIndex>();
    ReadLibraryIndex(path, *index);
    benchmark::DoNotOptimize(index->count);
    // Freeing is left out here as it is for the window.
    state.PauseTiming();
    index.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadLibraryIndex)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_OpenLibraryWindow(benchmark::State& state) {
  const std::string& path = MillionGraphLibrary();
  for (auto _ : state) {
    TfmLibrary* library = Main().OpenLibraryWindow(path);
    // Ready to scroll: laid out and painted once.
    QCoreApplication::processEvents();
    library->findChild<StringGrid*>("sgList")->repaint();
    benchmark::DoNotOptimize(library);
    state.PauseTiming();
    CloseAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLibraryWindow)->Unit(benchmark::kMillisecond)->MinTime(3);

// Both windows in every iteration, each timed on its own; "ratio" is .s6 over .drg.
void BM_OpenNautyLibraryWindow(benchmark::State& state) {
  const auto& [s6, drg] = AllTreesOf20();
  std::chrono::duration<double> spent[2] = {};
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      const auto start = std::chrono::steady_clock::now();
      TfmLibrary* library = Main().OpenLibraryWindow(i == 0 ? s6 : drg);
      QCoreApplication::processEvents();
      library->findChild<StringGrid*>("sgList")->repaint();
      spent[i] += std::chrono::steady_clock::now() - start;
      state.PauseTiming();
      if (library->Index().count != 823065) state.SkipWithError("not all trees of 20 vertices");
      CloseAll();
      state.ResumeTiming();
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["s6_ms"] = spent[0].count() / n * 1000;
  state.counters["drg_ms"] = spent[1].count() / n * 1000;
  state.counters["ratio"] = spent[0].count() / spent[1].count();
}
BENCHMARK(BM_OpenNautyLibraryWindow)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SelectNextGraph(benchmark::State& state) {
  TfmLibrary* library = Main().OpenLibraryWindow(LargeTreeLibrary());
  int row = 1;
  for (auto _ : state) {
    row = row % library->Index().count + 1;
    library->sgListSelectCell(1, row);
    library->findChild<PictureView*>("imView")->repaint();
  }
  CloseAll();
}
BENCHMARK(BM_SelectNextGraph)->Unit(benchmark::kMillisecond);

void BM_OpenReportWindow(benchmark::State& state) {
  const std::string& path = LargeReport();
  for (auto _ : state) {
    TfmReport* report = Main().OpenReportWindow(path);
    QCoreApplication::processEvents();
    report->findChild<StringGrid*>("sgSubsts")->repaint();
    benchmark::DoNotOptimize(report);
    state.PauseTiming();
    CloseAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenReportWindow)->Unit(benchmark::kMillisecond);

void BM_SelectNextSubstitution(benchmark::State& state) {
  TfmReport* report = Main().OpenReportWindow(SubstitutionReport());
  QCoreApplication::processEvents();
  int row = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    row = row % 1000 + 1;
    report->findChild<StringGrid*>("sgSubsts")
        ->setCurrentIndex(report->findChild<StringGrid*>("sgSubsts")->Model().index(row - 1, 1));
    report->findChild<PictureView*>("imVis")->viewport()->repaint();
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  state.counters["frames"] = spent.count() / static_cast<double>(state.iterations()) * 60.0;
  CloseAll();
}
BENCHMARK(BM_SelectNextSubstitution)->Unit(benchmark::kMillisecond);

// A batch's results window while the plug-in writes 1,000,000 lines at once, the worst case
// for the reader: everything waits to be read. "gap_ms" is the longest time between two turns
// of the event loop while the lines arrive, "ratio" that over the 50 ms a frame may take;
// "open_ms" the start (the window reads the library's index). Argument 1: the table sorted by
// the result, largest first, so that every slice is merged into the rows shown.
void BM_BatchResultsArrive(benchmark::State& state) {
  constexpr int kLines = 1000000;
  const std::string& library = MillionGraphLibrary();
  static TfmMain* main = [] {
    const QString dir = Folder().filePath("batch");
    QDir().mkpath(dir + "/Plugins/Batch");
    std::string lines = "No.\tembeddings\n";
    for (int k = 1; k <= kLines; ++k) {
      Append(lines, std::to_string(k), "\t",
             k % 97 == 0 ? std::string("not a tree") : std::to_string((k * 7919LL) % 1000), "\n");
    }
    WriteFile("batch/lines.tsv", lines);
    WriteFile("batch/Plugins/Batch/Batch.ini", "[Feed]\nPath=feed.sh\nInType=Single\n");
    // Started in the workbench's folder, where the lines wait.
    const std::string feed = WriteFile("batch/Plugins/Batch/feed.sh", "#!/bin/sh\ncat lines.tsv > \"$3\"\n");
    std::filesystem::permissions(feed, std::filesystem::perms::owner_all);
    // The workbench takes its working directory as its folder.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.toStdString());
    auto* window = new TfmMain;
    new BatchCommands(*window);
    std::filesystem::current_path(was);
    window->resize(1200, 900);
    window->show();
    return window;
  }();
  PluginRun& run = main->Run();
  double longest = 0, open = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    run.StartBatch(run.batchPlugins().at(0), std::nullopt, library, kLines);
    open += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    auto* results = main->findChild<TfmBatchResults*>("batchResults");
    if (!run.IsRunning() || !results) {
      state.SkipWithError("the batch did not start");
      break;
    }
    if (state.range(0) == 1) results->Model().sort(3, Qt::DescendingOrder);
    QEventLoop loop;
    QObject::connect(&run, &PluginRun::finished, &loop, &QEventLoop::quit);
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    frame.setInterval(1);
    qint64 last = clock.nsecsElapsed();
    double gap = 0;
    QObject::connect(&frame, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      gap = std::max(gap, static_cast<double>(now - last) / 1e6);
      last = now;
    });
    clock.restart();
    last = 0;
    frame.start();
    loop.exec();
    longest = std::max(longest, gap);
    state.PauseTiming();
    if (results->Model().Received() != kLines) state.SkipWithError("lines lost");
    main->findChild<QMdiArea*>()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["gap_ms"] = longest;
  state.counters["ratio"] = longest / 50.0;
  state.counters["open_ms"] = open / n;
}
BENCHMARK(BM_BatchResultsArrive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
