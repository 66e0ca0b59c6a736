#pragma once
// nauty's canonical labelling of a symmetric graph, and the exact order of its automorphism group.

#include <cstdint>
#include <string>

#include "graph/SimpleGraph.h"

struct NautyResult {
  std::string canonicalForm;  // graph6 of the canonically labelled graph; sparse6 when it has loops
  std::string automorphisms;  // decimal
  int64_t orbits = 0;         // orbits of the group on the vertices
};
void RunNauty(const SimpleGraph& g, bool wantForm, NautyResult& out);
