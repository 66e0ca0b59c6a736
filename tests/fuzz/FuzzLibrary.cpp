// The library reader on any bytes: the index, then the first graphs loaded, checked and
// copied as graph text, as the windows and the runs do with them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/LibraryFile.h"
#include "graph/TreeChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/quenlor-fuzz-library-" + std::to_string(getpid()) + ".drg";
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  LibraryIndex index;
  ReadLibraryIndex(path, index);
  for (int k = 1; k <= static_cast<int>(index.entries.size()) && k <= 4; ++k) {
    TreeTag g;
    LoadGraph(g, index.entries, index.count, k, path);
    if (IsSymmetric(g) != 0) IsTree(g);
    std::string text;
    CopyGraphText(path, index.entries[k - 1].offset, text);
  }
  return 0;
}
