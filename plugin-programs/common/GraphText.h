#pragma once
// The plug-in input file: one or more graph texts (name line, vertex count, one list per vertex
// closed by 0, a `*` line). Each is read by the library window's own reader, so a plug-in sees
// what the window shows: numbers in a list that are no vertex (above N, negative) are skipped.
// What the reader cannot take (no count, a list cut short, no `*` line) is refused, because a
// plug-in must not guess at what it was given.

#include <string>
#include <vector>

#include "graph/SimpleGraph.h"

struct GraphTexts {
  std::vector<std::string> names;
  std::vector<SimpleGraph> graphs;  // the lists made plain, 0-based
  std::string error;                // empty when the whole file was well formed; names no file
};

// Reads every graph text of the file at path. Refused: a file that cannot be read (or is no
// regular file), a missing count, list end or `*` line, lists that a neighbour does not return
// (asymmetric), and anything after the last `*` line other than blanks.
GraphTexts ReadGraphTexts(const std::string& path);

// A graph from the 1-based lists of each vertex, made plain (for programs that make graphs
// of their own).
SimpleGraph GraphFromLists(const std::vector<std::vector<int>>& lists);
