#pragma once
// Running a plug-in program as the workbench does (a process with an argument list, no shell)
// and reading back what it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/LibraryFile.h"
#include "formats/LibraryIndex.h"
#include "graph/Graph.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace plugin_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts program with the arguments (no shell) in dir, as the workbench starts plug-ins in its
// working directory, and waits for it.
inline ProgramRun Start(const std::string& program, const std::vector<std::string>& arguments,
                        const TempDir& dir) {
  return RunProgram(program, arguments, dir.path.string());
}

struct Graph {
  std::string name;
  std::vector<std::vector<int>> lists;  // lists[v-1]: the neighbours of v
};

inline std::vector<Graph> ReadLibrary(const std::string& path) {
  LibraryIndex index;
  ReadLibraryIndex(path, index);
  std::vector<Graph> graphs;
  for (int k = 1; k <= index.count; ++k) {
    TreeTag g;
    LoadGraph(g, index.entries, index.count, k, path);
    Graph graph;
    graph.name = g.name;
    graph.lists.resize(g.vertexCount);
    for (int v = 1; v <= g.vertexCount; ++v) {
      graph.lists[v - 1].assign(g.neighbours.begin() + g.offsets[v - 1], g.neighbours.begin() + g.offsets[v]);
    }
    EXPECT_EQ(index.entries[k - 1].size, g.vertexCount) << path << " graph " << k;
    graphs.push_back(std::move(graph));
  }
  return graphs;
}

}  // namespace plugin_test
