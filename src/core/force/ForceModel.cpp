/*
 * A step gives each vertex a new velocity from its repulsion by all the others, the springs along
 * its adjacency list and friction; movePositions then applies the velocities. A row reads shared
 * positions but writes only its own vertex's velocity, so rows can run in any order, on several
 * threads or four at a time, with equal results. That holds only while positions stand still, so
 * movePositions must wait until the step has ended. The view functions map the same positions to
 * pixels through an origin in whole model units and a zoom.
 */
#include "force/ForceModel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <random>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "force/WorkerPool.h"
#include "graph/Messages.h"

namespace {

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
int32_t TruncToInt32(double v) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Spring sum of vertex i (0-based) from its reference point (px, py), times gook.
// A spring beyond springMax or at most springMin stops the vertex.
void SpringSum(ForceLayout& layout, const ForceParameters& p, int i, double px, double py, double& sx,
               double& sy) {
  const TreeTag& g = *layout.graph;
  sx = 0;
  sy = 0;
  for (int e = g.offsets[i]; e < g.offsets[i + 1]; ++e) {
    // Adjacency lists hold 1-based vertex numbers, the arrays are 0-based.
    const int k = g.neighbours[e] - 1;
    const double kx = layout.posX[k];
    const double ky = layout.posY[k];
    const double dx = px - kx;
    const double dy = py - ky;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The whole distance is summed, not the stretch beyond springNormal. With the defaults a
    // spring of length 100 pulls with 1, one of 50 pushes with 0.5, one of 500 stops the vertex
    // and pulls, and one of 20 stops it and also pulls. A single stopping spring is enough,
    // whatever the others do.
    if (d > p.springMax) {
      layout.velX[i] = 0;
      layout.velY[i] = 0;
      sx += kx - px;
      sy += ky - py;
    } else if (d > p.springNormal) {
      sx += kx - px;
      sy += ky - py;
    } else if (d > p.springMin) {
      sx += px - kx;
      sy += py - ky;
    } else if (d <= p.springMin) {
      layout.velX[i] = 0;
      layout.velY[i] = 0;
      sx += kx - px;
      sy += ky - py;
    }
  }
  sx = sx * p.gook;
  sy = sy * p.gook;
}

// Coulomb sum of vertex i over all j != i in order, before the coefficient.
void CoulombSum(const ForceLayout& layout, int i, double px, double py, double& cx, double& cy) {
  const int n = static_cast<int>(layout.posX.size());
  const double* x = layout.posX.data();
  const double* y = layout.posY.data();
  cx = 0;
  cy = 0;
  for (int j = 0; j < n; ++j) {
    // The skip matters because (px, py) is truncated: a vertex at 5.7 has the reference point 5,
    // so it would otherwise exert a force on itself.
    if (j == i) continue;
    const double dx = px - x[j];
    const double dy = py - y[j];
    const double d = std::sqrt(dx * dx + dy * dy);
    // An offset divided by the cubed distance has length 1/d², the inverse-square law: at distance
    // 10 the term is 10/1000 = 0.01, or 60 after the default coefficient.
    double r = d * d * d;
    // The floor bounds the force at close range and gives coincident vertices 0/10 instead of 0/0.
    if (r < 10) r = 10;
    cx += dx / r;
    cy += dy / r;
  }
}

// The velocity of vertex i after the step: the total force against the friction of its state.
void ApplyForce(ForceLayout& layout, const ForceParameters& p, int i, double fx, double fy) {
  double& vx = layout.velX[i];
  double& vy = layout.velY[i];
  if (vx == 0 && vy == 0) {
    // Standing friction points against the force with length frictionStandby. A force of (0.3,
    // 0.4) has length 0.5, so 0.15 of friction takes (0.09, 0.12) and leaves a velocity of (0.21,
    // 0.28); a force shorter than 0.15 leaves the vertex standing.
    const double f = std::sqrt(fx * fx + fy * fy);
    double rx = 0;
    double ry = 0;
    if (f != 0) {
      rx = fx * p.frictionStandby / f;
      ry = fy * p.frictionStandby / f;
    }
    if (std::fabs(rx) < std::fabs(fx)) vx = fx - rx;
    if (std::fabs(ry) < std::fabs(fy)) vy = fy - ry;
    return;
  }
  const double v = std::sqrt(vx * vx + vy * vy);
  const double rx = vx / v * p.frictionMovement;
  const double ry = vy / v * p.frictionMovement;
  const double nx = vx + fx - rx;
  const double ny = vy + fy - ry;
  // A component that would change sign becomes 0 instead: vx = 1 with fx = -3 gives nx = -2.1, so
  // vx is 0 after this step. A component that was 0 makes the product 0 and can start in either
  // direction.
  vx = nx * vx < 0 ? 0 : nx;
  vy = ny * vy < 0 ? 0 : ny;
}

// The spring sum, the friction and the new velocity of vertex i, given its Coulomb sum.
void FinishRow(ForceLayout& layout, const ForceParameters& p, int i, double px, double py, double cx,
               double cy) {
  double sx, sy;
  // This must precede ApplyForce: it may zero the velocity, and ApplyForce then applies standing
  // friction.
  SpringSum(layout, p, i, px, py, sx, sy);
  cx = cx * p.kulon;
  cy = cy * p.kulon;
  ApplyForce(layout, p, i, sx + cx, sy + cy);
}

void StepRow(ForceLayout& layout, const ForceParameters& p, int i) {
  // Only the vertex's own position is truncated; the others enter the sums with their fractions.
  const double px = std::trunc(layout.posX[i]);
  const double py = std::trunc(layout.posY[i]);
  double cx, cy;
  CoulombSum(layout, i, px, py, cx, cy);
  FinishRow(layout, p, i, px, py, cx, cy);
}

#if defined(__x86_64__)
// Four rows at once, one per lane: each lane does the scalar loop's operations in
// the scalar loop's order (all of them correctly rounded), so its sums are the
// same bits.
__attribute__((target("avx"))) inline void AddCoulombTerm(const double* x, const double* y, int j, __m256d px,
                                                          __m256d py, __m256d& cx, __m256d& cy,
                                                          __m256d keep) {
  const __m256d ten = _mm256_set1_pd(10.0);
  const __m256d dx = _mm256_sub_pd(px, _mm256_broadcast_sd(x + j));
  const __m256d dy = _mm256_sub_pd(py, _mm256_broadcast_sd(y + j));
  const __m256d d = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
  // max(10, r) keeps its second operand when the two are unordered: r < 10 ? 10 : r, NaN kept.
  const __m256d r = _mm256_max_pd(ten, _mm256_mul_pd(_mm256_mul_pd(d, d), d));
  // Lanes whose mask is clear keep their old sum, which is how a row leaves itself out.
  cx = _mm256_blendv_pd(cx, _mm256_add_pd(cx, _mm256_div_pd(dx, r)), keep);
  cy = _mm256_blendv_pd(cy, _mm256_add_pd(cy, _mm256_div_pd(dy, r)), keep);
}

// Computes rows i0 to i0 + 3, which must all exist. The three loops together visit j from 0 to n -
// 1 in ascending order, as the scalar sum does; another order could round differently. The
// function may be called only where CpuHasAvx is true, since its instructions fault on other
// processors.
__attribute__((target("avx"))) void StepFourRows(ForceLayout& layout, const ForceParameters& p, int i0) {
  const int n = static_cast<int>(layout.posX.size());
  const double* x = layout.posX.data();
  const double* y = layout.posY.data();
  alignas(32) double px[4], py[4], cx[4], cy[4];
  for (int l = 0; l < 4; ++l) {
    px[l] = std::trunc(x[i0 + l]);
    py[l] = std::trunc(y[i0 + l]);
  }
  const __m256d vpx = _mm256_load_pd(px);
  const __m256d vpy = _mm256_load_pd(py);
  // Used purely as a mask: the blend looks at each lane's sign bit, which is set here.
  const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  const __m256d rows = _mm256_setr_pd(i0, i0 + 1, i0 + 2, i0 + 3);
  __m256d vcx = _mm256_setzero_pd();
  __m256d vcy = _mm256_setzero_pd();
  for (int j = 0; j < i0; ++j) AddCoulombTerm(x, y, j, vpx, vpy, vcx, vcy, all);
  // Among its own four, each lane leaves out its own row.
  for (int j = i0; j < i0 + 4; ++j) {
    // With i0 = 8 and j = 9 the mask is clear in lane 1 alone.
    const __m256d keep = _mm256_cmp_pd(rows, _mm256_set1_pd(j), _CMP_NEQ_OQ);
    AddCoulombTerm(x, y, j, vpx, vpy, vcx, vcy, keep);
  }
  for (int j = i0 + 4; j < n; ++j) AddCoulombTerm(x, y, j, vpx, vpy, vcx, vcy, all);
  _mm256_store_pd(cx, vcx);
  _mm256_store_pd(cy, vcy);
  // Adjacency lists differ in length, so springs and friction are finished row by row.
  for (int l = 0; l < 4; ++l) FinishRow(layout, p, i0 + l, px[l], py[l], cx[l], cy[l]);
}

bool CpuHasAvx() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}
#endif

