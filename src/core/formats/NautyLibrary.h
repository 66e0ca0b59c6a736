#pragma once
// Graph files of other tools opened in place as libraries: nauty's graph6 and sparse6
// (.g6, .s6; one graph a line, the two may be mixed) and edge lists (.edges). The index
// holds where each graph starts (its line, or its "n m" header) and the vertex count;
// loading decodes that one graph into library lists as convert writes them. Graphs are
// named G1, G2, ... in file order, as convert names them. The library functions of
// LibraryFile.h come here for such a path, so every window and command takes these files.

#include <cstdint>
#include <string>

#include "graph/Graph.h"

struct LibraryNotes;

// True for a path whose extension (any case) is .g6, .s6 or .edges.
bool IsNautyLibrary(const std::string& path);

// A graph6/sparse6 line that is no graph (incremental sparse6 included) is skipped and noted
// with its line number; an edge list ends at the first graph that cannot be read, which is
// noted. Empty lines are skipped. False when the file cannot be opened.
bool ReadNautyIndex(const std::string& path, LibraryIndex& index, LibraryNotes* notes);
// The graph starting at offset, named name (or by its place in the file when name is
// empty); vertexCount 0 when none can be read there.
void LoadNautyGraph(const std::string& path, int64_t offset, const std::string& name, TreeTag& g);
// The graph text of the graph starting at offset, appended to out; false when none starts there.
bool CopyNautyGraphText(const std::string& path, int64_t offset, std::string& out);
