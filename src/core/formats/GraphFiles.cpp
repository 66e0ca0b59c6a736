#include "formats/GraphFiles.h"

#include <fstream>

#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"

namespace {

bool ReadNautyFile(const std::string& path, const GraphSink& sink, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  PlainGraph g;
  int64_t count = 0;
  for (int64_t lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!DecodeNautyLine(line, g, error)) {
      error = path + " line " + std::to_string(lineNumber) + ": " + error;
      return false;
    }
    if (!sink("G" + std::to_string(++count), g, error)) return false;
  }
  return true;
}

bool ReadEdgeListFile(const std::string& path, const GraphSink& sink, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  EdgeListReader reader{in};
  PlainGraph g;
  int64_t count = 0;
  for (;;) {
    switch (ReadEdgeListGraph(reader, g, error)) {
      case ReadOutcome::End:
        return true;
      case ReadOutcome::Error:
        error = path + " " + error;
        return false;
      case ReadOutcome::Graph:
        if (!sink("G" + std::to_string(++count), g, error)) return false;
    }
  }
}

bool ReadLibrary(const std::string& path, const GraphSink& sink, std::string& error) {
  int64_t stated = 0;
  if (!(std::ifstream(path, std::ios::binary) >> stated) || stated < 0) {
    error = path + ": does not start with a graph count";
    return false;
  }
  LibraryIndex index;
  ReadLibraryIndex(path, index);
  if (static_cast<int64_t>(index.entries.size()) < stated) {
    error = path + ": states " + std::to_string(stated) + " graphs but holds " +
            std::to_string(index.entries.size());
    return false;
  }
  LibraryReader in;
  if (!in.Open(path)) {
    error = path + ": cannot be read";
    return false;
  }
  PlainGraph g;
  TreeTag tree;
  for (int k = 1; k <= static_cast<int>(index.entries.size()); ++k) {
    LoadGraph(in, index.entries.Offset(k - 1), tree);
    const int32_t stated = index.entries.Size(k - 1);
    if (tree.vertexCount != stated) {
      error = "states " + std::to_string(stated) + " vertices but holds " + std::to_string(tree.vertexCount) +
              " complete adjacency lists";
    }
    if (!error.empty() || !PlainFromTree(tree, g, error)) {
      error = path + " graph " + std::to_string(k) + " (" + tree.name + "): " + error;
      return false;
    }
    if (!sink(tree.name, g, error)) return false;
  }
  return true;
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
