#include "plot/Scatter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

struct Cell {
  int64_t x, y;
  int32_t row;
  // Index into the input spans, needed after sorting to find the row's weight.
  int32_t position;
};

// Twice the signed area of the triangle o, a, b (positive when counter-clockwise); long double
// holds the products of values up to 2^63 well enough to tell the side.
long double Cross(const ScatterPoint& o, const ScatterPoint& a, const ScatterPoint& b) {
  return static_cast<long double>(a.x - o.x) * static_cast<long double>(b.y - o.y) -
         static_cast<long double>(a.y - o.y) * static_cast<long double>(b.x - o.x);
}

// A tick step of 1, 2 or 5 times a power of ten giving about count ticks over span.
int64_t TickStep(int64_t span, int count) {
  const double raw = static_cast<double>(span) / count;
  // For span 100 and count 8, raw is 12.5: step grows to 10, 10 is too small, and 20 is returned,
  // giving ticks 0, 20, up to 100.
  int64_t step = 1;
  while (static_cast<double>(step) * 5 < raw && step < INT64_MAX / 10) step *= 10;
  for (int64_t f : {1, 2, 5, 10})
    if (static_cast<double>(step * f) >= raw) return step * f;
  return step * 10;
}

constexpr Color kAxis{0, 0, 0};
constexpr Color kGrid{225, 225, 225};
constexpr Color kHull{150, 150, 150};
constexpr Color kPoint{30, 70, 170};
constexpr Color kSelected{220, 30, 30};
constexpr Color kWhite{255, 255, 255};

// A single graph is a 7-pixel square, easy to see and to click; each tenfold count adds about
// a pixel and a half a side, up to 19 pixels.
int32_t HalfSide(int64_t count) {
  return 3 + std::min<int32_t>(6, static_cast<int32_t>(std::log10(static_cast<double>(count)) * 1.5));
}

// Between the axes and the outermost points: no point sits on an axis or is cut by the frame.
constexpr int32_t kInset = 12;
constexpr int32_t kTick = 5;

}  // namespace

Scatter MakeScatter(std::span<const int64_t> x, std::span<const int64_t> y, std::span<const int32_t> rows,
                    std::span<const int64_t> weights) {
  std::vector<Cell> cells(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) cells[i] = {x[i], y[i], rows[i], static_cast<int32_t>(i)};
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    // Equal pairs must end up adjacent for the grouping below; the position breaks ties because
    // std::sort is not stable, so rows of one point keep their input order.
    return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.position < b.position);
  });
  Scatter s;
  s.rows.reserve(cells.size());
  for (const Cell& c : cells) {
    // A new point records where its rows begin in s.rows, so this must run before the row is
    // pushed. Rows at (1,2), (1,2), (3,0) give starts 0 and 2.
    if (s.points.empty() || s.points.back().x != c.x || s.points.back().y != c.y)
      s.points.push_back({c.x, c.y, static_cast<int64_t>(s.rows.size()), 0, 0});
    ++s.points.back().rowCount;
    s.points.back().count += weights.empty() ? 1 : weights[static_cast<size_t>(c.position)];
    s.rows.push_back(c.row);
  }
  // Andrew's monotone chain over the points, already sorted by (x, y).
  const int32_t n = static_cast<int32_t>(s.points.size());
  // With no points k would stay 0 and k - 1 below would wrap around; one or two points are their
  // own hull.
  if (n <= 2) {
    for (int32_t i = 0; i < n; ++i) s.hull.push_back(i);
    return s;
  }
  std::vector<int32_t> hull(2 * static_cast<size_t>(n));
  size_t k = 0;
  // Lower chain, left to right. A turn that is not strictly counter-clockwise drops the middle
  // point, so points along an edge are left out.
  for (int32_t i = 0; i < n; ++i) {
    while (k >= 2 && Cross(s.points[hull[k - 2]], s.points[hull[k - 1]], s.points[i]) <= 0) --k;
    hull[k++] = i;
  }
  // Upper chain, right to left, from n - 2 because n - 1 already ends the lower chain. The bound
  // lower keeps the popping from eating into that chain.
  for (int32_t i = n - 2, lower = static_cast<int32_t>(k) + 1; i >= 0; --i) {
    while (static_cast<int32_t>(k) >= lower &&
           Cross(s.points[hull[k - 2]], s.points[hull[k - 1]], s.points[i]) <= 0)
      --k;
    hull[k++] = i;
  }
  // The upper chain ends on point 0 again, so the repeat is dropped. Points all on one line leave
  // just the two ends.
  hull.resize(k - 1);
  s.hull = std::move(hull);
  return s;
}

PixelPoint PlotFrame::Pixel(int64_t x, int64_t y) const {
  const double fx = (static_cast<double>(x) - static_cast<double>(x0)) / (static_cast<double>(x1) - x0);
  const double fy = (static_cast<double>(y) - static_cast<double>(y0)) / (static_cast<double>(y1) - y0);
  const int32_t left = area.left + kInset, right = std::max(left, area.right - 1 - kInset);
  const int32_t top = area.top + kInset, bottom = std::max(top, area.bottom - 1 - kInset);
  return {left + static_cast<int32_t>(std::lround(fx * (right - left))),
          bottom - static_cast<int32_t>(std::lround(fy * (bottom - top)))};
}

