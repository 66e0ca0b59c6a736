/*
 * Checks the pixels a raster canvas produces for lines, ellipses, flood fills and text. The canvas
 * keeps a pen colour, a brush colour and a pen position between calls, so each test sets the
 * colours before it draws and moves the pen before a line. Coordinates belong to the whole
 * picture, and a canvas may cover just a part of it.
 */
#include <gtest/gtest.h>

#include <random>

#include "RasterCanvas.h"

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 128, 0};
constexpr Color kAqua{0, 255, 255};

// The right and bottom edges of the area are exclusive, and each comparison adds 0 or 1.
int CountOf(const RasterCanvas& canvas, Color color) {
  int count = 0;
  const PixelRect a = canvas.Area();
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) count += canvas.PixelAt(x, y) == color;
  }
  return count;
}

// Leaving out the end while moving the pen there lets joined lines paint each shared corner once.
// From (0,0) to (4,2) the exact heights at x = 1 and 3 are 0.5 and 1.5, and the expected pixels
// take them up to 1 and 2. A line of no length paints nothing.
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
    // The count together with the pixel checks below proves that exactly the listed pixels are
    // painted, with no stray ones.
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
    // The casts wrap at 256. Blue stays at 100, so no line has the aqua that stops the flood fill
    // below; only the outline of the ellipse does.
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
    // The left and top edges of the part cut through this ellipse, so its outline and the fill
    // must agree even where the shape is only partly visible.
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
  // The ends are 4,000,000,000 apart, more than a 32-bit int holds. So flat a line has one pixel
  // in each column, hence 50 on this canvas.
  far.MoveTo(-2000000000, 25);
  far.LineTo(2000000000, 26);
  EXPECT_EQ(CountOf(far, kRed), 50);
}

TEST(RasterCanvas, EllipseIsOutlinedWithThePenAndFilledWithTheBrush) {
  RasterCanvas canvas({0, 0, 20, 20});
  canvas.SetPenColor(kAqua);
  canvas.SetBrushColor(kGreen);
  // Unlike the edges of a PixelRect, the right and bottom given here belong to the figure: column
  // 16 is outline and 17 is untouched. The top row of the outline starts at x = 8, so (7,4) stays
  // white.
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
      // The centre is 10, so x mirrors to 20 - x: column 4 must equal column 16.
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
  // The line leaves out its end (15,16), so the aqua frame is not overwritten there; a red pixel
  // in the frame would let the fill run out.
  canvas.LineTo(15, 16);
  canvas.SetBrushColor(kGreen);
  canvas.FloodFill(8, 8, kAqua);
  // Inside the frame lie columns 6 to 23 and rows 4 to 15. The count includes the red wall, which
  // the fill paints over.
  EXPECT_EQ(CountOf(canvas, kGreen), 18 * 12);
  EXPECT_EQ(canvas.PixelAt(6, 4), kGreen);
  EXPECT_EQ(canvas.PixelAt(23, 15), kGreen);
  EXPECT_EQ(canvas.PixelAt(4, 8), kWhite);
  EXPECT_EQ(canvas.PixelAt(25, 8), kWhite);
  // Seeded on the border: nothing. A spiral-free open area: everything.
  canvas.SetBrushColor(kBlack);
  canvas.FloodFill(5, 8, kAqua);
  EXPECT_EQ(CountOf(canvas, kBlack), 0);
  // With no border colour anywhere, the edges of the canvas stop the fill, and all 120000 pixels
  // are painted.
  RasterCanvas open({0, 0, 400, 300});
  open.SetBrushColor(kRed);
  open.FloodFill(200, 150, kAqua);
  EXPECT_EQ(CountOf(open, kRed), 400 * 300);
}

TEST(RasterCanvas, TextIsOpaqueBlackOnTheBrushFromItsTopLeftCorner) {
  RasterCanvas canvas({0, 0, 100, 40});
  canvas.SetBrushColor(kGreen);
  canvas.FillRect({0, 0, 100, 40});
  // The text box takes this white as its background while the canvas is green, so a pixel painted
  // outside the measured box, or one left out inside it, shows up below.
  canvas.SetBrushColor(kWhite);
  canvas.MoveTo(3, 3);
  canvas.TextOut(20, 10, "123");
  const TextBox box = RasterCanvas::MeasureText("123");
  EXPECT_GT(box.width, 12);
  EXPECT_GE(box.height, 11);
  // Equal widths for the digits let the width of a number follow from its length.
  EXPECT_EQ(box.width, 3 * RasterCanvas::MeasureText("1").width);
  // Drawing text must not move the pen, which is still where MoveTo left it.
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
  // An empty white box would pass the checks above; the count of black pixels shows that digits
  // were drawn.
  EXPECT_GT(ink, 10);
}

}  // namespace
