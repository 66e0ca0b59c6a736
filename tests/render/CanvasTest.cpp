#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RasterCanvas.h"

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 128, 0};
constexpr Color kAqua{0, 255, 255};

int CountOf(const RasterCanvas& canvas, Color color) {
  int count = 0;
  const PixelRect a = canvas.Area();
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) count += canvas.PixelAt(x, y) == color;
  }
  return count;
}

TEST(RasterCanvas, LinesAreOnePixelAndLeaveOutTheirEnd) {
  struct Case {
    PixelPoint from, to;
    std::vector<PixelPoint> pixels;
  };
  const Case cases[] = {
      {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {{3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {{4, 4}, {4, 4}, {}},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas({0, 0, 10, 10});
    canvas.SetPenColor(kRed);
    canvas.MoveTo(c.from.x, c.from.y);
    canvas.LineTo(c.to.x, c.to.y);
    EXPECT_EQ(canvas.PenPosition(), c.to);
    EXPECT_EQ(CountOf(canvas, kRed), static_cast<int>(c.pixels.size()));
    for (PixelPoint p : c.pixels) EXPECT_EQ(canvas.PixelAt(p.x, p.y), kRed) << p.x << "," << p.y;
  }
}

// A canvas over part of a picture has exactly the pixels of the whole picture
// there, also for lines that start and end far outside it.
TEST(RasterCanvas, PartOfThePictureHasThePixelsOfTheWhole) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coordinate(-300, 500);
  RasterCanvas whole({0, 0, 200, 160});
  RasterCanvas part({37, 21, 121, 90});
  for (int i = 0; i < 400; ++i) {
    const int x0 = coordinate(rng), y0 = coordinate(rng), x1 = coordinate(rng), y1 = coordinate(rng);
    const Color color{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), 100};
    for (RasterCanvas* c : {&whole, &part}) {
      c->SetPenColor(color);
      c->MoveTo(x0, y0);
      c->LineTo(x1, y1);
    }
  }
  for (RasterCanvas* c : {&whole, &part}) {
    c->SetPenColor(kAqua);
    c->SetBrushColor(kWhite);
    c->Ellipse(30, 15, 60, 40);
    c->SetBrushColor(kRed);
    c->FloodFill(45, 27, kAqua);
  }
  for (int y = 21; y < 90; ++y) {
    for (int x = 37; x < 121; ++x) ASSERT_EQ(part.PixelAt(x, y), whole.PixelAt(x, y)) << x << "," << y;
  }
  // A line millions of pixels long crossing the part costs its visible pixels only.
  RasterCanvas far({0, 0, 50, 50});
  far.SetPenColor(kRed);
  far.MoveTo(-2000000000, 25);
  far.LineTo(2000000000, 26);
  EXPECT_EQ(CountOf(far, kRed), 50);
}

TEST(RasterCanvas, EllipseIsOutlinedWithThePenAndFilledWithTheBrush) {
  RasterCanvas canvas({0, 0, 20, 20});
  canvas.SetPenColor(kAqua);
  canvas.SetBrushColor(kGreen);
  canvas.Ellipse(4, 4, 16, 16);  // a disc of radius 6 around (10, 10)
  for (PixelPoint p : {PixelPoint{4, 10}, {16, 10}, {10, 4}, {10, 16}, {8, 4}, {12, 16}}) {
    EXPECT_EQ(canvas.PixelAt(p.x, p.y), kAqua) << p.x << "," << p.y;
  }
  for (PixelPoint p : {PixelPoint{3, 10}, {17, 10}, {10, 3}, {7, 4}, {4, 4}}) {
    EXPECT_EQ(canvas.PixelAt(p.x, p.y), kWhite) << p.x << "," << p.y;
  }
  EXPECT_EQ(canvas.PixelAt(10, 10), kGreen);
  EXPECT_EQ(canvas.PixelAt(5, 10), kGreen);
  // Symmetric in both axes.
  for (int y = 4; y <= 16; ++y) {
    for (int x = 4; x <= 16; ++x) {
      EXPECT_EQ(canvas.PixelAt(x, y), canvas.PixelAt(20 - x, y));
      EXPECT_EQ(canvas.PixelAt(x, y), canvas.PixelAt(x, 20 - y));
    }
  }
}

TEST(RasterCanvas, FloodFillSpreadsUpToTheBorderColour) {
  RasterCanvas canvas({0, 0, 30, 20});
  // An aqua frame around (5..24, 3..16) with a black line and a gap-free
  // inner wall of red that the fill crosses (it stops at aqua only).
  canvas.SetPenColor(kAqua);
  canvas.MoveTo(5, 3);
  canvas.LineTo(24, 3);
  canvas.LineTo(24, 16);
  canvas.LineTo(5, 16);
  canvas.LineTo(5, 3);
  canvas.SetPenColor(kRed);
  canvas.MoveTo(15, 4);
  canvas.LineTo(15, 16);
  canvas.SetBrushColor(kGreen);
  canvas.FloodFill(8, 8, kAqua);
  EXPECT_EQ(CountOf(canvas, kGreen), 18 * 12);
  EXPECT_EQ(canvas.PixelAt(6, 4), kGreen);
  EXPECT_EQ(canvas.PixelAt(23, 15), kGreen);
  EXPECT_EQ(canvas.PixelAt(4, 8), kWhite);
  EXPECT_EQ(canvas.PixelAt(25, 8), kWhite);
  // Seeded on the border: nothing. A spiral-free open area: everything.
  canvas.SetBrushColor(kBlack);
  canvas.FloodFill(5, 8, kAqua);
  EXPECT_EQ(CountOf(canvas, kBlack), 0);
  RasterCanvas open({0, 0, 400, 300});
  open.SetBrushColor(kRed);
  open.FloodFill(200, 150, kAqua);
  EXPECT_EQ(CountOf(open, kRed), 400 * 300);
}

TEST(RasterCanvas, TextIsOpaqueBlackOnTheBrushFromItsTopLeftCorner) {
  RasterCanvas canvas({0, 0, 100, 40});
  canvas.SetBrushColor(kGreen);
  canvas.FillRect({0, 0, 100, 40});
  canvas.SetBrushColor(kWhite);
  canvas.MoveTo(3, 3);
  canvas.TextOut(20, 10, "123");
  const TextBox box = RasterCanvas::MeasureText("123");
  EXPECT_GT(box.width, 12);
  EXPECT_GE(box.height, 11);
  EXPECT_EQ(box.width, 3 * RasterCanvas::MeasureText("1").width);
  EXPECT_EQ(canvas.PenPosition(), (PixelPoint{3, 3}));
  int ink = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool inside = x >= 20 && x < 20 + box.width && y >= 10 && y < 10 + box.height;
      const Color c = canvas.PixelAt(x, y);
      if (inside) {
        ASSERT_TRUE(c == kWhite || c == kBlack) << x << "," << y;
      } else {
        ASSERT_EQ(c, kGreen) << x << "," << y;
      }
      ink += c == kBlack;
    }
  }
  EXPECT_GT(ink, 10);
}

