#pragma once
// Symmetry check, tree test, classification, rooting and level table.

#include "graph/Graph.h"

int IsAdjacent(const TreeTag& g, int i, int j);
int IsSymmetric(const TreeTag& g);
// Sets edgeCount, componentCount, cyclomaticNumber; the caller stores the result in isTree.
int IsTree(TreeTag& g);
// Sets shape from the degrees that RootTree set.
void Classify(TreeTag& g);
void RootTree(TreeTag& g, int r);
void BuildLevels(TreeTag& g);
void FreeLevels(TreeTag& g);
