// The view's frame, part by part, on random trees: the force step (parallel and
// the plain serial loop it must match), the move and the screen mapping.
#include <benchmark/benchmark.h>

#include "GraphFixture.h"
#include "view/ForceModel.h"

namespace {

struct Scene {
  TreeTag g;
  ForceLayout layout;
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

void BM_ToScreen(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const ViewTransform t;
  for (auto _ : state) {
    for (int v = 1; v <= scene.g.vertexCount; ++v) {
      const ScreenPoint s = toScreen(t, scene.layout, v);
      scene.g.vertices[v - 1].x = s.x;
      scene.g.vertices[v - 1].y = s.y;
    }
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_Step)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepSerial)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToScreen)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
