#pragma once
// Drawing a graph into an image: white background, blue edges, for each vertex
// a yellow disc with an aqua rim and its number above it to the right.
//
// How a window uses it. The window owns one DrawStateTag and implements
// DrawingSurface for its image and the scroll box around it. For a tree (rooted,
// with level table and shape) it calls DrawTree(state, tree, surface); for any
// other graph LayoutCircle(tree) and then DrawGraph(state, tree, surface). On a
// resize it calls DrawTree again for a tree, DrawGraph alone otherwise. When it
// scrolls or must repaint, it calls PaintPicture(state, canvas) with a canvas
// over the part it shows: that draws the same picture again, without laying it
// out, and gives exactly the pixels of the whole picture inside that part.
//
// Large pictures. A path of a million vertices is 20,000,040 pixels tall and a
// star of 100,000 leaves 750,000 pixels square, so no surface should hold the
// whole image. A window's surface keeps only the size DrawTree sets (its scroll
// extent) and hands out a canvas over what it shows (the viewport at the scroll
// position, kPaintMargin pixels wider on every side, see below); memory is then
// bounded by the viewport whatever the picture's size. Drawing walks every
// vertex and edge, but edges and marks outside the canvas cost a bounds test.
//
// Image size. DrawTree sizes the image to (maxLevelWidth + 2) x 30 by
// (levels + 2) x 20, and never smaller than the picture itself: the layered
// layout's extent W x V, or for a star the box of its circle (RingExtent). The
// width alone would cut off trees whose columns have gaps and every star of
// eight or more vertices. The scroll ranges it sets (W, V for a layered tree)
// therefore never exceed the image, and a surface can scroll over the image.

#include <cstdint>
#include <utility>
#include <vector>

#include "draw/Canvas.h"
#include "draw/Layout.h"
#include "graph/Graph.h"

// The image control and its scroll box, as the drawing sees them.
class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual void SetWidth(int32_t width) = 0;
  virtual void SetHeight(int32_t height) = 0;
  virtual void SetHorizontalScrollPosition(int32_t position) = 0;
  virtual void SetVerticalScrollPosition(int32_t position) = 0;
  virtual void SetHorizontalScrollRange(int32_t range) = 0;
  virtual void SetVerticalScrollRange(int32_t range) = 0;
  // The canvas over the part of the image to draw now (all of it, or what is
  // shown plus kPaintMargin). It stays valid until the next call or the end of
  // the surface.
  virtual Canvas& CanvasForDrawing() = 0;
  // The drawing into that canvas is complete and can be shown.
  virtual void DrawingDone() = 0;
};

// A canvas reaching this far beyond a shown area gives every mark cut by the
// area's edge whole (a mark with its rim box lies within 13 pixels of its
// centre), so the flood fill inside it comes out as in the whole picture.
constexpr int32_t kPaintMargin = 16;

// Marks laid over a picture (the report window's substitution): some vertices
// filled with colours of their own instead of yellow, some edges drawn three
// pixels thick. A state without one draws the plain picture.
struct Highlight {
  std::vector<Color> fill;   // per vertex v at v - 1; yellow where the vertex has none
  std::vector<uint8_t> own;  // per vertex: 1 where fill holds its colour
  // Thick edges as (smaller, larger) vertex pairs, sorted.
  std::vector<std::pair<int32_t, int32_t>> thick;
};

// What the last DrawTree or DrawGraph drew, so that PaintPicture can repeat it.
enum class PictureKind : uint8_t { None, PointMark, FromRoot, FromVertex1 };

struct DrawStateTag {
  TreeTag* tree = nullptr;           // not owned
  DrawingSurface* target = nullptr;  // not owned
  Canvas* canvas = nullptr;          // the target's canvas while bound
  PixelRect clearRect;               // (0, 0, width, height) of the target at the last ClearDrawing
  int32_t radius = 0;                // of a vertex mark; 6 after ClearDrawing
  std::vector<uint8_t> visited;      // per vertex, v at v - 1
  PictureKind picture = PictureKind::None;
  const Highlight* highlight = nullptr;  // not owned; none for the plain picture
};

namespace colors {
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlue{0, 0, 255};
constexpr Color kAqua{0, 255, 255};
constexpr Color kYellow{255, 255, 0};
}  // namespace colors

// Sizes the image, clears it, lays the tree out by its shape (star: LayoutStar;
// point: a single mark at (30, 20); otherwise LayoutLayered, whose W and V
// become the scroll ranges) and draws it from the root. The state keeps no
// canvas afterwards.
void DrawTree(DrawStateTag& state, TreeTag& tree, DrawingSurface& surface);
// Clears the image and draws the graph from vertex 1 at its stored positions;
// neither resizes nor scrolls. The canvas stays bound.
void DrawGraph(DrawStateTag& state, TreeTag& graph, DrawingSurface& surface);
// Paints the whole target white; pen and brush blue; radius 6.
void ClearDrawing(DrawStateTag& state);
// Paints clearRect white and draws the graph from vertex 1; needs the visited flags.
void RepaintGraph(DrawStateTag& state);
// Depth-first lines and marks from v, with the pen at v's position. Runs without
// recursion, in the order of the written recursive walk.
void DrawFromVertex(DrawStateTag& state, int32_t v);
// v's number in a white box from (x + 8, y - 8), then the disc, at the pen position.
void DrawVertexMark(DrawStateTag& state, int32_t v);
void SetVertexPixel(TreeTag& graph, int32_t v, int32_t x, int32_t y);
PixelPoint GetVertexPixel(const TreeTag& graph, int32_t v);

// Draws the picture of the last DrawTree or DrawGraph of this state again onto
// any canvas (typically one over the shown part), without laying it out.
void PaintPicture(DrawStateTag& state, Canvas& canvas);
