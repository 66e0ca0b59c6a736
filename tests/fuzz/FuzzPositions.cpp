// The positions reader on arbitrary bytes; what it accepts must keep the force
// model's arithmetic finite.
#include <cmath>
#include <cstdint>
#include <sstream>

#include "force/ForceModel.h"
#include "formats/PositionsFile.h"

// The first byte chooses 0 to 15 vertices and the rest is the positions text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t n = data[0] % 16;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  TreeTag g;
  g.vertexCount = static_cast<int32_t>(n);
  g.offsets.assign(n + 1, 0);
  // A path 1-2-...-n.
  for (size_t v = 1; v <= n; ++v) {
    // For n = 3 the lists become 2, 1 3 and 2, with offsets 0, 1, 3, 4.
    if (v > 1) g.neighbours.push_back(static_cast<int32_t>(v - 1));
    if (v < n) g.neighbours.push_back(static_cast<int32_t>(v + 1));
    g.offsets[v] = static_cast<int32_t>(g.neighbours.size());
  }
  ForceLayout layout;
  SetUpForceLayout(layout, g);
  std::string error;
  // The set-up comes first, because the positions read here go into the layout it prepared.
  // Rejected text ends the run without a fault.
  if (!ReadPositions(in, n, layout.posX, layout.posY, error)) return 0;
  // Each frame starts from the positions the last one left, so values that grow too large have
  // several steps to show up.
  for (int frame = 0; frame < 3; ++frame) {
    stepForces(layout, ForceParameters());
    movePositions(layout);
  }
  for (size_t v = 0; v < n; ++v) {
    if (!std::isfinite(layout.posX[v]) || !std::isfinite(layout.posY[v])) __builtin_trap();
  }
  return 0;
}
