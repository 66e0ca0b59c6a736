/*
 * Empties the record's four tables; counts, root, shape and name stay.
 */
#include "graph/Graph.h"

void FreeGraph(TreeTag& g) {
  g.levels = {};
  g.vertices = {};
  g.neighbours = {};
  g.offsets = {};
}
