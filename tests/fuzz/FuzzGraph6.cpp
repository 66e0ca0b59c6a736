// The readers behind quenlor-cli convert: graph6 / sparse6 lines and edge lists.
// Whatever decodes must re-encode and decode to the same graph, and the index's line
// check must accept exactly the lines that decode.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "formats/GraphFormats.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::pair<int32_t, int32_t>> Sorted(std::vector<std::pair<int32_t, int32_t>> edges) {
  std::sort(edges.begin(), edges.end());
  return edges;
}

void CheckRoundTrip(const PlainGraph& g) {
  std::string error;
  PlainGraph back;
  Require(DecodeNautyLine(EncodeSparse6(g), back, error));
  Require(back.vertexCount == g.vertexCount && Sorted(back.edges) == Sorted(g.edges));
  std::string line;
  if (g.vertexCount <= 2000 && EncodeGraph6(g, line, error)) {
    Require(DecodeNautyLine(line, back, error));
    Require(back.vertexCount == g.vertexCount && Sorted(back.edges) == Sorted(g.edges));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(text);
  std::string line, error;
  PlainGraph g;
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
