#pragma once
// All non-isomorphic free trees of n vertices, one after another in constant amortised time
// (Wright, Richmond, Odlyzko and McKay, "Constant time generation of free trees", 1986).
// Each tree is a canonical level sequence rooted at a centre, read as a parent array in preorder.
// The trees come in decreasing lexicographic order of their level sequences, so the height never
// grows from one tree to the next: the path comes first, the star last. A run can start at the
// first tree of a given height, and end where the height falls too low.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "census/TreeBounds.h"

class FreeTrees {
 public:
  // Positioned on the first tree of height at most maxHeight, so the taller trees, which all come
  // first, are never generated. n >= 1; maxHeight >= 1 when n >= 2.
  explicit FreeTrees(int32_t n, int32_t maxHeight = std::numeric_limits<int32_t>::max());
  // Only the trees whose vertices all have degree at most maxDegree and whose diameter lies in
  // minDiameter..maxDiameter: the others are passed a whole run at a time, never one by one.
  // Empty() when there is none.
  FreeTrees(int32_t n, int32_t maxHeight, int32_t maxDegree, int32_t minDiameter = 0,
            int32_t maxDiameter = std::numeric_limits<int32_t>::max());
  // Only the trees of the class the bounds give. Degree and diameter pass whole runs as above;
  // the other bounds are tested on each tree the degree and diameter leave, and a tree outside
  // them passes every later tree that shares the first k levels, where those alone put it out.
  FreeTrees(int32_t n, const TreeBounds& bounds, int32_t maxHeight = std::numeric_limits<int32_t>::max());
  bool Empty() const { return empty_; }

  // Moves to the next tree; false after the last one.
  bool Next();
  // The first vertex whose level the last Next() may have changed: the trees before and after
  // it share the levels of the vertices before this one.
  int32_t Changed() const { return changed_; }

  // A split of the trees into pieces, each a run of trees one after another: those that share the
  // levels 1..min(depth, r + 1), where r is the last vertex of the root's first subtree. Every
  // tree of one piece shares that prefix, so a piece is passed whole by one jump.
  int32_t PieceKeyLength(int32_t depth) const { return std::min({depth, r_ + 1, n_}); }
  // Moves to the first tree of the next piece; false when there is none.
  bool NextPiece(int32_t depth);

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
  // The same under bounds; also false when the saved tree is outside them.
  static bool Restore(int32_t n, const TreeBounds& bounds, const State& state, FreeTrees& into);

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
  template <bool kBounded>
  void Successor();
  // The first vertex (from 2) at which the levels so far give a vertex more than maxDegree_
  // neighbours, or 0.
  int32_t Breach();
  // True when the tree is within the bounds; otherwise sets up the next successor to pass it
  // and the run it belongs to, or ends the run where no later tree can be within them.
  bool Within();
  // Under a degree bound: a child more or less for vertex v.
  void Add(int32_t v) { over_ += ++children_[v] == maxDegree_; }
  void Drop(int32_t v) { over_ -= children_[v]-- == maxDegree_; }
  // Passes the trees that share the levels 1..k, where k is a breach; false where it passes
  // only this tree, and the next tree's levels before its rewritten part may hold a breach.
  bool SkipPrefix(int32_t k);
  bool WithinDiameter();
  // 0 when the tree is within the shape bounds; otherwise the least k such that every tree with
  // the levels 1..k of this one is outside them (n where no shorter prefix tells).
  int32_t ShapeBreach();
  // The same for caterpillars and lobsters: three branches of length legs_ from one vertex.
  int32_t SpineBreach();

  // The state of the successor function, named as in the paper.
  int32_t p_ = 0, q_ = 0, h1_ = 0, h2_ = 0, c_ = 0, r_ = 0;
  int32_t changed_ = 1;
  bool forceJump_ = false;  // the next successor changes the first subtree, ending at r_
  int32_t maxDegree_ = std::numeric_limits<int32_t>::max();
  int32_t minDiameter_ = 0;
  int32_t maxDiameter_ = std::numeric_limits<int32_t>::max();
  bool diameterBound_ = false;
  bool empty_ = false;
  bool shapeBound_ = false;
  bool degreeShape_ = false;       // bounds on degrees or leaves, beside a spine bound
  TreeBounds shape_;               // the bounds ShapeBreach tests
  std::vector<int32_t> wanted_;    // under a degree sequence: the vertices of each degree
  int32_t legs_ = 0;               // under a spine bound: the length of a forbidden spider's legs
  std::vector<int32_t> children_;  // under a degree bound: each vertex's children, the root's less one
  int32_t over_ = 0;               // vertices with more than maxDegree_ neighbours
  int32_t breach_ = 0;             // the first breach the last successor made
  bool cleanPrefix_ = true;        // no breach before the part the next successor rewrites
  mutable std::vector<int32_t> scratch_;
  std::vector<int32_t> shapeScratch_;
};
