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

// Graphs are held as the library record holds them (TreeTag): vertices 1..n, each edge in the
// lists of both its ends, a loop once in its vertex's list, as often as the edge is repeated.
// Decoders fill a record's lists in the order the text names the edges; encoders take lists
// that CheckSymmetricLists accepts.

// Where each edge is met when a graph's edges are taken one by one: in the list of its smaller
// end (a library's order) or of its larger end (graph6's and sparse6's), in list order. Edge
// lists are written, and the first edge graph6 cannot hold is named, in this order.
enum class EdgeOrder { BySmallerEnd, ByLargerEnd };

// A graph's edges in order: met by one of their ends, or, for an edge list that neither end
// groups, as the file gave them (the lists cannot tell that order).
struct EdgeSequence {
  EdgeSequence(EdgeOrder order = EdgeOrder::BySmallerEnd)
      : order(order) {}  // implicit: an order is a sequence
  EdgeOrder order;
  const std::vector<std::pair<int32_t, int32_t>>* asRead = nullptr;  // (smaller, larger), 0-based
};

// Fills g's lists for n vertices (0-based edge ends) from forEachEdge(add), which calls add(a, b)
// for each edge in order and must name the same edges each time: it is called twice, to count
// the degrees and to fill the lists. Clears the rest of g's lists; other fields stay.
template <typename ForEachEdge>
void FillLists(int32_t n, TreeTag& g, ForEachEdge forEachEdge);

// Readers refuse larger graphs, so that a hostile header cannot ask for gigabytes.
inline constexpr int64_t kMaxFileVertices = 10'000'000;
// Edges too, so that a dense graph6 line or a sparse6 line of loops cannot either: two for every
// vertex the largest graph may have, room for any tree and most sparse graphs.
inline constexpr int64_t kMaxFileEdges = 2 * kMaxFileVertices;
// A graph6 line grows with the square of the order; beyond this, sparse6 is the format.
inline constexpr int64_t kMaxGraph6Vertices = 100'000;

// Decodes one graph6 or sparse6 line (sparse6 starts with ':'), without its line end.
// A leading ">>graph6<<" or ">>sparse6<<" header is skipped. Digraph6 ('&') and
// incremental sparse6 (';') are refused. On failure returns false and says why in error.
bool DecodeNautyLine(std::string_view line, TreeTag& g, std::string& error);
// What DecodeNautyLine would refuse, found without decoding: true when it would decode the
// line, with the graph's vertex count in n.
bool CheckNautyLine(std::string_view line, int64_t& n, std::string& error);

// graph6 holds simple graphs only: a loop or a repeated edge gives false and a reason.
bool EncodeGraph6(const TreeTag& g, std::string& line, std::string& error, const EdgeSequence& order = {});
// sparse6 of any graph into line, edges ordered by (larger end, smaller end), padded the way
// nauty pads, so that nauty's own output re-encodes to the same text.
void EncodeSparse6(const TreeTag& g, std::string& line);

// Edge list text, one graph after another: the order n and the edge count m, then m
// pairs of vertex numbers 0..n-1. Tokens are separated by any white space, so line
// breaks are free; '#' starts a comment that runs to the line end. This is the form
// `nauty-showg -eq` prints. The writer puts "n m" on a line, one edge a line, and an
// empty line after each graph.
enum class ReadOutcome { Graph, End, Error };
struct EdgeListReader {
  std::istream& in;  // read twice over each graph, so it must seek
  int64_t line = 1;  // where the reader stands, for messages
  // The order of the last graph's edges: by larger end when their larger ends never fall and
  // their smaller ends do, else by smaller end (exact when the smaller ends never fall).
  EdgeOrder order = EdgeOrder::BySmallerEnd;
  // The last graph's edges as read, kept only when neither end groups them.
  std::vector<std::pair<int32_t, int32_t>> asRead = {};
  EdgeSequence Edges() const {
    EdgeSequence edges(order);
    if (!asRead.empty()) edges.asRead = &asRead;
    return edges;
  }
};
ReadOutcome ReadEdgeListGraph(EdgeListReader& reader, TreeTag& g, std::string& error);
// Reads past the next graph as ReadEdgeListGraph does, keeping only its vertex count in n.
ReadOutcome SkipEdgeListGraph(EdgeListReader& reader, int32_t& n, std::string& error);
void WriteEdgeListGraph(std::ostream& out, const TreeTag& g, const EdgeSequence& order);

// The files quenlor-cli convert reads and writes, by extension without regard to case:
// .drg, .g6, .s6, .edges.
enum class GraphFormat { Library, Graph6, Sparse6, EdgeList };
bool FormatFromPath(const std::string& path, GraphFormat& format);

// True when the lists are complete, name only vertices 1..n, and list each pair at both ends
// equally often; else false, and error names the first fault (an asymmetry as the first
// difference of the pairs listed by smaller and by larger ends, both sorted).
bool CheckSymmetricLists(const TreeTag& g, std::string& error);
// The edges of lists CheckSymmetricLists accepts, loops and repeats counted.
int64_t EdgeCount(const TreeTag& g);
// out's lists filled from g's edges taken in order, as reading them from an edge list would
// fill them: how convert writes a library's graph into a library.
void ListsInEdgeOrder(const TreeTag& g, EdgeOrder order, TreeTag& out);

template <typename ForEachEdge>
void FillLists(int32_t n, TreeTag& g, ForEachEdge forEachEdge) {
  g.vertexCount = n;
  g.neighbours.clear();
  g.offsets.assign(n > 0 ? static_cast<std::size_t>(n) + 1 : 0, 0);
  if (n <= 0) return;
  // Degrees are counted two places up and summed so that offsets[v + 1] is where vertex v's
  // list starts; filling then moves it to where the list ends, which is where the next starts.
  int64_t entries = 0;
  forEachEdge([&](int32_t a, int32_t b) {
    entries += a == b ? 1 : 2;
    if (a + 2 <= n) ++g.offsets[a + 2];
    if (a != b && b + 2 <= n) ++g.offsets[b + 2];
  });
  for (int32_t i = 2; i <= n; ++i) g.offsets[i] += g.offsets[i - 1];
  g.neighbours.resize(static_cast<std::size_t>(entries));
  int32_t* const list = g.neighbours.data();
  int32_t* const end = g.offsets.data() + 1;
  forEachEdge([&](int32_t a, int32_t b) {
    list[end[a]++] = b + 1;
    if (a != b) list[end[b]++] = a + 1;
  });
}
