/*
 * Builds SimpleGraph objects from adjacency lists, read from a text file or held in memory. A file
 * is read record by record: probe for the end, parse, check the closing star, build, check
 * symmetry. The first fault ends the read with an error naming the graph, and the graphs before it
 * stay in the result.
 */
#include "GraphText.h"

#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"

namespace {

// Vertices count from 1, so 0 means no list: Place(2, 0) gives "graph 2: ".
std::string Place(size_t graph, int64_t vertex) {
  std::string place = "graph " + std::to_string(graph);
  if (vertex > 0) place += ", list of vertex " + std::to_string(vertex);
  return place + ": ";
}

}  // namespace

GraphTexts ReadGraphTexts(const std::string& path) {
  GraphTexts result;
  if (path.empty()) {
    result.error = "no input file was given (an empty name: the file did not exist)";
    return result;
  }
  LibraryReader in;
  if (!in.Open(path)) {
    result.error = "cannot be opened for reading (or is no regular file)";
    return result;
  }
  TreeTag record;
  std::string star;
  for (size_t index = 1;; ++index) {
    const int64_t start = in.Position();
    // Blanks alone are the end of the file.
    if (!in.ReadWord(star, 1)) break;
    // The probe moved past the record's start, and parsing must begin there.
    in.Seek(start);
    switch (ReadGraphRecord(in, record)) {
      case RecordRead::Whole:
        break;
      case RecordRead::NoName:
      case RecordRead::NoCount:
        result.error = Place(index, 0) + "the vertex count is missing or not a number";
        return result;
      case RecordRead::CutShort:
        result.error = Place(index, record.vertexCount + 1) +
                       "the text ends, or holds what is no number, before the list's closing 0";
        return result;
    }
    if (!in.ReadWord(star, 1) || star != "*") {
      result.error = Place(index, 0) + "the \"*\" line after the last list is missing";
      return result;
    }
    in.SkipLine();
    SimpleGraph g;
    MakeSimple(ViewOf(record), g);
    if (!g.symmetric) {
      const std::optional<Asymmetry> first = FirstAsymmetry({g.n, g.offsets.data(), g.neighbours.data(), 0},
                                                            ListMatch::Presence, AsymmetryOrder::List);
      result.error =
          Place(index, first->lister + 1) + "a neighbour does not list this vertex back (asymmetric lists)";
      return result;
    }
    // Both are added only after every check, so names[i] belongs to graphs[i].
    result.names.push_back(std::move(record.name));
    result.graphs.push_back(std::move(g));
  }
  return result;
}

// Flattens the lists, with offsets[v] to offsets[v + 1] bounding list v: {{2}, {1}} gives offsets
// 0, 1, 2 and neighbours 2, 1. Asymmetric lists are not rejected here.
SimpleGraph GraphFromLists(const std::vector<std::vector<int>>& lists) {
  std::vector<int32_t> offsets{0}, neighbours;
  for (const auto& list : lists) {
    neighbours.insert(neighbours.end(), list.begin(), list.end());
    offsets.push_back(static_cast<int32_t>(neighbours.size()));
  }
  SimpleGraph g;
  MakeSimple({static_cast<int32_t>(lists.size()), offsets.data(), neighbours.data(), 1}, g);
  return g;
}
