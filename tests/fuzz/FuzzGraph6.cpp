// The readers behind quenlor-cli convert: graph6 / sparse6 lines and edge lists.
// Whatever decodes must re-encode and decode to the same graph, and the index's line
// check must accept exactly the lines that decode.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "formats/GraphFormats.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Each list sorted: the graph, whatever order its lists were filled in.
std::vector<int32_t> SortedLists(const TreeTag& g) {
  std::vector<int32_t> lists = g.neighbours;
  for (int32_t v = 1; v <= g.vertexCount; ++v)
    std::sort(lists.begin() + g.offsets[v - 1], lists.begin() + g.offsets[v]);
  return lists;
}

// Decoded lists are symmetric, and both encodings decode to the same graph.
void CheckRoundTrip(const TreeTag& g) {
  std::string error, line;
  Require(CheckSymmetricLists(g, error));
  TreeTag back;
  EncodeSparse6(g, line);
  Require(DecodeNautyLine(line, back, error));
  Require(back.vertexCount == g.vertexCount && back.offsets == g.offsets &&
          SortedLists(back) == SortedLists(g));
  if (g.vertexCount <= 2000 && EncodeGraph6(g, line, error)) {
    Require(DecodeNautyLine(line, back, error));
    Require(back.vertexCount == g.vertexCount && back.offsets == g.offsets &&
            SortedLists(back) == SortedLists(g));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(text);
  std::string line, error;
  TreeTag g;
  while (std::getline(lines, line)) {
    // The index's check agrees with the decoder on every line, and on the vertex count.
    int64_t n = -1;
    const bool checked = CheckNautyLine(line, n, error);
    const bool decoded = DecodeNautyLine(line, g, error);
    Require(checked == decoded && (!decoded || n == g.vertexCount));
    if (decoded) CheckRoundTrip(g);
  }
  std::istringstream edgeText(text);
  EdgeListReader reader{edgeText};
  while (ReadEdgeListGraph(reader, g, error) == ReadOutcome::Graph) CheckRoundTrip(g);
  return 0;
}
