#include "formats/GraphFiles.h"

#include <fstream>

#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "formats/NautyLibrary.h"

namespace {

bool ReadNautyFile(const std::string& path, const GraphSink& sink, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  TreeTag g;
  int64_t count = 0;
  for (int64_t lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!DecodeNautyLine(line, g, error)) {
      error = path + " line " + std::to_string(lineNumber) + ": " + error;
      return false;
    }
    g.name = NautyGraphName(++count);
    if (!sink(g, EdgeOrder::ByLargerEnd, error)) return false;
  }
  return true;
}

bool ReadEdgeListFile(const std::string& path, const GraphSink& sink, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  EdgeListReader reader{in};
  TreeTag g;
  int64_t count = 0;
  for (;;) {
    switch (ReadEdgeListGraph(reader, g, error)) {
      case ReadOutcome::End:
        return true;
      case ReadOutcome::Error:
        error = path + " " + error;
        return false;
      case ReadOutcome::Graph:
        g.name = NautyGraphName(++count);
        if (!sink(g, reader.order, error)) return false;
    }
  }
}

bool ReadLibrary(const std::string& path, const GraphSink& sink, std::string& error) {
  int64_t stated = 0;
  if (!(std::ifstream(path, std::ios::binary) >> stated) || stated < 0) {
    error = path + ": does not start with a graph count";
    return false;
  }
  // A library that holds fewer graphs than it states is refused as such, whatever else is
  // wrong in it; the graphs are counted again only when something is.
  auto refuse = [&](int64_t held) {
    error = path + ": states " + std::to_string(stated) + " graphs but holds " + std::to_string(held);
  };
  auto heldTooFew = [&] {
    LibraryIndexReader index;
    int64_t held = 0;
    if (index.Open(path)) {
      while (index.Next()) ++held;
    }
    if (held >= stated) return false;
    refuse(held);
    return true;
  };
  LibraryIndexReader index;
  LibraryReader in;
  if (!index.Open(path) || !in.Open(path)) {
    if (!heldTooFew()) error = path + ": cannot be read";
    return false;
  }
  TreeTag tree;
  int64_t k = 0;
  while (index.Next()) {
    ++k;
    LoadGraph(in, index.Offset(), tree);
    if (tree.vertexCount != index.Size()) {
      error = "states " + std::to_string(index.Size()) + " vertices but holds " +
              std::to_string(tree.vertexCount) + " complete adjacency lists";
    }
    if (!error.empty() || !CheckSymmetricLists(tree, error)) {
      if (!heldTooFew()) error = path + " graph " + std::to_string(k) + " (" + tree.name + "): " + error;
      return false;
    }
    if (!sink(tree, EdgeOrder::BySmallerEnd, error)) {
      heldTooFew();
      return false;
    }
  }
  if (k < stated) refuse(k);
  return k >= stated;
}

}  // namespace

bool ReadGraphFile(const std::string& path, GraphFormat format, const GraphSink& sink, std::string& error) {
  switch (format) {
    case GraphFormat::Library:
      return ReadLibrary(path, sink, error);
    case GraphFormat::EdgeList:
      return ReadEdgeListFile(path, sink, error);
    case GraphFormat::Graph6:
    case GraphFormat::Sparse6:
      return ReadNautyFile(path, sink, error);
  }
  return false;
}
