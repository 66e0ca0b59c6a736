// The plug-in side's costs, offscreen.
//   bench-plugins --benchmark_filter=TreeBox   choosing a library of 1,000,000 graphs in the chooser,
//                                              against filling the box item by item; opening its
//                                              tree box's list, against a list of ten
//   bench-plugins --benchmark_filter=Ini       reading a 1 MiB INI file of 20,000 sections
//   bench-plugins --benchmark_filter=RunTrip   start of a plug-in until its completion is delivered

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <string>

#include "ProcessRunner.h"
#include "formats/IniFile.h"
#include "widgets/MdiChild.h"
#include "windows/ChooseGraph.h"

namespace {

const LibraryIndex& MillionGraphIndex() {
  static const LibraryIndex index = [] {
    LibraryIndex built;
    built.count = 1'000'000;
    for (int k = 1; k <= built.count; ++k) built.entries.Append("T" + std::to_string(k), k, 20);
    return built;
  }();
  return index;
}

void TreeBoxOverIndex(benchmark::State& state) {
  MdiChild window;
  window.setWindowTitle("/data/million.drg");
  TfmChoose chooser("/q/", ChooseMode::Single, ReportOptions::Offered, nullptr);
  chooser.AddLibrary(1, &window, &MillionGraphIndex());
  for (auto _ : state) {
    chooser.cbLib1Change(0);
    benchmark::DoNotOptimize(chooser.findChild<QComboBox*>("cbTree1")->count());
  }
}
BENCHMARK(TreeBoxOverIndex)->Unit(benchmark::kMillisecond);

// Time to open the tree box's list and close it again over an index of `count` graphs.
double TreeBoxOpening(const LibraryIndex& index, int times) {
  MdiChild window;
  window.setWindowTitle("/data/library.drg");
  TfmChoose chooser("/q/", ChooseMode::Single, ReportOptions::Offered, nullptr);
  chooser.show();
  chooser.AddLibrary(1, &window, &index);
  chooser.cbLib1Change(0);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < times; ++i) {
    chooser.findChild<QComboBox*>("cbTree1")->showPopup();
    chooser.findChild<QComboBox*>("cbTree1")->hidePopup();
  }
  return static_cast<double>(clock.nsecsElapsed()) / 1e6 / times;
}

// Opening the list of a million names, as a ratio to opening one of ten.
void TreeBoxOpens(benchmark::State& state) {
  LibraryIndex ten;
  ten.count = 10;
  for (int k = 1; k <= ten.count; ++k) ten.entries.Append("T" + std::to_string(k), k, 20);
  for (auto _ : state) {
    const double floor = TreeBoxOpening(ten, 5);
    const double million = TreeBoxOpening(MillionGraphIndex(), 1);
    state.counters["ms"] = million;
    state.counters["vs_ten"] = million / floor;
  }
}
BENCHMARK(TreeBoxOpens)->Unit(benchmark::kMillisecond)->Iterations(1);

void TreeBoxItemByItem(benchmark::State& state) {
  for (auto _ : state) {
    QComboBox box;
    QStringList names;
    for (const LibraryEntry& e : MillionGraphIndex().entries) names << QString::fromStdString(e.name);
    box.addItems(names);
    benchmark::DoNotOptimize(box.count());
  }
}
BENCHMARK(TreeBoxItemByItem)->Unit(benchmark::kMillisecond)->Iterations(1);

void IniOfTwentyThousandSections(benchmark::State& state) {
  std::string text;
  for (int i = 0; text.size() < kMaxIniBytes - 64; ++i) {
    const std::string n = std::to_string(i);
    text.append("[Plug-in ")
        .append(n)
        .append("]\r\nPath = prog")
        .append(n)
        .append(" --x\r\nInType=Single\r\n");
  }
  for (auto _ : state) benchmark::DoNotOptimize(ParseIni(text).size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(IniOfTwentyThousandSections)->Unit(benchmark::kMillisecond);

void RunTrip(benchmark::State& state) {
  ProcessRunner runner;
  QSignalSpy finished(&runner, &ProcessRunner::Finished);
  for (auto _ : state) {
    if (!runner.Start("/bin/true", {}, "/").empty()) state.SkipWithError("cannot start /bin/true");
    finished.wait(10000);
  }
}
BENCHMARK(RunTrip)->Unit(benchmark::kMillisecond);

}  // namespace