// The pixel of a line at step i, straight from its definition: i steps along the longer axis,
// and the nearest row (or column) to the ideal line across it.
struct LineOracle {
  int64_t x0, y0, dx, dy, n;
  bool alongX;
  LineOracle(PixelPoint from, PixelPoint to)
      : x0(from.x),
        y0(from.y),
        dx(int64_t{to.x} - from.x),
        dy(int64_t{to.y} - from.y),
        n(std::max(std::abs(dx), std::abs(dy))),
        alongX(std::abs(dx) >= std::abs(dy)) {}
  // Whether the line sets pixel (x, y).
  bool Sets(int64_t x, int64_t y) const {
    if (n == 0) return false;
    const int64_t a = alongX ? x - x0 : y - y0, b = alongX ? y - y0 : x - x0;
    const int64_t da = alongX ? dx : dy, db = alongX ? dy : dx;
    const int64_t i = da < 0 ? -a : a;
    if (i < 0 || i >= n) return false;
    const __int128 m = (2 * static_cast<__int128>(i) * std::abs(db) + n) / (2 * static_cast<__int128>(n));
    return b == (db < 0 ? -m : m);
  }
};

// Lines near the canvas and lines from far away, over canvases near the origin and far from it
// (where the arithmetic needs more than 64 bits).
TEST(RasterCanvas, LinesSetThePixelsOfTheirDefinitionAnywhere) {
  std::mt19937 rng(17);
  struct Place {
    int32_t x, y, spread;
  };
  const Place places[] = {{0, 0, 300},
                          {-50, 20, 40},
                          {0, 0, 2000000000},
                          {1 << 29, -(1 << 29), 500},
                          {2000000000, 2000000000, 100000},
                          {-2000000000, 0, 2000000000}};
  for (const Place& place : places) {
    RasterCanvas canvas({place.x, place.y, place.x + 41, place.y + 37});
    std::uniform_int_distribution<int64_t> offset(-int64_t{place.spread}, place.spread);
    auto coordinate = [&](int32_t base) {
      return static_cast<int32_t>(std::clamp<int64_t>(base + offset(rng), INT32_MIN, INT32_MAX));
    };
    for (int trial = 0; trial < 300; ++trial) {
      PixelPoint from{coordinate(place.x + 20), coordinate(place.y + 18)};
      PixelPoint to{coordinate(place.x + 20), coordinate(place.y + 18)};
      if (trial % 3 == 0) {
        to = {static_cast<int32_t>(std::clamp<int64_t>(from.x + offset(rng) % 60, INT32_MIN, INT32_MAX)),
              static_cast<int32_t>(
                  std::clamp<int64_t>(from.y + static_cast<int64_t>(rng() % 7), INT32_MIN, INT32_MAX))};
      } else if (trial % 3 == 1) {
        // Through a pixel of the canvas.
        const int64_t px = place.x + static_cast<int64_t>(rng() % 41),
                      py = place.y + static_cast<int64_t>(rng() % 37);
        to = {static_cast<int32_t>(std::clamp<int64_t>(2 * px - from.x, INT32_MIN, INT32_MAX)),
              static_cast<int32_t>(std::clamp<int64_t>(2 * py - from.y, INT32_MIN, INT32_MAX))};
      }
      canvas.SetBrushColor(kWhite);
      canvas.FillRect(canvas.Area());
      canvas.SetPenColor(kRed);
      canvas.MoveTo(from.x, from.y);
      canvas.LineTo(to.x, to.y);
      const LineOracle line(from, to);
      const PixelRect a = canvas.Area();
      for (int64_t y = a.top; y < a.bottom; ++y) {
        for (int64_t x = a.left; x < a.right; ++x) {
          ASSERT_EQ(canvas.PixelAt(static_cast<int32_t>(x), static_cast<int32_t>(y)) == kRed, line.Sets(x, y))
              << "line " << from.x << "," << from.y << " to " << to.x << "," << to.y << " at " << x << ","
              << y;
        }
      }
    }
  }
}

