#pragma once
// The facts about one graph, as the lines of a readable report.

#include <string>
#include <vector>

#include "graph/SimpleGraph.h"

std::vector<std::string> DescribeGraph(const std::string& name, const SimpleGraph& g);

// For a tree: a text that two trees share exactly when they are isomorphic. The tree is hung
// from its centre (from the middle of its central edge when it has two centres) and written as
// nested parentheses, one pair per vertex, the children of each vertex in a fixed order of
// rooted trees; with two centres the two halves follow one another.
std::string CanonicalForm(const SimpleGraph& tree);