void StepRows(ForceLayout& layout, const ForceParameters& p, int first, int last) {
  int i = first;
#if defined(__x86_64__)
  if (CpuHasAvx()) {
    // Ten rows make two groups of four, and the loop below takes the other two.
    for (; i + 4 <= last; i += 4) StepFourRows(layout, p, i);
  }
#endif
  for (; i < last; ++i) StepRow(layout, p, i);
}

// Below this size waking the workers costs more than the rows.
constexpr int kParallelFrom = 256;
// A multiple of four, so that chunks keep whole four-row groups.
constexpr int kRowsPerChunk = 16;

// Relaxed order is enough because the flag publishes no other data; a null pointer means the step
// cannot be stopped.
bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

struct StepJob {
  ForceLayout* layout;
  const ForceParameters* p;
  const std::atomic<bool>* stop;
};

void RunStepJob(void* context, int first, int last) {
  const StepJob& job = *static_cast<StepJob*>(context);
  // The flag is read once per chunk: a running chunk finishes, and later ones return without work
  // but still count as done, so TryRun can return.
  if (!Stopped(job.stop)) StepRows(*job.layout, *job.p, first, last);
}

}  // namespace

ForceParameters& ProgramForceParameters() {
  static ForceParameters parameters;
  return parameters;
}

