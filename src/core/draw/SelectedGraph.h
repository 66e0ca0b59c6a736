#pragma once
// What happens to a graph selected for drawing, in the library window, the view and
// quenlor-cli alike: the checks, the rooting of a tree, and the first drawing.

#include <cstdint>

#include "draw/Render.h"
#include "graph/Graph.h"

// How far the steps went: asymmetric data stops at the symmetry check; a symmetric graph
// has been tree-tested; a tree has been rooted at vertex 1, levelled and classified.
enum class GraphKind : uint8_t { Asymmetric, Graph, Tree };

// The symmetry check (asymmetric data shows the "Warning!" box), then for symmetric data the
// tree test, and for a tree the rooting at vertex 1, the level table and the shape.
GraphKind CheckAndRootGraph(TreeTag& g);

// The drawing of an analysed graph, first or again: DrawTree for a tree, DrawGraph otherwise.
void RedrawGraph(DrawStateTag& state, TreeTag& g, DrawingSurface& surface);

// For data that passed the symmetry check: the tree test and a tree's rooting as
// CheckAndRootGraph does them, then for a graph that is not a tree its circle layout, with
// the surface scrolled home and sized to the circle, then the first drawing. Tree or Graph.
GraphKind DrawCheckedGraphFirst(DrawStateTag& state, TreeTag& g, DrawingSurface& surface);
// The symmetry check as CheckAndRootGraph makes it, then DrawCheckedGraphFirst.
// Asymmetric data is not drawn.
GraphKind CheckAndDrawGraphFirst(DrawStateTag& state, TreeTag& g, DrawingSurface& surface);

// A layered layout wrote columns (and the extent W, V): chains and trees.
bool IsLayered(const TreeTag& g, GraphKind kind);
