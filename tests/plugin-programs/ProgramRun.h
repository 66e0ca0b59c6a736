#pragma once
// Running a plug-in program as the workbench does (a process with an argument list, no shell)
// and reading back what it wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/LibraryFile.h"
#include "graph/Graph.h"

extern char** environ;

namespace plugin_test {

namespace fs = std::filesystem;

struct TempDir {
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quenlor-plugins-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Starts program with the arguments (no shell) in dir, as the workbench starts plug-ins in its
// working directory, and waits for it.
inline Outcome Start(const std::string& program, const std::vector<std::string>& arguments,
                     const TempDir& dir) {
  std::vector<char*> argv;
  std::string name = program;
  argv.push_back(name.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outPath = dir.File("stdout.txt");
  const std::string errPath = dir.File("stderr.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path.c_str());
  pid_t pid = 0;
  Outcome run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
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
