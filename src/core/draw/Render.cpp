/*
 * Draws a graph by walking it depth first and passing positions through the canvas pen: the walk
 * moves the pen to a vertex, and DrawVertexMark paints wherever the pen stands. DrawTree and
 * DrawGraph bind graph, surface and canvas to the shared state, record the picture kind and draw;
 * PaintPicture reads that kind to repeat the drawing on another canvas. Each walk needs
 * ClearDrawing first, for the radius, and visited flags that are sized and zeroed.
 */
#include "draw/Render.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "graph/Messages.h"

namespace {

constexpr PixelPoint kPointMark{30, 20};

// Sizes are computed in 64 bits and cut to the int32_t range: a level width of 100,000,000 gives
// 3,000,000,060 pixels, which becomes 2,147,483,647.
int32_t Clamp(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

void AllocateVisited(DrawStateTag& state) {
  try {
    state.visited.assign(static_cast<size_t>(std::max(0, state.tree->vertexCount)), 0);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

// Swapping with an empty temporary gives the memory back, which clear() need not do, and leaves
// the vector empty, the sign by which PaintPicture knows to allocate flags itself.
void FreeVisited(DrawStateTag& state) { std::vector<uint8_t>().swap(state.visited); }

Color FillOf(const DrawStateTag& state, int32_t v) {
  const Highlight* h = state.highlight;
  const size_t at = static_cast<size_t>(v) - 1;
  return h && at < h->own.size() && h->own[at] ? h->fill[at] : colors::kYellow;
}

bool IsThick(const DrawStateTag& state, int32_t a, int32_t b) {
  const Highlight* h = state.highlight;
  // The pairs have the smaller vertex first, so an edge walked from 5 to 2 is looked up as (2, 5);
  // the search relies on the list being sorted.
  return h && std::binary_search(h->thick.begin(), h->thick.end(), std::pair{std::min(a, b), std::max(a, b)});
}

// The line beside the one just drawn from `from` to `to`, one pixel to each side
// across its longer axis; the pen ends at `to` as before.
void ThickenLine(Canvas& canvas, PixelPoint from, PixelPoint to) {
  // Taken in 64 bits so the differences cannot overflow. From (30, 20) to (60, 40) the x distance
  // is longer, so the copies run one pixel above and one below; a tie counts as along x.
  const bool alongX = std::abs(int64_t{to.x} - from.x) >= std::abs(int64_t{to.y} - from.y);
  for (int32_t side : {-1, 1}) {
    const int32_t dx = alongX ? 0 : side, dy = alongX ? side : 0;
    canvas.MoveTo(from.x + dx, from.y + dy);
    canvas.LineTo(to.x + dx, to.y + dy);
  }
  // DrawFromVertex takes the pen position as that of the vertex it enters next, so a pen left one
  // pixel off would shift that vertex's mark and lines.
  canvas.MoveTo(to.x, to.y);
}

// The drawing step of the picture kind, after the target has been cleared.
void DrawPicture(DrawStateTag& state) {
  Canvas& canvas = *state.canvas;
  const TreeTag& t = *state.tree;
  switch (state.picture) {
    case PictureKind::PointMark:
      canvas.MoveTo(kPointMark.x, kPointMark.y);
      DrawVertexMark(state, 1);
      break;
    case PictureKind::FromRoot: {
      const PixelPoint root = GetVertexPixel(t, t.root);
      canvas.MoveTo(root.x, root.y);
      DrawFromVertex(state, t.root);
      break;
    }
    case PictureKind::FromVertex1:
      RepaintGraph(state);
      break;
    case PictureKind::None:
      break;
  }
}

}  // namespace

void ClearDrawing(DrawStateTag& state) {
  Canvas& canvas = *state.canvas;
  canvas.SetPenColor(colors::kWhite);
  canvas.SetBrushColor(colors::kWhite);
  state.clearRect = {0, 0, state.target->Width(), state.target->Height()};
  canvas.FillRect(state.clearRect);
  canvas.SetPenColor(colors::kBlue);
  canvas.SetBrushColor(colors::kBlue);
  state.radius = 6;
}

void DrawVertexMark(DrawStateTag& state, int32_t v) {
  Canvas& canvas = *state.canvas;
  const PixelPoint p = canvas.PenPosition();
  const int32_t r = state.radius;
  canvas.SetBrushColor(colors::kWhite);
  canvas.TextOut(p.x + r + 2, p.y - r - 2, std::to_string(v));
  canvas.SetPenColor(colors::kAqua);
  canvas.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
  canvas.SetBrushColor(FillOf(state, v));
  // The fill is bounded by aqua, so the rim must already be drawn in that colour.
  canvas.FloodFill(p.x, p.y, colors::kAqua);
  canvas.MoveTo(p.x, p.y);
}

void DrawFromVertex(DrawStateTag& state, int32_t v) {
  Canvas& canvas = *state.canvas;
  const TreeTag& t = *state.tree;
  // One frame per vertex being drawn: where its list goes on and the pen
  // position P it came in with.
  struct Frame {
    int32_t vertex;
    int32_t next;
    PixelPoint pen;
  };
  std::vector<Frame> stack;
  // Expects the pen to be at u already, since the frame keeps that position for returning to u. A
  // vertex seen before gets no second frame, which ends the walk on cycles.
  auto enter = [&](int32_t u) {
    if (state.visited[u - 1]) return false;
    state.visited[u - 1] = 1;
    stack.push_back({u, t.offsets[u - 1], canvas.PenPosition()});
    return true;
  };
  enter(v);
  while (!stack.empty()) {
    // enter() may reallocate the stack, so top must not be used once it has returned true.
    Frame& top = stack.back();
    if (top.next < t.offsets[top.vertex]) {
      const int32_t u = t.neighbours[top.next++];
      const PixelPoint back = top.pen;
      // Set again for each edge, because a mark drawn in between leaves the pen aqua.
      canvas.SetPenColor(colors::kBlue);
      const PixelPoint to = GetVertexPixel(t, u);
      const PixelPoint from = canvas.PenPosition();
      canvas.LineTo(to.x, to.y);
      if (state.highlight && IsThick(state, top.vertex, u)) ThickenLine(canvas, from, to);
      // The line to a visited neighbour is still drawn, then the pen returns. On a path 1-2 the
      // walk draws 1 to 2, then 2 to 1 from the other list, then marks 2 and finally 1.
      if (!enter(u)) canvas.MoveTo(back.x, back.y);
    } else {
      DrawVertexMark(state, top.vertex);
      stack.pop_back();
      if (!stack.empty()) canvas.MoveTo(stack.back().pen.x, stack.back().pen.y);
    }
  }
}

void RepaintGraph(DrawStateTag& state) {
  Canvas& canvas = *state.canvas;
  canvas.SetBrushColor(colors::kWhite);
  canvas.FillRect(state.clearRect);
  canvas.SetBrushColor(colors::kBlue);
  if (state.tree->vertexCount < 1) return;
  const PixelPoint first = GetVertexPixel(*state.tree, 1);
  canvas.MoveTo(first.x, first.y);
  std::fill(state.visited.begin(), state.visited.end(), 0);
  DrawFromVertex(state, 1);
}

void DrawTree(DrawStateTag& state, TreeTag& tree, DrawingSurface& surface) {
  state.tree = &tree;
  state.target = &surface;
  const int64_t levels = tree.vertices[tree.root - 1].height;
  // Laid out first so that the image can be given the picture's own size.
  PictureExtent picture{90, 60};
  if (tree.shape == Shape::Star) {
    LayoutStar(tree);
    picture = RingExtent(tree.vertexCount);
    state.picture = PictureKind::FromRoot;
  } else if (tree.shape == Shape::Point) {
    state.picture = PictureKind::PointMark;
  } else {
    picture = LayoutLayered(tree);
    state.picture = PictureKind::FromRoot;
  }
  surface.SetHorizontalScrollPosition(0);
  surface.SetWidth(std::max(Clamp((int64_t{tree.maxLevelWidth} + 2) * 30), picture.width));
  surface.SetVerticalScrollPosition(0);
  surface.SetHeight(std::max(Clamp((levels + 2) * 20), picture.height));
  if (state.picture == PictureKind::FromRoot && tree.shape != Shape::Star) {
    surface.SetHorizontalScrollRange(picture.width);
    surface.SetVerticalScrollRange(picture.height);
  }
  state.canvas = &surface.CanvasForDrawing();
  // Reads the width and height from the surface, so the resizing has to come first.
  ClearDrawing(state);
  AllocateVisited(state);
  DrawPicture(state);
  state.canvas = nullptr;
  FreeVisited(state);
  surface.DrawingDone();
}

void DrawGraph(DrawStateTag& state, TreeTag& graph, DrawingSurface& surface) {
  state.tree = &graph;
  state.target = &surface;
  AllocateVisited(state);
  state.canvas = &surface.CanvasForDrawing();
  state.picture = PictureKind::FromVertex1;
  ClearDrawing(state);
  RepaintGraph(state);
  FreeVisited(state);
  surface.DrawingDone();
}

void PaintPicture(DrawStateTag& state, Canvas& canvas) {
  if (state.tree == nullptr || state.target == nullptr || state.picture == PictureKind::None) return;
  Canvas* const bound = state.canvas;
  // A state that keeps its flags (the view window's) keeps them, cleared.
  const bool ownFlags = state.visited.empty();
  state.canvas = &canvas;
  ClearDrawing(state);
  if (ownFlags) AllocateVisited(state);
  // Kept flags may still hold the marks of the last walk, and the FromRoot case does not reset
  // them; with the root's flag set, the walk would end before drawing anything.
  std::fill(state.visited.begin(), state.visited.end(), 0);
  DrawPicture(state);
  if (ownFlags) FreeVisited(state);
  state.canvas = bound;
}

void SetVertexPixel(TreeTag& graph, int32_t v, int32_t x, int32_t y) {
  graph.vertices[v - 1].x = x;
  graph.vertices[v - 1].y = y;
}

PixelPoint GetVertexPixel(const TreeTag& graph, int32_t v) {
  return {graph.vertices[v - 1].x, graph.vertices[v - 1].y};
}
