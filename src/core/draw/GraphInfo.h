#pragma once
// What a window says of a library and its selected graph when asked ("Graph Info..."): the
// facts behind a picture that shows less than the graph, or nothing at all.

#include <cstdint>
#include <optional>
#include <string>

#include "draw/SelectedGraph.h"
#include "graph/Graph.h"

// The vertices reachable from vertex 1, itself included: what a drawing from vertex 1 shows.
// 0 for a graph without vertices.
int32_t ReachableFromVertex1(const TreeTag& g);

// What the library window knows of its selection.
struct GraphInfoSubject {
  std::string libraryPath;
  int32_t count = 0;               // graphs in the library
  int32_t selected = 0;            // the selected graph's number
  const TreeTag* graph = nullptr;  // loaded and analysed as far as kind says
  GraphKind kind = GraphKind::Graph;
  // The graph the picture shows when the selected one is not drawn; null when none.
  const TreeTag* pictured = nullptr;
};

// Lines of "label: fact": the library, the count, the selected graph's symmetry, vertices,
// edges, components and whether it is a tree, what the library window's picture shows of it
// and what Tools > Draw would show.
std::string GraphInfoText(const GraphInfoSubject& subject);
