/*
 * Takes a graph through the symmetry check, tree test, layout and first drawing. Asymmetric lists
 * stop it with a message before any rooting. A redraw repeats neither the checks nor the circle
 * layout.
 */
#include "draw/SelectedGraph.h"

#include "draw/Layout.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"

namespace {

// The symmetry check; asymmetric data shows the "Warning!" box.
bool SymmetricOrWarned(const TreeTag& g) {
  if (IsSymmetric(g) == 1) return true;
  ShowMessage({.caption = "Warning!", .text = "Assymmetric data in the graph stream."});
  return false;
}

}  // namespace

GraphKind CheckAndRootGraph(TreeTag& g) {
  if (!SymmetricOrWarned(g)) return GraphKind::Asymmetric;
  return RootIfTree(g) == 1 ? GraphKind::Tree : GraphKind::Graph;
}

void RedrawGraph(DrawStateTag& state, TreeTag& g, DrawingSurface& surface) {
  if (g.isTree == 1) {
    DrawTree(state, g, surface);
  } else {
    DrawGraph(state, g, surface);
  }
}

GraphKind DrawCheckedGraphFirst(DrawStateTag& state, TreeTag& g, DrawingSurface& surface) {
  const GraphKind kind = RootIfTree(g) == 1 ? GraphKind::Tree : GraphKind::Graph;
  if (kind == GraphKind::Graph) {
    // Must precede RedrawGraph, since DrawGraph uses the stored positions and neither resizes nor
    // scrolls. For 16 vertices the radius is (16 / 8 + 1) * 30 = 90, giving an image of 240 by
    // 220.
    LayoutCircle(g);
    // The image takes the circle's size, so no picture is cut off by an earlier tree's.
    const PictureExtent ring = RingExtent(g.vertexCount);
    surface.SetHorizontalScrollPosition(0);
    surface.SetVerticalScrollPosition(0);
    surface.SetWidth(ring.width);
    surface.SetHeight(ring.height);
  }
  RedrawGraph(state, g, surface);
  return kind;
}

GraphKind CheckAndDrawGraphFirst(DrawStateTag& state, TreeTag& g, DrawingSurface& surface) {
  return SymmetricOrWarned(g) ? DrawCheckedGraphFirst(state, g, surface) : GraphKind::Asymmetric;
}

bool IsLayered(const TreeTag& g, GraphKind kind) {
  // A point gets one fixed mark and a star its wheel, so neither has columns.
  return kind == GraphKind::Tree && g.shape != Shape::Point && g.shape != Shape::Star;
}
