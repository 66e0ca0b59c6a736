#pragma once
// The plug-in input file: one or more graph texts (name line, vertex count, one list per vertex
// closed by 0, a `*` line), read strictly, because a plug-in must not guess at what it was given.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One graph as the plug-ins work on it. Vertex v of the file is index v-1 here. Each list is
// sorted, holds every neighbour once and never the vertex itself; a vertex that lists itself
// has a loop instead.
struct PluginGraph {
  std::string name;
  int32_t n = 0;
  std::vector<int32_t> offsets;  // n+1 entries
  std::vector<int32_t> neighbours;
  std::vector<uint8_t> loop;

  std::span<const int32_t> Neighbours(int32_t v) const {
    return {neighbours.data() + offsets[v], neighbours.data() + offsets[v + 1]};
  }
  int32_t Degree(int32_t v) const { return offsets[v + 1] - offsets[v]; }
  // Each pair once, each loop once.
  int64_t EdgeCount() const;
  int64_t LoopCount() const;
};

struct GraphTextResult {
  std::vector<PluginGraph> graphs;
  std::string error;  // empty when the whole text was well formed
};

// Reads every graph text in text. Rejected: a missing name, count, list end or `*` line,
// anything that is not a plain decimal number, a neighbour outside 1..N, a list that its
// neighbour does not return (asymmetric), and text after the last `*` line other than blanks.
GraphTextResult ParseGraphTexts(std::string_view text);

// The whole file at path; false with a message when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

// A graph built from an edge list of 0-based vertices, through the same normalisation as the
// reader (for programs that make graphs of their own).
PluginGraph MakeGraph(std::string name, int32_t n, const std::vector<std::pair<int32_t, int32_t>>& edges);
