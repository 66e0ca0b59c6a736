// The table's column arrays: cells as stored, sorting with big and empty cells, selection; and
// the scatter built over them: exact counts and a hull that holds every point.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "invariants/InvariantTable.h"
#include "plot/Scatter.h"

namespace {

TEST(InvariantTable, KeepsCellsSortsAndSelects) {
  InvariantTable table;
  table.Reset(5, {Column::Diameter, Column::Automorphisms, Column::IsTree, Column::CanonicalForm});
  const Value big{Value::Kind::BigInteger, 0, "99999999999999999999999"};
  const Value bigger{Value::Kind::BigInteger, 0, "100000000000000000000000"};
  table.Store(0, std::vector<Value>{Value::Int(3), Value::Int(12), Value::Bool(true), Value()});
  table.Store(1, std::vector<Value>{Value(), bigger, Value::Bool(false), Value()});
  table.Store(2, std::vector<Value>{Value::Int(3), big, Value::Bool(true), Value()});
  table.Store(3, std::vector<Value>{Value::Int(1), Value::Int(INT64_MAX), Value::Bool(true), Value()});
  EXPECT_EQ(table.At(0, 0).Text(), "3");
  EXPECT_EQ(table.At(1, 0).Text(), "");
  EXPECT_EQ(table.At(1, 1).Text(), bigger.text);
  EXPECT_EQ(table.At(3, 1).Text(), std::to_string(INT64_MAX));
  EXPECT_EQ(table.At(0, 2).Text(), "true");
  EXPECT_EQ(table.At(4, 1).Text(), "");

  std::vector<int32_t> rows{0, 1, 2, 3, 4};
  table.Sort(rows, 0, false);
  EXPECT_EQ(rows, (std::vector<int32_t>{3, 0, 2, 1, 4}));
  table.Sort(rows, 0, true);
  EXPECT_EQ(rows, (std::vector<int32_t>{0, 2, 3, 1, 4}));
  rows = {0, 1, 2, 3, 4};
  table.Sort(rows, 1, false);
  EXPECT_EQ(rows, (std::vector<int32_t>{0, 3, 2, 1, 4}));
  table.Sort(rows, 1, true);
  EXPECT_EQ(rows, (std::vector<int32_t>{1, 2, 3, 0, 4}));

  Filter filter;
  std::string error;
  std::vector<int32_t> out;
  ASSERT_TRUE(CompileFilter("automorphisms > 100 and is_tree", filter, error));
  ASSERT_TRUE(table.Select(filter, {0, 1, 2, 3, 4}, out, error));
  EXPECT_EQ(out, (std::vector<int32_t>{2, 3}));
  ASSERT_TRUE(CompileFilter("leaves > 1", filter, error));
  EXPECT_FALSE(table.Select(filter, {0}, out, error));
  EXPECT_EQ(error, "the table has no column 'leaves'");
}

TEST(Scatter, CountsEveryRowAndItsHullHoldsEveryPoint) {
  std::mt19937 random(8);
  std::vector<int64_t> x, y;
  std::vector<int32_t> rows;
  std::map<std::pair<int64_t, int64_t>, int64_t> expected;
  for (int32_t r = 0; r < 20000; ++r) {
    x.push_back(static_cast<int64_t>(random() % 40));
    y.push_back(static_cast<int64_t>(random() % 300) - 100);
    rows.push_back(r);
    ++expected[{x.back(), y.back()}];
  }
  const Scatter s = MakeScatter(x, y, rows);
  std::map<std::pair<int64_t, int64_t>, int64_t> got;
  for (const ScatterPoint& p : s.points) {
    got[{p.x, p.y}] = p.count;
    for (int64_t i = p.first; i < p.first + p.count; ++i) {
      EXPECT_EQ(x[s.rows[i]], p.x);
      EXPECT_EQ(y[s.rows[i]], p.y);
    }
  }
  EXPECT_EQ(got, expected);
  ASSERT_GE(s.hull.size(), 3u);
  for (size_t i = 0; i < s.hull.size(); ++i) {
    const ScatterPoint& a = s.points[s.hull[i]];
    const ScatterPoint& b = s.points[s.hull[(i + 1) % s.hull.size()]];
    for (const ScatterPoint& p : s.points)
      EXPECT_GE((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x), 0) << "outside the hull";
  }
  // A frame puts every point inside its area, and a point is found where it is drawn.
  const PlotFrame frame = FrameFor(s, 640, 480);
  for (size_t i = 0; i < s.points.size(); i += 97) {
    const PixelPoint q = frame.Pixel(s.points[i].x, s.points[i].y);
    EXPECT_TRUE(q.x >= frame.area.left && q.x < frame.area.right && q.y >= frame.area.top &&
                q.y < frame.area.bottom);
    const int64_t hit = PointAt(s, frame, q.x, q.y);
    ASSERT_GE(hit, 0);
    EXPECT_EQ(frame.Pixel(s.points[hit].x, s.points[hit].y), q);
  }
}

// What a scatter drawing does, recorded: the points' squares, the lines, the texts.
class RecordingCanvas : public Canvas {
 public:
  void FillRect(const PixelRect& rect) override {
    if (BrushColor().red != 255 || BrushColor().green != 255 || BrushColor().blue != 255)
      squares.push_back(rect);
  }
  void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
  void FloodFill(int32_t, int32_t, Color) override {}
  void TextOut(int32_t x, int32_t y, const std::string& text) override { texts.push_back({x, y, text}); }
  void DrawLine(PixelPoint from, PixelPoint to) override { lines.push_back({from, to}); }

