#pragma once
// What the library window does with a selected graph, for the commands that
// report or draw a graph as the window shows it.

#include "draw/Render.h"
#include "draw/SizedSurface.h"
#include "graph/Graph.h"

// How far the library window's steps went on the graph.
struct Steps {
  bool symmetric = false;
  bool treeTested = false;
  bool rooted = false;  // rooted at 1, levels built, classified
};

// The symmetry check (with its box), the tree test, and for a tree rooting at
// vertex 1, the level table and the shape.
Steps RunLibraryWindowSteps(TreeTag& g);

// The window's drawing after those steps: DrawTree for a tree; LayoutCircle and
// DrawGraph for any other symmetric graph, on an image the size of its circle
// (the window would keep whatever size its image had). False when nothing is
// drawn (asymmetric data).
bool DrawAsLibraryWindow(TreeTag& g, const Steps& steps, SizedSurface& surface, DrawStateTag& state);

// A layered layout wrote columns (and the extent W, V): chains and trees.
bool IsLayered(const TreeTag& g, const Steps& steps);
