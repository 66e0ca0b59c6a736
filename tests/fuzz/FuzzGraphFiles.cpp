// convert's reading of whole files takes any bytes in any of its formats; each graph it hands on
// encodes as sparse6 and reads back the same, and a library read front to back gives what its
// index and the loader give.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/GraphFiles.h"
#include "support/LibraryByIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("graph-file", 0);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  for (GraphFormat format : {GraphFormat::Library, GraphFormat::Graph6, GraphFormat::EdgeList}) {
    std::string error;
    std::vector<ListedGraph> graphs;
    const bool ok = ReadGraphFile(
        path, format,
        [&](const TreeTag& g, const EdgeSequence&, std::string&) {
          if (format == GraphFormat::Library) graphs.push_back(Listed(g));
          if (g.vertexCount > 100000 || g.neighbours.size() > 100000) return true;
          TreeTag back;
          std::string line, failure;
          EncodeSparse6(g, line);
          if (!DecodeNautyLine(line, back, failure) || back.vertexCount != g.vertexCount ||
              back.offsets != g.offsets)
            std::abort();
          return true;
        },
        error);
    if (format == GraphFormat::Library) {
      std::vector<ListedGraph> expected;
      std::string expectedError;
      const bool expectedOk = ReadLibraryByIndex(path, expected, expectedError);
      if (ok != expectedOk || error != expectedError || (ok && graphs != expected)) std::abort();
    }
  }
  close(fd);
  return 0;
}
