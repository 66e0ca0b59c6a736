#pragma once
// The known numbers of trees of some classes, for checking a census of the class as the free
// trees' numbers check a plain one: degree at most 4 (OEIS A000602) and 3 (A000672), the
// series-reduced trees (A000014) and the caterpillars (A005418). Orders 0..kMaxCensusOrder.

#include <cstdint>
#include <optional>

#include "census/TreeBounds.h"

struct KnownTreeCount {
  int64_t trees = 0;
  const char* sequence = "";  // "OEIS A000055"
};

// The count of order n of the class the bounds give, where it is one of those (or no class at
// all); nullopt otherwise, when a census is computed and not checked.
std::optional<KnownTreeCount> KnownClassCount(const TreeBounds& bounds, int32_t n);
