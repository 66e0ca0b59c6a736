/*
 * Checks a loaded graph and then draws it by what the checks found: a rooted tree as a tree, other
 * symmetric graphs on a circle, asymmetric data not at all.
 */
#include "LibraryWindowSteps.h"

#include "draw/Layout.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"

Steps RunLibraryWindowSteps(TreeTag& g) {
  Steps steps;
  steps.symmetric = IsSymmetric(g) == 1;
  // Stopping here leaves treeTested false, so a caller can tell a test that did not run from one
  // that found no tree.
  if (!steps.symmetric) {
    ShowMessage({.caption = "Warning!", .text = "Assymmetric data in the graph stream."});
    return steps;
  }
  steps.treeTested = true;
  steps.rooted = AnalyseSymmetricGraph(g) == 1;
  return steps;
}

bool DrawAsLibraryWindow(TreeTag& g, const Steps& steps, SizedSurface& surface, DrawStateTag& state) {
  if (steps.rooted) {
    DrawTree(state, g, surface);
    return true;
  }
  if (!steps.symmetric) return false;
  LayoutCircle(g);
  const PictureExtent ring = RingExtent(g.vertexCount);
  surface.SetWidth(ring.width);
  surface.SetHeight(ring.height);
  DrawGraph(state, g, surface);
  return true;
}

bool IsLayered(const TreeTag& g, const Steps& steps) {
  return steps.rooted && g.shape != Shape::Point && g.shape != Shape::Star;
}
