#pragma once
// A library's graphs read the plain way, through its whole index and the loader, one seek a
// graph: the reference for the reader that convert takes through a library front to back.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "formats/GraphFormats.h"
#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"

struct ListedGraph {
  std::string name;
  int32_t vertexCount = 0;
  std::vector<int32_t> offsets, neighbours;
  bool operator==(const ListedGraph&) const = default;
};

inline ListedGraph Listed(const TreeTag& g) { return {g.name, g.vertexCount, g.offsets, g.neighbours}; }

// The graphs convert takes from the library at path, or false and the message it stops with.
inline bool ReadLibraryByIndex(const std::string& path, std::vector<ListedGraph>& graphs,
                               std::string& error) {
  graphs.clear();
  error.clear();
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
  TreeTag tree;
  for (std::size_t k = 1; k <= index.entries.size(); ++k) {
    LoadGraph(in, index.entries.Offset(k - 1), tree);
    const int32_t size = index.entries.Size(k - 1);
    if (tree.vertexCount != size) {
      error = "states " + std::to_string(size) + " vertices but holds " + std::to_string(tree.vertexCount) +
              " complete adjacency lists";
    }
    if (!error.empty() || !CheckSymmetricLists(tree, error)) {
      error = path + " graph " + std::to_string(k) + " (" + tree.name + "): " + error;
      return false;
    }
    graphs.push_back(Listed(tree));
  }
  return true;
}
