// The view's frame on random trees: one force step, one move and one full redraw
// of a maximised view's image, and each part alone. BM_StepSerial is the plain
// single-threaded loop the step must match bit for bit.
#include <benchmark/benchmark.h>

#include "force/ForceModel.h"
#include "support/GraphFixture.h"

#ifdef QUENLOR_BENCH_REDRAW
#include <QGuiApplication>

#include "BandedRepaint.h"
#include "ImageSurface.h"
#include "RasterCanvas.h"
#include "draw/Render.h"
#endif

namespace {

struct Scene {
  TreeTag g;
  ForceLayout layout;
  ViewTransform transform;
  explicit Scene(int n) : g(MakeRandomTree(n, static_cast<uint32_t>(n))) {
    SetUpForceLayout(layout, g);
    placeRandomly(layout, 1);
  }
};

void BM_Step(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const ForceParameters p;
  for (auto _ : state) {
    stepForces(scene.layout, p);
    movePositions(scene.layout);
  }
}

void BM_StepSerial(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const ForceParameters p;
  for (auto _ : state) {
    stepForcesSerial(scene.layout, p);
    movePositions(scene.layout);
  }
}

#ifdef QUENLOR_BENCH_REDRAW
// The view's drawing state over a 1920 x 1000 image, as the window binds it.
struct Picture {
  ImageSurface surface{1920, 1000};
  DrawStateTag draw;
  explicit Picture(Scene& scene) {
    draw.tree = &scene.g;
    draw.target = &surface;
    draw.visited.assign(static_cast<size_t>(scene.g.vertexCount), 0);
    draw.canvas = &surface.CanvasForDrawing();
    ClearDrawing(draw);
  }
  // bands > 1: as the view repaints a large graph, over that many threads.
  void Redraw(Scene& scene, int bands = 1) {
    for (int v = 1; v <= scene.g.vertexCount; ++v) {
      const ScreenPoint pixel = toScreen(scene.transform, scene.layout, v);
      SetVertexPixel(scene.g, v, pixel.x, pixel.y);
    }
    if (bands > 1) {
      banded.Repaint(draw, static_cast<RasterCanvas&>(*draw.canvas), bands);
    } else {
      RepaintGraph(draw);
    }
  }
  BandedRepaint banded;
};

void BM_Redraw(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  Picture picture(scene);
  for (auto _ : state) picture.Redraw(scene);
}

// The same after 300 frames, when the layout has spread out from its random start.
void BM_RedrawSettled(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (int frame = 0; frame < 300; ++frame) {
    stepForces(scene.layout, ForceParameters());
    movePositions(scene.layout);
  }
  Picture picture(scene);
  for (auto _ : state) picture.Redraw(scene);
}

// One step, one move and one redraw in the given bands a frame, against the floor of 100 frames
// a second.
void RunFrames(benchmark::State& state, int bands) {
  Scene scene(static_cast<int>(state.range(0)));
  Picture picture(scene);
  const ForceParameters p;
  for (auto _ : state) {
    stepForces(scene.layout, p);
    movePositions(scene.layout);
    picture.Redraw(scene, bands);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame(benchmark::State& state) { RunFrames(state, 1); }

// The repaint and the frame as the view runs them on a large graph: the repaint in bands (4 in
// the frame, as on four cores), on the shared workers. The CPU time is the whole process's.
void BM_RedrawBanded(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  Picture picture(scene);
  for (auto _ : state) picture.Redraw(scene, static_cast<int>(state.range(1)));
}

void BM_FrameBanded(benchmark::State& state) { RunFrames(state, 4); }
#endif

}  // namespace

BENCHMARK(BM_Step)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_StepSerial)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
#ifdef QUENLOR_BENCH_REDRAW
BENCHMARK(BM_Redraw)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSettled)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_RedrawBanded)
    ->Args({1000, 4})
    ->Args({3000, 4})
    ->Args({3000, 8})
    ->Args({10000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_FrameBanded)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
#endif

int main(int argc, char** argv) {
#ifdef QUENLOR_BENCH_REDRAW
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
