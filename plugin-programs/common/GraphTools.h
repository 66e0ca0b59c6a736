#pragma once
// Graph helpers shared by the search plug-ins: components, distances, rooting and the
// classes of isomorphic rooted subtrees.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "graph/SimpleGraph.h"

struct Components {
  std::vector<int32_t> of;  // component of each vertex, numbered 0.. in order of the lowest vertex
  int32_t count = 0;
};
Components FindComponents(const SimpleGraph& g);

// Connected, at least one vertex, no cycle and no loop: the kernels' tree test.
bool IsTree(const SimpleGraph& g);
// No cycle once loops are left out.
bool IsForestIgnoringLoops(const SimpleGraph& g);

// Edge counts from source; -1 where unreachable.
std::vector<int32_t> Distances(const SimpleGraph& g, int32_t source);

// A tree (or the component of root in a forest) hung from root.
struct RootedTree {
  int32_t root = 0;
  std::vector<int32_t> parent;  // -1 for the root and for vertices outside root's component
  std::vector<int32_t> order;   // breadth-first from root: parents before children
  // A vertex's children stand together in order, ascending: childCount[v] of them from
  // firstChild[v].
  std::vector<int32_t> firstChild, childCount;
  std::span<const int32_t> Children(int32_t v) const {
    return {order.data() + firstChild[v], static_cast<size_t>(childCount[v])};
  }
};
RootedTree RootAt(const SimpleGraph& g, int32_t root);

// Classes of isomorphic rooted subtrees: type[v] == type[w] exactly when the subtrees below v
// and w are isomorphic as rooted trees. Types are numbered by subtree height first, then by the
// sorted list of the children's types, so the numbering follows an order of rooted trees that
// does not depend on how a tree is labelled, and children sorted by type come in canonical order.
struct SubtreeTypes {
  using Group = std::pair<int32_t, int32_t>;  // a child type and how often it occurs
  std::vector<int32_t> type;                  // per vertex of the rooted tree's component, -1 elsewhere
  std::vector<int32_t> height;                // per type: edges on the longest downward path
  // Per type t: the distinct children's types (ascending) with their counts, in
  // groups[groupStart[t] .. groupStart[t + 1] - 1].
  std::vector<int32_t> groupStart{0};
  std::vector<Group> groups;
  int32_t Count() const { return static_cast<int32_t>(groupStart.size()) - 1; }
  std::span<const Group> ChildTypes(int32_t t) const {
    return {groups.data() + groupStart[t], static_cast<size_t>(groupStart[t + 1] - groupStart[t])};
  }
};
SubtreeTypes ClassifySubtrees(const RootedTree& t);
