// convert's reading of whole files takes any bytes in any of its formats; each graph it hands on
// encodes as sparse6 and reads back the same.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/GraphFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("graph-file", 0);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  for (GraphFormat format : {GraphFormat::Library, GraphFormat::Graph6, GraphFormat::EdgeList}) {
    std::string error;
    ReadGraphFile(
        path, format,
        [](const TreeTag& g, EdgeOrder, std::string&) {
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
  }
  close(fd);
  return 0;
}
