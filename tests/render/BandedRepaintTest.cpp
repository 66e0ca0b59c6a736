// The repaint spread over bands gives the pixels of one repaint on the whole picture.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "BandedRepaint.h"
#include "RasterCanvas.h"
#include "draw/Render.h"
#include "support/GraphFixture.h"

namespace {

// A surface that only has a size: the repaint needs the target for its clear rectangle.
class Sized : public DrawingSurface {
 public:
  Sized(int32_t width, int32_t height) : width_(width), height_(height) {}
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  void SetWidth(int32_t) override {}
  void SetHeight(int32_t) override {}
  void SetHorizontalScrollPosition(int32_t) override {}
  void SetVerticalScrollPosition(int32_t) override {}
  void SetHorizontalScrollRange(int32_t) override {}
  void SetVerticalScrollRange(int32_t) override {}
  Canvas& CanvasForDrawing() override { return *canvas; }
  void DrawingDone() override {}
  RasterCanvas* canvas = nullptr;

 private:
  int32_t width_, height_;
};

struct Scene {
  TreeTag tree;
  Sized surface;
  RasterCanvas picture;
  DrawStateTag state;
  Scene(TreeTag t, int32_t width, int32_t height)
      : tree(std::move(t)), surface(width, height), picture({0, 0, width, height}) {
    surface.canvas = &picture;
    state.tree = &tree;
    state.target = &surface;
    state.canvas = &picture;
    state.visited.assign(static_cast<size_t>(tree.vertexCount), 0);
    ClearDrawing(state);
  }
};

TEST(BandedRepaint, GivesThePixelsOfOneRepaint) {
  std::mt19937 random(11);
  BandedRepaint banded;
  for (int trial = 0; trial < 40; ++trial) {
    const int n = trial % 4 == 0 ? 1 : static_cast<int>(random() % 300) + 2;
    const int32_t width = 60 + static_cast<int32_t>(random() % 300),
                  height = 30 + static_cast<int32_t>(random() % 200);
    TreeTag tree = MakeRandomTree(n, static_cast<uint32_t>(trial));
    // Some vertices beyond the picture, and many near band edges.
    std::vector<PixelPoint> at(static_cast<size_t>(n));
    for (PixelPoint& p : at) {
      p.x = static_cast<int32_t>(random() % static_cast<uint32_t>(width + 60)) - 30;
      p.y = static_cast<int32_t>(random() % static_cast<uint32_t>(height + 60)) - 30;
    }
    Scene whole(tree, width, height), parts(tree, width, height);
    for (int v = 1; v <= n; ++v) {
      SetVertexPixel(whole.tree, v, at[v - 1].x, at[v - 1].y);
      SetVertexPixel(parts.tree, v, at[v - 1].x, at[v - 1].y);
    }
    // Two repaints each, so that the bands' canvases are reused with moved vertices.
    for (int frame = 0; frame < 2; ++frame) {
      if (frame == 1) {
        for (int v = 1; v <= n; v += 2) {
          SetVertexPixel(whole.tree, v, at[v - 1].y % width, at[v - 1].x % height);
          SetVertexPixel(parts.tree, v, at[v - 1].y % width, at[v - 1].x % height);
        }
      }
      RepaintGraph(whole.state);
      const int bands = 2 + trial % 6;
      banded.Repaint(parts.state, parts.picture, bands);
      ASSERT_TRUE(parts.picture.Image() == whole.picture.Image())
          << "trial " << trial << " frame " << frame << ", " << bands << " bands, " << width << " x "
          << height;
      EXPECT_EQ(parts.picture.PenPosition().x, whole.picture.PenPosition().x);
      EXPECT_EQ(parts.picture.PenPosition().y, whole.picture.PenPosition().y);
      EXPECT_EQ(parts.state.visited, whole.state.visited);
    }
  }
}

// Marks of other sizes (down to none, whose fill cannot be repeated band by band) and fills of
// every colour the marks' own colours could clash with, on two pictures at once from two threads,
// so that one of them finds the workers taken.
TEST(BandedRepaint, GivesThePixelsOfOneRepaintForAnyMarkAndFill) {
  struct Case {
    int32_t radius;
    Color fill;
  };
  const Case cases[] = {{6, colors::kYellow}, {6, colors::kWhite},  {6, colors::kAqua}, {6, colors::kBlue},
                        {0, colors::kYellow}, {1, colors::kYellow}, {2, {200, 10, 10}}, {9, colors::kWhite}};
  auto check = [](const Case& c, uint32_t seed) {
    std::mt19937 random(seed);
    const int n = 700;
    TreeTag tree = MakeRandomTree(n, seed);
    Highlight highlight;
    highlight.fill.assign(static_cast<size_t>(n), c.fill);
    highlight.own.assign(static_cast<size_t>(n), 0);
    for (int v = 0; v < n; v += 2) highlight.own[static_cast<size_t>(v)] = 1;
    Scene whole(tree, 400, 300), parts(tree, 400, 300);
    for (Scene* scene : {&whole, &parts}) {
      scene->state.radius = c.radius;
      scene->state.highlight = &highlight;
    }
    for (int v = 1; v <= n; ++v) {
      const int32_t x = static_cast<int32_t>(random() % 440) - 20,
                    y = static_cast<int32_t>(random() % 340) - 20;
      SetVertexPixel(whole.tree, v, x, y);
      SetVertexPixel(parts.tree, v, x, y);
    }
    BandedRepaint banded;
    RepaintGraph(whole.state);
    banded.Repaint(parts.state, parts.picture, 9);
    return parts.picture.Image() == whole.picture.Image() && parts.state.visited == whole.state.visited &&
           parts.picture.PenPosition() == whole.picture.PenPosition() &&
           parts.picture.BrushColor() == whole.picture.BrushColor();
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    bool other = false;
    std::thread beside([&] { other = check(cases[k], static_cast<uint32_t>(100 + k)); });
    EXPECT_TRUE(check(cases[k], static_cast<uint32_t>(k))) << "radius " << cases[k].radius << ", case " << k;
    beside.join();
    EXPECT_TRUE(other) << "radius " << cases[k].radius << ", case " << k << " beside";
  }
}

}  // namespace
