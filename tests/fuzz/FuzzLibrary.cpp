// The library reader, loader and graph-text writer take any bytes, and every graph loaded
// goes through the steps the library window runs. A loaded graph always keeps the record's
// invariants, and its graph text loads back to the same graph. The index read in pieces is the
// one read whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/LibraryFile.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"

namespace {

const std::string& ScratchPath(int which) {
  static const std::string paths[2] = {
      (std::filesystem::temp_directory_path() / ("quenlor-fuzz-library-" + std::to_string(::getpid())))
          .string(),
      (std::filesystem::temp_directory_path() / ("quenlor-fuzz-text-" + std::to_string(::getpid())))
          .string()};
  return paths[which];
}

void WriteScratch(const std::string& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) __builtin_trap();
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

void CheckRecord(const TreeTag& g) {
  const int32_t n = g.vertexCount;
  Check(n >= 0 && g.vertices.size() == static_cast<size_t>(n));
  if (n == 0) {
    Check(g.offsets.empty() && g.neighbours.empty());
    return;
  }
  Check(g.offsets.size() == static_cast<size_t>(n) + 1 && g.offsets[0] == 0);
  for (int32_t v = 1; v <= n; ++v) Check(g.offsets[v - 1] <= g.offsets[v]);
  Check(g.offsets[n] == static_cast<int32_t>(g.neighbours.size()));
  for (const int32_t u : g.neighbours) Check(u >= 1 && u <= n);
}

void RunWindowSteps(TreeTag& g) {
  if (!IsSymmetric(g) || !RootIfTree(g)) return;
  size_t placed = 0;
  for (const auto& level : g.levels) placed += level.size();
  Check(placed == static_cast<size_t>(g.vertexCount));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetMessageHandler([](const Message&) {});
  SetOutOfMemoryExit([] { __builtin_trap(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& library = ScratchPath(0);
  WriteScratch(library, data, size);
  LibraryIndex index;
  Check(ReadLibraryIndex(library, index));
  Check(index.count == static_cast<int32_t>(index.entries.size()));
  // Read in pieces on threads, as a large library is read, the index and its count are the same.
  LibraryIndex inPieces;
  Check(ReadLibraryIndex(library, inPieces, nullptr, 3) && inPieces.count == index.count);
  for (size_t i = 0; i < index.entries.size(); ++i) {
    Check(inPieces.entries.Name(i) == index.entries.Name(i) &&
          inPieces.entries.Offset(i) == index.entries.Offset(i) &&
          inPieces.entries.Size(i) == index.entries.Size(i));
  }
  int32_t counted = -1;
  LibraryNotes notes;
  Check(CountLibraryGraphs(library, counted, notes, 3) && counted == index.count);
  std::vector<TreeTag> graphs(index.entries.size());
  // The graph texts made into a library again: each "*" line gets its integer.
  std::string copies = std::to_string(index.count) + "\r\n";
  for (int k = 1; k <= index.count; ++k) {
    const LibraryEntry& entry = index.entries[k - 1];
    Check(entry.size >= 0 && entry.name.size() <= kMaxNameLength);
    LoadGraph(graphs[k - 1], index.entries, index.count, k, library);
    CheckRecord(graphs[k - 1]);
    Check(CopyGraphText(library, entry.offset, copies));
    copies.insert(copies.size() - 2, "1");
  }
  const std::string& copiesPath = ScratchPath(1);
  WriteScratch(copiesPath, copies.data(), copies.size());
  LibraryIndex copyIndex;
  Check(ReadLibraryIndex(copiesPath, copyIndex) && copyIndex.count == index.count);
  for (int k = 1; k <= index.count; ++k) {
    TreeTag& g = graphs[k - 1];
    TreeTag copy;
    LoadGraph(copy, copyIndex.entries, copyIndex.count, k, copiesPath);
    Check(copy.name == g.name && copy.offsets == g.offsets && copy.neighbours == g.neighbours);
    RunWindowSteps(g);
  }
  return 0;
}