PlotFrame FrameFor(const Scatter& scatter, int32_t width, int32_t height) {
  PlotFrame f;
  f.width = width;
  f.height = height;
  // Room for the y values and name on the left, the name above, the ticks, values and x name below.
  f.area = {72, 24, std::max(73, width - 16), std::max(25, height - 48)};
  if (!scatter.points.empty()) {
    f.x0 = scatter.points.front().x;
    f.x1 = scatter.points.back().x;
    f.y0 = f.y1 = scatter.points.front().y;
    for (const ScatterPoint& p : scatter.points) {
      f.y0 = std::min(f.y0, p.y);
      f.y1 = std::max(f.y1, p.y);
    }
  }
  // A margin of one unit around single values, so that a lone point sits inside the frame.
  if (f.x0 == f.x1) --f.x0, ++f.x1;
  if (f.y0 == f.y1) --f.y0, ++f.y1;
  return f;
}

void DrawScatter(Canvas& canvas, const Scatter& scatter, const PlotFrame& f, const std::string& xName,
                 const std::string& yName, int64_t selected) {
  canvas.SetBrushColor(kWhite);
  canvas.FillRect({0, 0, f.width, f.height});
  const PixelRect& a = f.area;
  // Grid lines and tick labels.
  const int64_t xStep = TickStep(f.x1 - f.x0, 8), yStep = TickStep(f.y1 - f.y0, 8);
  for (int64_t t = (f.x0 / xStep) * xStep; t <= f.x1; t += xStep) {
    if (t < f.x0) continue;
    const int32_t px = f.Pixel(t, f.y0).x;
    canvas.SetPenColor(kGrid);
    canvas.MoveTo(px, a.top);
    canvas.LineTo(px, a.bottom);
    canvas.SetPenColor(kAxis);
    canvas.MoveTo(px, a.bottom);
    canvas.LineTo(px, a.bottom + kTick);
    canvas.TextOut(px - 3 * static_cast<int32_t>(std::to_string(t).size()), a.bottom + kTick + 2,
                   std::to_string(t));
    if (t > INT64_MAX - xStep) break;
  }
  for (int64_t t = (f.y0 / yStep) * yStep; t <= f.y1; t += yStep) {
    if (t < f.y0) continue;
    const int32_t py = f.Pixel(f.x0, t).y;
    canvas.SetPenColor(kGrid);
    canvas.MoveTo(a.left, py);
    canvas.LineTo(a.right, py);
    canvas.SetPenColor(kAxis);
    canvas.MoveTo(a.left - kTick, py);
    canvas.LineTo(a.left, py);
    const std::string label = std::to_string(t);
    canvas.TextOut(std::max(2, a.left - kTick - 3 - 7 * static_cast<int32_t>(label.size())), py - 7, label);
    if (t > INT64_MAX - yStep) break;
  }
  canvas.SetPenColor(kAxis);
  canvas.MoveTo(a.left, a.top);
  canvas.LineTo(a.left, a.bottom);
  canvas.LineTo(a.right, a.bottom);
  canvas.TextOut((a.left + a.right) / 2 - 3 * static_cast<int32_t>(xName.size()), a.bottom + kTick + 22,
                 xName);
  canvas.TextOut(4, 4, yName);
  // The hull, closed.
  canvas.SetPenColor(kHull);
  if (scatter.hull.size() >= 2) {
    const PixelPoint start = f.Pixel(scatter.points[scatter.hull[0]].x, scatter.points[scatter.hull[0]].y);
    canvas.MoveTo(start.x, start.y);
    for (size_t i = 1; i <= scatter.hull.size(); ++i) {
      const ScatterPoint& p = scatter.points[scatter.hull[i % scatter.hull.size()]];
      const PixelPoint q = f.Pixel(p.x, p.y);
      canvas.LineTo(q.x, q.y);
    }
  }
  // A square already drawn at the same pixel at least as large hides the next one there, so a
  // million distinct points cost what the pixels cost.
  std::vector<uint8_t> drawn(static_cast<size_t>(std::max(f.width, 0)) *
                             static_cast<size_t>(std::max(f.height, 0)));
  for (size_t i = 0; i <= scatter.points.size(); ++i) {
    // The selected point last, so that it stays on top.
    const bool last = i == scatter.points.size();
    if (last && selected < 0) break;
    const size_t index = last ? static_cast<size_t>(selected) : i;
    if (!last && static_cast<int64_t>(i) == selected) continue;
    const ScatterPoint& p = scatter.points[index];
    const PixelPoint q = f.Pixel(p.x, p.y);
    const int32_t h = HalfSide(p.count);
    if (!last && q.x >= 0 && q.y >= 0 && q.x < f.width && q.y < f.height) {
      uint8_t& there =
          drawn[static_cast<size_t>(q.y) * static_cast<size_t>(f.width) + static_cast<size_t>(q.x)];
      if (there >= h + 1) continue;
      there = static_cast<uint8_t>(h + 1);
    }
    canvas.SetBrushColor(last ? kSelected : kPoint);
    canvas.FillRect({q.x - h, q.y - h, q.x + h + 1, q.y + h + 1});
  }
  canvas.SetBrushColor(kWhite);
}

int64_t PointAt(const Scatter& scatter, const PlotFrame& frame, int32_t px, int32_t py) {
  int64_t best = -1;
  int64_t bestDistance = 0;
  for (size_t i = 0; i < scatter.points.size(); ++i) {
    const ScatterPoint& p = scatter.points[i];
    const PixelPoint q = frame.Pixel(p.x, p.y);
    const int64_t dx = q.x - px, dy = q.y - py;
    const int64_t d = dx * dx + dy * dy;
    // Three pixels of slack make small squares easier to hit. The test is a circle, compared in
    // squares to avoid a root; on equal distances the lower index wins.
    const int64_t reach = HalfSide(p.count) + 3;
    if (d <= reach * reach && (best < 0 || d < bestDistance)) {
      best = static_cast<int64_t>(i);
      bestDistance = d;
    }
  }
  return best;
}
