#pragma once
// A scatter plot of one integer against another over many rows: the distinct points with how
// many rows share each, their convex hull, and the drawing on a Canvas (the same for the window,
// PNG and SVG). A million rows collapse to their distinct points, so a redraw costs what the
// points cost. No Qt.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "draw/Canvas.h"

struct ScatterPoint {
  int64_t x = 0, y = 0;
  int64_t first = 0;  // its rows are Scatter::rows[first .. first+count-1], in the given order
  int64_t count = 0;
};

struct Scatter {
  std::vector<ScatterPoint> points;  // ascending by (x, y)
  std::vector<int32_t> rows;
  std::vector<int32_t> hull;  // indices of points on the convex hull, counter-clockwise
};

// Row rows[i] sits at (x[i], y[i]).
Scatter MakeScatter(std::span<const int64_t> x, std::span<const int64_t> y, std::span<const int32_t> rows);

// Where the plot stands in a picture of width x height pixels: the value ranges and the
// pixel box of the plotting area.
struct PlotFrame {
  int32_t width = 0, height = 0;
  PixelRect area;
  int64_t x0 = 0, x1 = 1, y0 = 0, y1 = 1;  // value ranges, x0 < x1 and y0 < y1
  PixelPoint Pixel(int64_t x, int64_t y) const;
};
PlotFrame FrameFor(const Scatter& scatter, int32_t width, int32_t height);

// Axes with ticks and names, the hull, every point as a square growing with the logarithm of its
// count; the point selected (index into points, or -1) in red.
void DrawScatter(Canvas& canvas, const Scatter& scatter, const PlotFrame& frame, const std::string& xName,
                 const std::string& yName, int64_t selected);

// The point nearest to pixel (px, py) within a few pixels, or -1.
int64_t PointAt(const Scatter& scatter, const PlotFrame& frame, int32_t px, int32_t py);
