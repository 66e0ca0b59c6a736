#pragma once
// Symmetry check, tree test, classification, rooting and level table.
// Each runs in O(n + m) time for n vertices and m list entries, and none recurses,
// so graphs of a million vertices are fine.

#include "graph/Graph.h"

// 1 when j occurs in vertex i's neighbour segment; 0 otherwise and for i outside 1..n.
int IsAdjacent(const TreeTag& g, int i, int j);
// 1 when IsAdjacent(i, j) equals IsAdjacent(j, i) for every pair of vertices.
int IsSymmetric(const TreeTag& g);
// Sets edgeCount, componentCount, cyclomaticNumber; the caller stores the result in isTree.
// A pair listed several times counts once, a vertex that lists itself adds one edge.
// A graph without vertices shows the "Error in data" box and is not a tree.
int IsTree(TreeTag& g);
// Sets shape from the degrees that RootTree set.
void Classify(TreeTag& g);
// Roots a symmetric graph that passed IsTree at vertex r: each segment becomes parent first,
// then the children in file order; sets root, depth, height and degree. A neighbour repeated
// in a segment is collapsed into its first occurrence first. Does nothing for r outside 1..n.
void RootTree(TreeTag& g, int r);
// Builds levels and maxLevelWidth of a rooted graph; nothing before RootTree.
void BuildLevels(TreeTag& g);
void FreeLevels(TreeTag& g);

// What the windows do with a graph that passed the symmetry check: the tree test,
// stored in isTree, and for a tree rooting at vertex root, the level table and the
// shape. Returns isTree.
int RootIfTree(TreeTag& g, int root = 1);

// The centre of a tree (the vertex or the two adjacent vertices left when leaves are peeled
// off round by round); of two, the lower-numbered. 0 for a graph without vertices.
int32_t TreeCentre(const TreeTag& g);