void SetUpForceLayout(ForceLayout& layout, const TreeTag& g) {
  // The layout keeps this pointer, so the graph must outlive it.
  layout.graph = &g;
  const size_t n = static_cast<size_t>(std::max(g.vertexCount, 0));
  try {
    layout.posX.assign(n, 0.0);
    layout.posY.assign(n, 0.0);
    layout.velX.assign(n, 0.0);
    layout.velY.assign(n, 0.0);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void placeRandomly(ForceLayout& layout, uint32_t seed) {
  // The standard fixes this generator's output, whereas the library's distributions may differ
  // between implementations; the plain remainder makes a seed give the same placement everywhere.
  std::mt19937 random(seed);
  for (size_t v = 0; v < layout.posX.size(); ++v) {
    layout.posX[v] = static_cast<double>(random() % 1000);
    layout.posY[v] = static_cast<double>(random() % 1000);
  }
}

void stepForces(ForceLayout& layout, const ForceParameters& p, const std::atomic<bool>* stop) {
  const int n = static_cast<int>(layout.posX.size());
  StepJob job{&layout, &p, stop};
  // 300 vertices make 19 chunks, the last with 12 rows.
  if (n >= kParallelFrom && WorkerPool::Shared().TryRun(RunStepJob, &job, n, kRowsPerChunk)) return;
  // Small, or another thread's step has the workers: the rows one chunk after another here.
  for (int first = 0; first < n; first += kRowsPerChunk)
    RunStepJob(&job, first, std::min(first + kRowsPerChunk, n));
}

void stepForcesSerial(ForceLayout& layout, const ForceParameters& p) {
  const int n = static_cast<int>(layout.posX.size());
  for (int i = 0; i < n; ++i) StepRow(layout, p, i);
}

void movePositions(ForceLayout& layout) {
  for (size_t v = 0; v < layout.posX.size(); ++v) {
    layout.posX[v] += layout.velX[v];
    layout.posY[v] += layout.velY[v];
  }
}

ScreenPoint toScreen(const ViewTransform& t, const ForceLayout& layout, int v) {
  // For example, position 130.5 with origin 100 and zoom 2 lands on pixel 61.
  return {TruncToInt32((layout.posX[v - 1] - t.originX) * t.zoom),
          TruncToInt32((layout.posY[v - 1] - t.originY) * t.zoom)};
}

void panView(ViewTransform& t, PanDirection direction) {
  // Ten pixels in model units: 5 at zoom 2.
  const double step = 10 / t.zoom;
  switch (direction) {
    case PanDirection::Left:
      t.originX = TruncToInt32(t.originX - step);
      break;
    case PanDirection::Right:
      t.originX = TruncToInt32(t.originX + step);
      break;
    case PanDirection::Up:
      t.originY = TruncToInt32(t.originY - step);
      break;
    case PanDirection::Down:
      t.originY = TruncToInt32(t.originY + step);
      break;
  }
}

void zoomView(ViewTransform& t, double factor, int imageWidth, int imageHeight) {
  const double newZoom = t.zoom * factor;
  const int halfW = imageWidth / 2;
  const int halfH = imageHeight / 2;
  // The model point at the centre, origin + half / zoom, has to stay put. Going from zoom 1 to 2
  // on a width of 400 moves the origin from 0 to 100, and the centre remains at 200. Both origins
  // need the old zoom, so it is replaced last.
  t.originX = TruncToInt32(t.originX + (1 / t.zoom - 1 / newZoom) * halfW);
  t.originY = TruncToInt32(t.originY + (1 / t.zoom - 1 / newZoom) * halfH);
  t.zoom = newZoom;
}

void centreView(ViewTransform& t, const ForceLayout& layout, int imageWidth, int imageHeight) {
  const int n = static_cast<int>(layout.posX.size());
  // Also keeps the divisions below from dividing by zero.
  if (n == 0) return;
  int32_t sx = 0;
  int32_t sy = 0;
  for (int v = 0; v < n; ++v) {
    // The running sum is cut to a whole number after every vertex, and saturates: two vertices at
    // 1.6 give 1, then 2, and a mean of 1.
    sx = TruncToInt32(sx + layout.posX[v]);
    sy = TruncToInt32(sy + layout.posY[v]);
  }
  sx = sx / n;
  sy = sy / n;
  // Half the image in model units: a mean of 500 on a width of 800 at zoom 2 puts the origin at
  // 300.
  t.originX = TruncToInt32(sx - imageWidth / (2 * t.zoom));
  t.originY = TruncToInt32(sy - imageHeight / (2 * t.zoom));
}
