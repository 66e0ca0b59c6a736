#pragma once
// Where each vertex of a graph is drawn: the layered layout of a rooted tree,
// the wheel of a star and the circle of any other graph. Pure functions over
// the graph record; they write `column` (layered only), `x` and `y`.

#include <cstdint>

#include "graph/Graph.h"

// Pixel size of a picture.
struct PictureExtent {
  int32_t width = 0;
  int32_t height = 0;
};

// Layered drawing of a rooted tree (RootTree): root on top, one row per depth,
// 30 pixels between columns and 20 between rows, the columns exactly those of
// the quadratic reference layout in the tests (tests/support/DirectLayout.h).
// Returns W = (maxColumn - minColumn + 2) * 30 and V = (levels + 2) * 20. Reads
// the neighbour lists in their rooted order (the level table follows from them).
// O(n log n) time and O(n) memory for any shape, a path of a million vertices
// included; no recursion.
PictureExtent LayoutLayered(TreeTag& tree);

// A star (one centre, n - 1 >= 3 leaves, degrees set by rooting): the centre
// with the leaves on a circle around it.
void LayoutStar(TreeTag& tree);

// Any loaded graph: vertex i at angle i * 2pi / n on one circle. Nothing to do
// for a graph without vertices.
void LayoutCircle(TreeTag& tree);

// The box that the star and circle layouts of n vertices fill, margins
// included: the circle's diameter plus 60 across and plus 40 down.
PictureExtent RingExtent(int32_t vertexCount);
