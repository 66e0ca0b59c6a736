/*
 * Builds the report on a selected graph as one string, line by line. Asymmetric lists end it
 * early, with the one-sided entry named if the search returns one. Otherwise DescribePictures
 * words what the picture and the view show, and it counts reachable vertices just for a graph that
 * is not a tree, since a tree is connected.
 */
#include "draw/GraphInfo.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "graph/Messages.h"
#include "graph/SimpleGraph.h"

namespace {

std::string Number(int64_t n) { return std::to_string(n); }

std::string Vertices(int64_t n) { return Number(n) + (n == 1 ? " vertex" : " vertices"); }

std::string ShapeName(Shape shape) {
  switch (shape) {
    case Shape::Point:
      return "a single vertex";
    case Shape::Chain:
      return "a chain";
    case Shape::Star:
      return "a star";
    default:
      return "a tree";
  }
}

std::string TreePicture(const TreeTag& g) {
  switch (g.shape) {
    case Shape::Point:
      return "its one vertex.";
    case Shape::Star:
      return "the star as a wheel about its centre, all " + Vertices(g.vertexCount) + ".";
    // Chains land here too, because they are drawn in layers like other trees.
    default:
      return "the tree rooted at vertex 1, in layers, all " + Vertices(g.vertexCount) + ".";
  }
}

// What the library window's picture and a view show of a symmetric graph.
void DescribePictures(const TreeTag& g, GraphKind kind, std::string& picture, std::string& view) {
  const int32_t n = g.vertexCount;
  if (n == 0) {
    picture = "empty: the graph has no vertex to draw.";
    view = "an empty view.";
    return;
  }
  if (n == 1) {
    view = "drawn once, as here, without animation.";
  } else {
    // Left without a full stop: the branches below end it with "." or with the count of vertices
    // drawn.
    view = "an animation of all " + Vertices(n);
  }
  if (kind == GraphKind::Tree) {
    picture = TreePicture(g);
    if (n > 1) view += ".";
    return;
  }
  const int32_t drawn = ReachableFromVertex1(g);
  picture = "on a circle, drawn from vertex 1: ";
  if (drawn == n) {
    picture += "all " + Vertices(n) + ".";
    if (n > 1) view += ".";
    return;
  }
  // With 5 vertices and 3 reachable this reads "3 of the 5 vertices, the component of vertex 1".
  picture += Number(drawn) + " of the " + Vertices(n) +
             ", the component of vertex 1; the other components are not drawn.";
  if (n > 1) view += ", of which the " + Number(drawn) + " reachable from vertex 1 are drawn.";
}

}  // namespace

// Depth-first walk with its own stack, so a long path cannot exhaust the call stack. Vertex
// numbers start at 1, table slots at 0.
int32_t ReachableFromVertex1(const TreeTag& g) {
  const int32_t n = g.vertexCount;
  if (n <= 0) return 0;
  std::vector<uint8_t> seen = AllocateTable<uint8_t>(static_cast<size_t>(n), 0);
  std::vector<int32_t> stack{1};
  seen[0] = 1;
  int32_t reached = 1;
  while (!stack.empty()) {
    const int32_t v = stack.back();
    stack.pop_back();
    for (int32_t p = g.offsets[v - 1]; p < g.offsets[v]; ++p) {
      const int32_t u = g.neighbours[p];
      // The range tests must come first, as u = 0 would index seen[-1].
      if (u < 1 || u > n || seen[u - 1]) continue;
      // Marking on push, not on pop, lets a vertex enter the stack once, so repeated neighbours
      // and cycles don't inflate the count.
      seen[u - 1] = 1;
      ++reached;
      stack.push_back(u);
    }
  }
  return reached;
}

std::string GraphInfoText(const GraphInfoSubject& subject) {
  // The graph pointer must be set by the caller; pictured may stay null and is tested below.
  const TreeTag& g = *subject.graph;
  std::string text = "Library: " + subject.libraryPath + "\n";
  text += "Graphs: " + Number(subject.count) + "\n\n";
  text += "Graph " + Number(subject.selected) + ": " + g.name + "\n";
  text += "Vertices: " + Number(g.vertexCount) + "\n";
  if (subject.kind == GraphKind::Asymmetric) {
    std::optional<Asymmetry> entry;
    try {
      entry = FirstAsymmetry(ViewOf(g), ListMatch::Presence, AsymmetryOrder::List);
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    }
    text += "Lists: not symmetric";
    // If vertex 2 lists 5 but not the reverse, this adds "vertex 2 lists 5, which does not list
    // 2".
    if (entry) {
      text += ": vertex " + Number(entry->lister) + " lists " + Number(entry->listed) +
              ", which does not list " + Number(entry->lister);
    }
    text += "\nEdges, components, tree: not examined, as the lists are not symmetric\n";
    text += "Picture: not drawn; ";
    text += subject.pictured ? "the picture still shows " + subject.pictured->name + ".\n"
                             : "the picture is empty.\n";
    text += "Tools > Draw: an empty view.";
    return text;
  }
  text += "Lists: symmetric\n";
  text += "Edges: " + Number(g.edgeCount) + "\n";
  text += "Components: " + Number(g.componentCount) + "\n";
  // The shape is read for trees alone.
  text +=
      "Tree: " + (subject.kind == GraphKind::Tree ? "yes, " + ShapeName(g.shape) : std::string("no")) + "\n";
  std::string picture, view;
  DescribePictures(g, subject.kind, picture, view);
  text += "Picture: " + picture + "\n";
  text += "Tools > Draw: " + view;
  return text;
}
