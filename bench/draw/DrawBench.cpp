// bench-draw: LayoutLayered per vertex on random, path, caterpillar and complete
// binary trees of 1,000 to 1,000,000 vertices; the direct quadratic layout at 10,000 for
// the ratio; a full DrawTree of 1,000 vertices; one 1920 x 1080 screen of a
// tree of 100,000 vertices.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <random>

#include "ImageSurface.h"
#include "draw/Layout.h"
#include "draw/Render.h"
#include "support/DirectLayout.h"
#include "support/TreeFixtures.h"

namespace {

// The values travel as the first benchmark argument and are cast back to Kind, so their order
// decides what a number in the results means: kind 0 is random, kind 3 complete binary.
enum Kind { kRandom, kPath, kCaterpillar, kBinary };

// The generator starts from the same seed on every call, so equal arguments give equal trees and
// the two layout algorithms are timed on the same input.
TreeTag Make(Kind kind, int n) {
  std::mt19937 rng(42);
  switch (kind) {
    case kPath:
      return MakeRootedTree(PathChildren(n));
    case kCaterpillar:
      return MakeRootedTree(CaterpillarChildren(n));
    case kBinary:
      return MakeRootedTree(CompleteBinaryChildren(n));
    case kRandom:
      break;
  }
  return MakeRootedTree(RandomChildren(n, rng));
}

// Call after the timing loop, when the iteration count is final. The counter's rate is n * 1e-9 *
// iterations / seconds, and inverting it leaves nanoseconds per vertex: 1,000 vertices at 2 ms an
// iteration give 0.0005, inverted 2,000.
void PerVertex(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_vertex"] =
      benchmark::Counter(static_cast<double>(n) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LayoutLayered(benchmark::State& state) {
  const int n = static_cast<int>(state.range(1));
  TreeTag t = Make(static_cast<Kind>(state.range(0)), n);
  for (auto _ : state) benchmark::DoNotOptimize(LayoutLayered(t));
  PerVertex(state, n);
}

void BM_DirectLayoutLayered(benchmark::State& state) {
  const int n = static_cast<int>(state.range(1));
  TreeTag t = Make(static_cast<Kind>(state.range(0)), n);
  for (auto _ : state) benchmark::DoNotOptimize(DirectLayoutLayered(t));
  PerVertex(state, n);
}

// Registers every kind with every size. The order {kind, n} must match range(0) and range(1) in
// the layout benchmarks.
void Shapes(benchmark::internal::Benchmark* b, std::initializer_list<int64_t> sizes) {
  b->ArgNames({"kind", "n"});
  for (int kind : {kRandom, kPath, kCaterpillar, kBinary}) {
    for (int64_t n : sizes) b->Args({kind, n});
  }
  b->Unit(benchmark::kMillisecond);
}

// A window's surface: the canvas covers one screen at the scroll position.
class ScreenSurface : public SizedSurface {
 public:
  ScreenSurface() : SizedSurface(2500, 2500) {}
  Canvas& CanvasForDrawing() override {
    // Each call replaces the canvas and destroys the one before, so a reference from an earlier
    // call must not be kept.
    canvas_ = std::make_unique<RasterCanvas>(
        PixelRect{-kPaintMargin, -kPaintMargin, 1920 + kPaintMargin, 1080 + kPaintMargin});
    return *canvas_;
  }

 private:
  std::unique_ptr<RasterCanvas> canvas_;
};

void BM_DrawTreeWhole1000(benchmark::State& state) {
  TreeTag t = Make(kRandom, 1000);
  DrawStateTag draw;
  ImageSurface surface(2500, 2500);
  for (auto _ : state) DrawTree(draw, t, surface);
  state.counters["width"] = surface.Width();
  state.counters["height"] = surface.Height();
}

// DrawTree as a window runs it: layout and the first screen.
void BM_DrawTreeScreen100000(benchmark::State& state) {
  TreeTag t = Make(static_cast<Kind>(state.range(0)), 100000);
  DrawStateTag draw;
  ScreenSurface surface;
  for (auto _ : state) DrawTree(draw, t, surface);
}

// A repaint after scrolling: one screen from the middle of the picture.
void BM_PaintScreen100000(benchmark::State& state) {
  TreeTag t = Make(static_cast<Kind>(state.range(0)), 100000);
  DrawStateTag draw;
  ScreenSurface surface;
  // Drawn once outside the timed loop, because the loop paints from the state this leaves in draw.
  DrawTree(draw, t, surface);
  // Centres the screen, held at 0 for a small picture: width 5,000 gives left 2,500 - 960 = 1,540,
  // while width 1,000 would give -460 and becomes 0.
  const int32_t left = std::max(0, surface.Width() / 2 - 960), top = std::max(0, surface.Height() / 2 - 540);
  for (auto _ : state) benchmark::DoNotOptimize(PaintShownArea(draw, {left, top, left + 1920, top + 1080}));
}

BENCHMARK(BM_LayoutLayered)->Apply([](auto* b) { Shapes(b, {1000, 100000, 1000000}); });
// Same size as the direct layout below, so that the two times can be divided.
BENCHMARK(BM_LayoutLayered)->Apply([](auto* b) { Shapes(b, {10000}); });
BENCHMARK(BM_DirectLayoutLayered)->Apply([](auto* b) { Shapes(b, {10000}); });
BENCHMARK(BM_DrawTreeWhole1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTreeScreen100000)
    ->ArgName("kind")
    ->Arg(kRandom)
    ->Arg(kBinary)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScreen100000)->ArgName("kind")->Arg(kRandom)->Arg(kBinary)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the application is constructed, since Qt picks its platform plugin there;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
