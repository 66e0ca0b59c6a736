// The table window's work on a million rows: sorting and filtering the column arrays, building
// the scatter and redrawing it; beside it Qt Charts and QCustomPlot drawing the same million
// points (each point once, as they take them) into an image of the same size.
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QChart>
#include <QChartView>
#include <QPainter>
#include <QScatterSeries>
#include <random>

#include "RasterCanvas.h"
#include "invariants/InvariantTable.h"
#include "plot/Scatter.h"

namespace {

// Times sorting, filtering, building and drawing over one shared data set that Data() makes on
// first use. The drawing benchmarks prepare their scatter, chart or plot ahead of the timing loop,
// so the loop holds only the redraw. A second scatter benchmark replaces the shared columns with a
// grid in which no two rows coincide. The two library benchmarks run a fixed three iterations.
constexpr int32_t kRows = 1'000'000;
constexpr int kWidth = 800, kHeight = 600;

// Diameters and Wiener indices shaped like those of the trees of 20 vertices.
struct Rows {
  std::vector<int64_t> x, y;
  std::vector<int32_t> rows;
  InvariantTable table;
  Rows() {
    // The fixed seed and the fixed order of draws (diameter, index, leaves) give the same rows on
    // every run, so timings stay comparable.
    std::mt19937 random(3);
    table.Reset(kRows, {Column::Diameter, Column::WienerIndex, Column::Leaves});
    for (int32_t r = 0; r < kRows; ++r) {
      const int64_t d = 2 + static_cast<int64_t>(random() % 18);
      // The spread grows with the diameter: d = 2 gives 480 to 519, d = 19 gives 1160 to 1539.
      // That is 20 * d values for each d, so the million rows share at most 3780 distinct points.
      const int64_t w = 400 + 40 * d + static_cast<int64_t>(random() % (20 * d));
      x.push_back(d);
      y.push_back(w);
      rows.push_back(r);
      table.Store(r, std::vector<Value>{Value::Int(d), Value::Int(w),
                                        Value::Int(2 + static_cast<int64_t>(random() % 17))});
    }
  }
};

Rows& Data() {
  static Rows rows;
  return rows;
}

void SortMillionRows(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh copy gives each pass the same unsorted start; sorting the shared rows would hand
    // later passes sorted input. The copy is part of the measured time.
    std::vector<int32_t> rows = Data().rows;
    Data().table.Sort(rows, 1, true);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(SortMillionRows)->Unit(benchmark::kMillisecond);

void FilterMillionRows(benchmark::State& state) {
  Filter filter;
  std::string error;
  // Compiled once, outside the loop, so only the selection is timed. Diameters run from 2 to 19
  // and leaves from 2 to 18, so about 5/18 * 1/17 of the rows match, some 16,000.
  CompileFilter("diameter <= 6 and leaves == 9", filter, error);
  std::vector<int32_t> out;
  for (auto _ : state) {
    Data().table.Select(filter, Data().rows, out, error);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(FilterMillionRows)->Unit(benchmark::kMillisecond);

void BuildScatterOfMillionRows(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeScatter(Data().x, Data().y, Data().rows));
}
BENCHMARK(BuildScatterOfMillionRows)->Unit(benchmark::kMillisecond);

void RedrawOurScatter(benchmark::State& state) {
  const Scatter scatter = MakeScatter(Data().x, Data().y, Data().rows);
  const PlotFrame frame = FrameFor(scatter, kWidth, kHeight);
  for (auto _ : state) {
    RasterCanvas canvas({0, 0, kWidth, kHeight});
    DrawScatter(canvas, scatter, frame, "diameter", "wiener_index", 3);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.counters["points"] = static_cast<double>(scatter.points.size());
}
BENCHMARK(RedrawOurScatter)->Unit(benchmark::kMillisecond);

// The worst case for our plot: a million rows at a million distinct points.
void RedrawOurScatterOfDistinctPoints(benchmark::State& state) {
  std::vector<int64_t> x(kRows), y(kRows);
  for (int32_t r = 0; r < kRows; ++r) {
    // Row 1234 lands on (234, 1) and the last row on (999, 999), so the grid has 1000 by 1000
    // points and no repeats.
    x[r] = r % 1000;
    y[r] = r / 1000;
  }
  const Scatter scatter = MakeScatter(x, y, Data().rows);
  const PlotFrame frame = FrameFor(scatter, kWidth, kHeight);
  for (auto _ : state) {
    RasterCanvas canvas({0, 0, kWidth, kHeight});
    DrawScatter(canvas, scatter, frame, "x", "y", -1);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.counters["points"] = static_cast<double>(scatter.points.size());
}
BENCHMARK(RedrawOurScatterOfDistinctPoints)->Unit(benchmark::kMillisecond);

void RedrawQtCharts(benchmark::State& state) {
  QList<QPointF> points;
  for (int32_t r = 0; r < kRows; ++r) points.append(QPointF(Data().x[r], Data().y[r]));
  auto* series = new QScatterSeries;
  series->setMarkerSize(4);
  series->replace(points);
  QChart chart;
  // The chart takes ownership of the series, which is why it is never deleted here.
  chart.addSeries(series);
  // Must follow addSeries, because the axes are made from the series the chart already holds.
  chart.createDefaultAxes();
  QChartView view(&chart);
  view.resize(kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    view.render(&painter);
  }
}
BENCHMARK(RedrawQtCharts)->Unit(benchmark::kMillisecond)->Iterations(3);

void RedrawQCustomPlot(benchmark::State& state) {
  QVector<double> x(kRows), y(kRows);
  for (int32_t r = 0; r < kRows; ++r) {
    x[r] = static_cast<double>(Data().x[r]);
    y[r] = static_cast<double>(Data().y[r]);
  }
  QCustomPlot plot;
  plot.resize(kWidth, kHeight);
  plot.addGraph();
  plot.graph(0)->setData(x, y);
  plot.graph(0)->setLineStyle(QCPGraph::lsNone);
  plot.graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
  // Fits the axes to the data present at the call, so it has to come after setData.
  plot.rescaleAxes();
  for (auto _ : state) benchmark::DoNotOptimize(plot.toPixmap(kWidth, kHeight));
}
BENCHMARK(RedrawQCustomPlot)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
