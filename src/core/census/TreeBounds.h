#pragma once
// The class of trees a run of the free-tree enumerator keeps: bounds on degrees, diameter,
// leaves and shape, as all-trees and the census take them on their command lines.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr int32_t kAnyBound = std::numeric_limits<int32_t>::max();

struct TreeBounds {
  int32_t maxDegree = kAnyBound;
  int32_t minDiameter = 0;
  int32_t maxDiameter = kAnyBound;
  int32_t minInnerDegree = 0;  // every vertex that is not a leaf has at least this degree
  int32_t minLeaves = 0;
  int32_t maxLeaves = kAnyBound;
  std::vector<int32_t> degrees;  // exactly this multiset of degrees, in decreasing order; empty: any
  // 1: a caterpillar (the leaves taken off leave a path), 2: a lobster (taken off twice); 0: any.
  int32_t spine = 0;

  bool operator==(const TreeBounds&) const = default;
  // Bounds beyond the degree and the diameter, which the enumerator tests on each tree.
  bool HasShape() const {
    return minInnerDegree > 2 || minLeaves > 0 || maxLeaves != kAnyBound || !degrees.empty() || spine > 0;
  }
};

// The options that set the bounds, with whether each takes a value: "--max-degree" (D),
// "--diameter" (LO:HI), "--min-degree-non-leaf" (D), "--leaves" (L, L1:L2, L1: or :L2),
// "--degree-sequence" (d1,d2,...), "--caterpillar", "--lobster".
struct TreeBoundOption {
  std::string_view name;
  bool takesValue;
};
const std::vector<TreeBoundOption>& TreeBoundOptions();

// Sets the bound of one option from its value text; a message that names the option when the
// value is malformed.
std::string ParseTreeBound(std::string_view name, std::string_view value, TreeBounds& bounds);

// A message naming the options when the bounds contradict each other or every size of the run
// (a degree sequence whose sum is not 2(k - 1) for its k vertices, or whose k is no size of the
// run; more leaves than the largest size; a least inner degree above the greatest degree); empty
// when a run may go ahead (its class may still be empty).
std::string TreeBoundsConflict(const TreeBounds& bounds, const std::vector<int32_t>& sizes);

// The options as given (name and value, value empty for a flag), in a fixed order, for a record
// of the run.
std::vector<std::pair<std::string, std::string>> TreeBoundWords(const TreeBounds& bounds);