// The ellipse of a box from its definition: pixel centres within the inscribed ellipse, the inside
// those whose four neighbours are all in it, the rest the outline.
struct EllipseOracle {
  int64_t left, top, right, bottom;
  bool In(int64_t x, int64_t y) const {
    const __int128 w = right - left + 1, h = bottom - top + 1;
    const __int128 u = 2 * x - (left + right), v = 2 * y - (top + bottom);
    return u * u * h * h + v * v * w * w <= w * w * h * h;
  }
  bool Inside(int64_t x, int64_t y) const {
    return In(x, y) && In(x - 1, y) && In(x + 1, y) && In(x, y - 1) && In(x, y + 1);
  }
};

// Boxes of every small size (one after another on one canvas, so that remembered shapes change),
// a few large ones, at small and large places; the inside alone gives the same pixels.
TEST(RasterCanvas, EllipsesHaveThePixelsOfTheirDefinition) {
  std::mt19937 rng(23);
  constexpr Color kPen{0, 255, 255}, kBrush{0, 128, 0}, kInside{255, 0, 0};
  struct Box {
    int64_t width, height;
  };
  std::vector<Box> boxes;
  for (int64_t w = 1; w <= 16; ++w) {
    for (int64_t h = 1; h <= 16; h += 3) boxes.push_back({w, h});
  }
  boxes.push_back({13, 13});
  boxes.push_back({300, 40});
  boxes.push_back({70, 600});
  for (const int32_t far : {0, 1 << 30}) {
    // Canvases that cut the boxes at the top, as a band of the picture would.
    const PixelRect area{far - 10, -far + 1, far + 320, -far + 620};
    RasterCanvas drawn(area), inside(area);
    for (const Box& box : boxes) {
      const int64_t left = far + static_cast<int64_t>(rng() % 9) - 4,
                    top = -far + static_cast<int64_t>(rng() % 9) - 4;
      const EllipseOracle oracle{left, top, left + box.width - 1, top + box.height - 1};
      for (RasterCanvas* c : {&drawn, &inside}) {
        c->SetBrushColor(kWhite);
        c->FillRect(area);
      }
      drawn.SetPenColor(kPen);
      drawn.SetBrushColor(kBrush);
      const bool swapped = rng() % 2 == 0;
      if (swapped) {
        drawn.Ellipse(static_cast<int32_t>(oracle.right), static_cast<int32_t>(oracle.bottom),
                      static_cast<int32_t>(oracle.left), static_cast<int32_t>(oracle.top));
      } else {
        drawn.Ellipse(static_cast<int32_t>(oracle.left), static_cast<int32_t>(oracle.top),
                      static_cast<int32_t>(oracle.right), static_cast<int32_t>(oracle.bottom));
      }
      inside.SetBrushColor(kInside);
      inside.FillEllipseInside(static_cast<int32_t>(oracle.left), static_cast<int32_t>(oracle.top),
                               static_cast<int32_t>(oracle.right), static_cast<int32_t>(oracle.bottom));
      for (int64_t y = area.top; y < std::min<int64_t>(area.bottom, top + box.height + 1); ++y) {
        for (int64_t x = area.left; x < std::min<int64_t>(area.right, left + box.width + 1); ++x) {
          const Color expected = oracle.Inside(x, y) ? kBrush : oracle.In(x, y) ? kPen : kWhite;
          const int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
          ASSERT_EQ(drawn.PixelAt(px, py), expected)
              << box.width << " x " << box.height << " at " << x - left << "," << y - top;
          ASSERT_EQ(inside.PixelAt(px, py), oracle.Inside(x, y) ? kInside : kWhite);
        }
      }
    }
  }
}