  struct Text {
    int32_t x, y;
    std::string text;
  };
  std::vector<PixelRect> squares;
  std::vector<Text> texts;
  std::vector<std::pair<PixelPoint, PixelPoint>> lines;
};

// The plot is readable: points of a single graph are squares of 7 pixels or more, larger for
// more graphs; none touches an axis, even at the smallest and largest values; every tick value
// has its tick mark on the axis; both axes are named.
TEST(Scatter, DrawsPointsClearOfTheAxesWithTicksAndNames) {
  const std::vector<int64_t> x{0, 10, 10, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
      y{5, 50, 50, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
  std::vector<int32_t> rows(x.size());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int32_t>(i);
  const Scatter s = MakeScatter(x, y, rows);
  ASSERT_EQ(s.points.size(), 3u);
  const PlotFrame frame = FrameFor(s, 640, 480);
  RecordingCanvas canvas;
  DrawScatter(canvas, s, frame, "diameter", "wiener_index", -1);
  ASSERT_EQ(canvas.squares.size(), 3u);
  std::map<int64_t, int32_t> sideByCount;
  for (size_t i = 0; i < s.points.size(); ++i) {
    const PixelRect& r = canvas.squares[i];
    EXPECT_GE(r.right - r.left, 7) << i;
    EXPECT_EQ(r.right - r.left, r.bottom - r.top) << i;
    // Clear of both axes and inside the area.
    EXPECT_GT(r.left, frame.area.left) << i;
    EXPECT_LT(r.bottom, frame.area.bottom) << i;
    EXPECT_GT(r.top, frame.area.top) << i;
    EXPECT_LT(r.right, frame.area.right) << i;
    sideByCount[s.points[i].count] = r.right - r.left;
  }
  EXPECT_GT(sideByCount.at(11), sideByCount.at(1));
  EXPECT_GE(sideByCount.at(2), sideByCount.at(1));
  // Tick marks: a short line below the x axis and one left of the y axis at each labelled value.
  int xTicks = 0, yTicks = 0;
  for (const auto& [from, to] : canvas.lines) {
    if (from.x == to.x && from.y == frame.area.bottom && to.y > from.y) ++xTicks;
    if (from.y == to.y && to.x == frame.area.left && from.x < to.x) ++yTicks;
  }
  EXPECT_GE(xTicks, 3);
  EXPECT_GE(yTicks, 3);
  bool xName = false, yName = false;
  for (const RecordingCanvas::Text& t : canvas.texts) {
    xName |= t.text == "diameter" && t.y > frame.area.bottom;
    yName |= t.text == "wiener_index" && t.y < frame.area.top;
  }
  EXPECT_TRUE(xName);
  EXPECT_TRUE(yName);
}

}  // namespace
