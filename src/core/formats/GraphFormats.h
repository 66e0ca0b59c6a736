#pragma once
// Graphs in the interchange formats of other graph tools: nauty's graph6 and
// sparse6 (one graph a line) and plain edge lists. No Qt.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/Graph.h"

// An undirected graph as an edge list. Vertices are 0..vertexCount-1 and each edge
// is stored with first <= second; loops and repeated edges are allowed (sparse6 and
// edge lists carry them, graph6 does not).
struct PlainGraph {
  int32_t vertexCount = 0;
  std::vector<std::pair<int32_t, int32_t>> edges;
};

// Readers refuse larger graphs, so that a hostile header cannot ask for gigabytes.
inline constexpr int64_t kMaxPlainVertices = 10'000'000;
// Edges too, so that a dense graph6 line or a sparse6 line of loops cannot either: two for every
// vertex the largest graph may have, room for any tree and most sparse graphs.
inline constexpr int64_t kMaxPlainEdges = 2 * kMaxPlainVertices;
// A graph6 line grows with the square of the order; beyond this, sparse6 is the format.
inline constexpr int64_t kMaxGraph6Vertices = 100'000;

// Decodes one graph6 or sparse6 line (sparse6 starts with ':'), without its line end.
// A leading ">>graph6<<" or ">>sparse6<<" header is skipped. Digraph6 ('&') and
// incremental sparse6 (';') are refused. On failure returns false and says why in error.
bool DecodeNautyLine(std::string_view line, PlainGraph& g, std::string& error);
// What DecodeNautyLine would refuse, found without decoding: true when it would decode the
// line, with the graph's vertex count in n.
bool CheckNautyLine(std::string_view line, int64_t& n, std::string& error);

// graph6 holds simple graphs only: a loop or a repeated edge gives false and a reason.
bool EncodeGraph6(const PlainGraph& g, std::string& line, std::string& error);
// sparse6 of any graph, edges ordered by (larger end, smaller end), padded the way
// nauty pads, so that nauty's own output re-encodes to the same text.
std::string EncodeSparse6(const PlainGraph& g);

// Edge list text, one graph after another: the order n and the edge count m, then m
// pairs of vertex numbers 0..n-1. Tokens are separated by any white space, so line
// breaks are free; '#' starts a comment that runs to the line end. This is the form
// `nauty-showg -eq` prints. The writer puts "n m" on a line, one edge a line, and an
// empty line after each graph.
enum class ReadOutcome { Graph, End, Error };
struct EdgeListReader {
  std::istream& in;
  int64_t line = 1;  // where the reader stands, for messages
};
ReadOutcome ReadEdgeListGraph(EdgeListReader& reader, PlainGraph& g, std::string& error);
void WriteEdgeListGraph(std::ostream& out, const PlainGraph& g);

// The files quenlor-cli convert reads and writes, by extension without regard to case:
// .drg, .g6, .s6, .edges.
enum class GraphFormat { Library, Graph6, Sparse6, EdgeList };
bool FormatFromPath(const std::string& path, GraphFormat& format);

// Library lists of the graph, vertices numbered from 1: each edge in the lists of both ends
// in edge order, a loop once; offsets gets n + 1 entries. This is how convert writes a
// library and how a nauty file loads in place.
void ListsFromPlain(const PlainGraph& g, std::vector<int32_t>& offsets, std::vector<int32_t>& neighbours);

// The graph of a loaded library record. Lists must be symmetric (each edge in the lists
// of both ends, as often as it is repeated); a vertex in its own list is one loop.
bool PlainFromTree(const TreeTag& tree, PlainGraph& g, std::string& error);