// Where the inside is nested around the seed, a flood fill right after the ellipse paints just
// the inside on any canvas around the seed, as FillEllipseInside does; the vertex mark is such a
// case, and a seed on the outline or outside is not.
TEST(RasterCanvas, ANestedInsideIsWhatTheFloodFillPaints) {
  std::mt19937 rng(29);
  constexpr Color kPen{0, 255, 255}, kFill{255, 255, 0};
  EXPECT_TRUE(RasterCanvas::InsideIsNestedAround(100, 50, 112, 62, 106, 56));
  EXPECT_FALSE(RasterCanvas::InsideIsNestedAround(100, 50, 112, 62, 100, 56));
  EXPECT_FALSE(RasterCanvas::InsideIsNestedAround(100, 50, 112, 62, 90, 56));
  EXPECT_FALSE(RasterCanvas::InsideIsNestedAround(100, 50, 100, 50, 100, 50));
  int nested = 0;
  for (int64_t w = 1; w <= 14; ++w) {
    for (int64_t h = 1; h <= 14; ++h) {
      const int32_t left = 10, top = 10, right = static_cast<int32_t>(left + w - 1),
                    bottom = static_cast<int32_t>(top + h - 1);
      for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
          if (!RasterCanvas::InsideIsNestedAround(left, top, right, bottom, x, y)) continue;
          ++nested;
          const int32_t l = x - static_cast<int32_t>(rng() % 18), t = y - static_cast<int32_t>(rng() % 18);
          const PixelRect area{l, t, x + 1 + static_cast<int32_t>(rng() % 18),
                               y + 1 + static_cast<int32_t>(rng() % 18)};
          RasterCanvas filled(area), inside(area);
          for (RasterCanvas* c : {&filled, &inside}) {
            // Lines of other colours under the ellipse, as marks lie over edges.
            c->SetPenColor(kRed);
            c->MoveTo(l, t);
            c->LineTo(area.right, area.bottom);
            c->SetPenColor(kPen);
            c->SetBrushColor(kWhite);
            c->Ellipse(left, top, right, bottom);
            c->SetBrushColor(kFill);
          }
          filled.FloodFill(x, y, kPen);
          inside.FillEllipseInside(left, top, right, bottom);
          ASSERT_TRUE(filled.Image() == inside.Image()) << w << " x " << h << " seed " << x << "," << y;
        }
      }
    }
  }
  EXPECT_GT(nested, 100);
}

}  // namespace
