#pragma once
// All non-isomorphic free trees of n vertices, one after another in constant amortised time
// (Wright, Richmond, Odlyzko and McKay, "Constant time generation of free trees", 1986).
// Each tree is a canonical level sequence rooted at a centre, read as a parent array in preorder.
// The trees come in decreasing lexicographic order of their level sequences, so the height never
// grows from one tree to the next: the path comes first, the star last. A run can start at the
// first tree of a given height, and end where the height falls too low.

#include <cstdint>
#include <limits>
#include <vector>

class FreeTrees {
 public:
  // Positioned on the first tree of height at most maxHeight, so the taller trees, which all come
  // first, are never generated. n >= 1; maxHeight >= 1 when n >= 2.
  explicit FreeTrees(int32_t n, int32_t maxHeight = std::numeric_limits<int32_t>::max());

  // Moves to the next tree; false (and unchanged) after the last one.
  bool Next();

  // Everything the successor needs, so that a saved run can go on where it stopped.
  struct State {
    std::vector<int32_t> level;   // level(v) + 1 for v = 1..n, index 0 unused
    std::vector<int32_t> parent;  // for v = 1..n, index 0 unused
    int32_t p = 0, q = 0, h1 = 0, h2 = 0, c = 0, r = 0;
  };
  State Save() const;
  // The enumerator at a saved state, or false when the state is not one that Save gives for n
  // vertices (so a damaged or forged state never sends the successor out of its arrays).
  static bool Restore(int32_t n, const State& state, FreeTrees& into);

  int32_t Size() const { return n_; }
  // Depths: level(v) - 1 for v = 1..n, vertex 1 the root. Index 0 unused.
  int32_t Level(int32_t v) const { return level_[v] - 1; }
  // Parents for v = 1..n, 0 for the root. Index 0 unused; parent(v) < v.
  const int32_t* Parents() const { return parent_.data(); }
  // The height of the current tree: its diameter is twice this or one less.
  int32_t Height() const;
  int32_t Diameter() const;
  int32_t MaxDegree() const;

 private:
  int32_t n_;
  std::vector<int32_t> level_;   // level_[v] = depth + 1
  std::vector<int32_t> parent_;  // parent_[v]
  // The state of the successor function, named as in the paper.
  int32_t p_ = 0, q_ = 0, h1_ = 0, h2_ = 0, c_ = 0, r_ = 0;
  mutable std::vector<int32_t> scratch_;
};
