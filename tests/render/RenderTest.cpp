/*
 * Draws small trees and graphs and compares single pixels, sizes and scroll ranges with values
 * worked out by hand, so a change in layout, colours or drawing order shows up as a wrong number.
 * A test builds its input from child lists or from offsets and neighbours, draws it on a surface
 * and reads the result back. DrawTree also fills the DrawStateTag from which PaintShownArea later
 * paints a part, so the drawing has to come first and the same state be passed on. The last test
 * puts a vector canvas in place of the raster one and searches the SVG text.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "ImageSurface.h"
#include "draw/Render.h"
#include "draw/VectorCanvas.h"
#include "support/TreeFixtures.h"

namespace {

using colors::kAqua;
using colors::kBlue;
using colors::kWhite;
using colors::kYellow;
// The ink of the numbers; pixels of another shade are not counted as ink.
constexpr Color kBlack{0, 0, 0};

// A surface as a freshly opened library window has it.
ImageSurface WindowSurface() {
  ImageSurface surface(2500, 2500);
  surface.SetHorizontalScrollRange(2000);
  surface.SetVerticalScrollRange(2000);
  return surface;
}

// Disc and rim of a mark of radius 6 at (x, y).
void ExpectMarkAt(const RasterCanvas& picture, int x, int y) {
  EXPECT_EQ(picture.PixelAt(x, y), kYellow) << x << "," << y;
  // Five pixels out is still disc and six is rim, which pins the radius to exactly 6.
  EXPECT_EQ(picture.PixelAt(x - 5, y), kYellow) << x << "," << y;
  for (PixelPoint rim : {PixelPoint{x - 6, y}, {x + 6, y}, {x, y - 6}, {x, y + 6}}) {
    EXPECT_EQ(picture.PixelAt(rim.x, rim.y), kAqua) << rim.x << "," << rim.y;
  }
}

TEST(DrawTree, PointShowsOneMarkAndItsNumber) {
  TreeTag t = MakeRootedTree({{}});
  DrawStateTag state;
  ImageSurface surface = WindowSurface();
  // Moved away from 0 first, so that the check below proves that drawing resets it.
  surface.SetHorizontalScrollPosition(40);
  DrawTree(state, t, surface);
  // One column and one level: (1 + 2) x 30 wide and (1 + 2) x 20 high.
  EXPECT_EQ(surface.Width(), 90);
  EXPECT_EQ(surface.Height(), 60);
  EXPECT_EQ(surface.HorizontalScrollPosition(), 0);
  EXPECT_EQ(surface.HorizontalScrollRange(), 2000);  // a point leaves the ranges alone
  EXPECT_EQ(state.canvas, nullptr);
  EXPECT_EQ(state.radius, 6);
  EXPECT_EQ(state.clearRect, (PixelRect{0, 0, 90, 60}));
  const RasterCanvas& picture = surface.Picture();
  ExpectMarkAt(picture, 30, 20);
  // The number's white box starts at (38, 12): ink inside it, none left of or above it.
  const TextBox box = RasterCanvas::MeasureText("1");
  int ink = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 90; ++x) {
      const Color c = picture.PixelAt(x, y);
      if (c != kBlack) continue;
      ++ink;
      EXPECT_TRUE(x >= 38 && x < 38 + box.width && y >= 12 && y < 12 + box.height) << x << "," << y;
    }
  }
  // Without this the loop would also pass on a picture with no number at all.
  EXPECT_GT(ink, 0);
  EXPECT_EQ(picture.PixelAt(38, 12), kWhite);
  EXPECT_EQ(picture.PixelAt(37, 20), kWhite);
}

TEST(DrawTree, TwoFansHaveBlueEdgesAndYellowDiscs) {
  // Entry i lists the children of vertex i + 1, so the levels hold 1, 2 and 6 vertices.
  TreeTag t = MakeRootedTree({{2, 3}, {4, 5, 6}, {7, 8, 9}, {}, {}, {}, {}, {}, {}});
  DrawStateTag state;
  ImageSurface surface = WindowSurface();
  DrawTree(state, t, surface);
  EXPECT_EQ(surface.Width(), 240);  // (maxLevelWidth 6 + 2) x 30; W is 210
  EXPECT_EQ(surface.Height(), 100);
  EXPECT_EQ(surface.HorizontalScrollRange(), 210);
  EXPECT_EQ(surface.VerticalScrollRange(), 100);
  const RasterCanvas& picture = surface.Picture();
  for (const VertexTag& v : t.vertices) ExpectMarkAt(picture, v.x, v.y);
  // Middles of the edges 1-2 (90,20)-(60,40), 2-5 (60,40)-(60,60) and 3-9 (150,40)-(180,60).
  EXPECT_EQ(picture.PixelAt(75, 30), kBlue);
  // Marks at y 40 and 60 reach to 46 and 54, so y 50 shows the bare line.
  EXPECT_EQ(picture.PixelAt(60, 50), kBlue);
  EXPECT_EQ(picture.PixelAt(165, 50), kBlue);
  EXPECT_EQ(picture.PixelAt(230, 90), kWhite);
  // Drawing it again gives the same picture.
  const QImage first = picture.Image().copy();
  // The picture is a reference into the surface, which is why the first result was copied before
  // this call.
  DrawTree(state, t, surface);
  EXPECT_EQ(surface.Picture().Image(), first);
}

TEST(DrawTree, ImageIsNeverSmallerThanThePicture) {
  // 1: 2 3; 2: 4 5; 4: 6 spans five columns: W 150 exceeds (2 + 2) x 30.
  TreeTag gaps = MakeRootedTree({{2, 3}, {4, 5}, {}, {6}, {}, {}});
  ImageSurface surface = WindowSurface();
  DrawStateTag state;
  DrawTree(state, gaps, surface);
  EXPECT_EQ(surface.Width(), 150);
  for (const VertexTag& v : gaps.vertices) ExpectMarkAt(surface.Picture(), v.x, v.y);
  // A star of eight vertices rooted at a leaf has a circle of radius 60.
  TreeTag star = MakeRootedTree({{2}, {3, 4, 5, 6, 7, 8}, {}, {}, {}, {}, {}, {}});
  ASSERT_EQ(star.shape, Shape::Star);
  // Uses the surface the previous tree was drawn on: the range of 150 checked below is left over
  // from that tree, so the order of the two drawings matters.
  DrawTree(state, star, surface);
  EXPECT_EQ(surface.Width(), 240);                  // (6 + 2) x 30
  // Twice the radius of 60 plus a margin of 20 on both sides.
  EXPECT_EQ(surface.Height(), 160);                 // the circle's box; the level rows give 100
  EXPECT_EQ(surface.HorizontalScrollRange(), 150);  // a star leaves the ranges alone
  for (const VertexTag& v : star.vertices) ExpectMarkAt(surface.Picture(), v.x, v.y);
  // The first line goes from leaf 1 to the centre.
  EXPECT_EQ(star.vertices[1].x, 90);
  EXPECT_EQ(star.vertices[1].y, 80);
}

TEST(DrawGraph, DrawsOnlyTheComponentOfVertexOne) {
  // 1-2 and 3-4, on a circle: 1 (60, 80), 2 (90, 50), 3 (60, 20), 4 (30, 50).
  TreeTag g;
  g.vertexCount = 4;
  // The neighbours of vertex v are neighbours[offsets[v - 1]] up to, but not including,
  // neighbours[offsets[v]]; vertex 2 has the range 1 to 2, which holds just vertex 1. The last
  // offset closes the last range, so there is one more offset than vertices.
  g.offsets = {0, 1, 2, 3, 4};
  g.neighbours = {2, 1, 4, 3};
  g.vertices.resize(4);
  LayoutCircle(g);
  ImageSurface surface(200, 150);
  DrawStateTag state;
  DrawGraph(state, g, surface);
  // Unlike DrawTree, DrawGraph keeps the size of the surface and leaves the canvas set in the
  // state.
  EXPECT_EQ(surface.Width(), 200);
  EXPECT_NE(state.canvas, nullptr);
  const RasterCanvas& picture = surface.Picture();
  ExpectMarkAt(picture, 60, 80);
  ExpectMarkAt(picture, 90, 50);
  EXPECT_EQ(picture.PixelAt(75, 65), kBlue);
  // The centres of 3 and 4, the middle of their edge and the top of the rim of 3.
  for (PixelPoint p : {PixelPoint{60, 20}, {30, 50}, {45, 35}, {60, 14}}) {
    EXPECT_EQ(picture.PixelAt(p.x, p.y), kWhite) << p.x << "," << p.y;
  }
}

TEST(DrawFromVertex, ACycleIsDrawnFromBothEndsOfEveryEdge) {
  // A triangle: the line back to 1 crosses the mark of 1, which is drawn last.
  TreeTag g;
  g.vertexCount = 3;
  g.offsets = {0, 2, 4, 6};
  g.neighbours = {2, 3, 1, 3, 1, 2};
  // The last two values are x and y; they are given by hand, as no layout runs here.
  g.vertices = {{0, 0, 0, 0, 20, 20}, {0, 0, 0, 0, 80, 20}, {0, 0, 0, 0, 50, 70}};
  ImageSurface surface(120, 100);
  DrawStateTag state;
  DrawGraph(state, g, surface);
  for (const VertexTag& v : g.vertices) ExpectMarkAt(surface.Picture(), v.x, v.y);
  EXPECT_EQ(surface.Picture().PixelAt(50, 20), kBlue);
  EXPECT_EQ(surface.Picture().PixelAt(65, 45), kBlue);
}

// Any shown part of a picture has the pixels of the whole picture there.
TEST(PaintPicture, ShownAreasMatchTheWholePicture) {
  // A fixed seed gives the same trees and areas in each run, so a failure can be repeated.
  std::mt19937 rng(11);
  for (int round = 0; round < 6; ++round) {
    TreeTag t = MakeRootedTree(RandomChildren(150 + 40 * round, rng, round));
    ImageSurface surface = WindowSurface();
    DrawStateTag state;
    DrawTree(state, t, surface);
    const RasterCanvas& whole = surface.Picture();
    for (int i = 0; i < 5; ++i) {
      // Starts up to 20 pixels left of or above the picture, and may run past its right edge, so
      // that areas partly outside are tried too.
      const int left = static_cast<int>(rng() % surface.Width()) - 20,
                top = static_cast<int>(rng() % 100) - 20;
      const PixelRect area{left, top, left + 97, top + 83};
      const QImage part = PaintShownArea(state, area);
      for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
          // Right and bottom are exclusive. Outside the picture a part has to be white, and there
          // the whole image has no pixel to read.
          const QRgb expected = (x >= 0 && y >= 0 && x < whole.Area().right && y < whole.Area().bottom)
                                    ? whole.Image().pixel(x, y)
                                    : qRgb(255, 255, 255);
          ASSERT_EQ(part.pixel(x - left, y - top), expected) << round << ": " << x << "," << y;
        }
      }
    }
  }
}

TEST(ImageSurface, SaysWhenAPictureIsTooLargeForOneImage) {
  TreeTag path = MakeRootedTree(PathChildren(2000));  // 40,040 pixels tall
  ImageSurface surface = WindowSurface();
  DrawStateTag state;
  DrawTree(state, path, surface);
  EXPECT_TRUE(surface.TooLarge());
  // The surface still reports the full height, (2000 + 2) x 20, though no single image holds it.
  EXPECT_EQ(surface.Height(), 40040);
  // Still shown part by part.
  const QImage bottom = PaintShownArea(state, {0, 39960, 90, 40040});
  // The last vertex is at y = 2000 x 20 = 40000, which is row 40 of a part that starts at 39960.
  EXPECT_EQ(bottom.pixel(30, 40000 - 39960), qRgb(255, 255, 0));
  EXPECT_FALSE(FitsOneImage(32768, 10));
  EXPECT_TRUE(FitsOneImage(32767, 3000));
}

class SvgSurface : public SizedSurface {
 public:
  // Text is measured by the raster canvas's own function, so number boxes get the same size in
  // both kinds of drawing.
  SvgSurface() : SizedSurface(2500, 2500), canvas_(RasterCanvas::MeasureText) {}
  Canvas& CanvasForDrawing() override { return canvas_; }
  VectorCanvas canvas_;
};

TEST(SvgCanvas, HoldsTheSameDrawingAsVectors) {
  TreeTag t = MakeRootedTree({{2, 3}, {}, {}});
  SvgSurface surface;
  DrawStateTag state;
  DrawTree(state, t, surface);
  std::ostringstream out;
  WriteSvg(out, surface.canvas_, surface.Width(), surface.Height(), "DejaVu Sans", 11);
  const std::string svg = out.str();
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_NE(svg.find("width=\"120\" height=\"80\""), std::string::npos);
  EXPECT_EQ(count("<ellipse"), 3u);
  // Matches the two attributes side by side, so it depends on the order in which WriteSvg puts
  // them.
  EXPECT_EQ(count("fill=\"#ffff00\" stroke=\"#00ffff\""), 3u);
  EXPECT_EQ(count("<line"), 4u);  // each edge from both ends
  // As many blue strokes as lines: nothing but the edges is blue.
  EXPECT_EQ(count("stroke=\"#0000ff\""), 4u);
  // The root is at pixel (60, 20); the added half puts the ellipse on the middle of that pixel,
  // since whole SVG coordinates fall on pixel corners.
  EXPECT_NE(svg.find("<ellipse cx=\"60.5\" cy=\"20.5\" rx=\"6\" ry=\"6\""), std::string::npos);
  EXPECT_NE(svg.find(">3</text>"), std::string::npos);
}

}  // namespace
