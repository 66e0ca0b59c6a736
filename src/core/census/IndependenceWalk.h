#pragma once
// The independence polynomial of each tree of an enumeration, taking over what the tree before
// computed as far as the two share their first vertices. Each vertex v keeps what its finished
// subtree gives (the independent sets of the subtree without v and with v, by size) and, in the
// place of its own number, its parent's product over the children before v. A tree whose
// vertices before k are those of the tree before recomputes only vertices k..n and the root path
// they hang from: consecutive trees of FreeTrees share all but a few last vertices.
//
// Coefficients are exact in 64 bits up to kMaxIndependenceOrder vertices (a tree of n vertices
// has at most 2^(n-1) + 1 independent sets).

#include <cstdint>
#include <span>
#include <vector>

inline constexpr int32_t kMaxIndependenceOrder = 40;

class IndependenceWalk {
 public:
  // The tree of n vertices given by parent (1-based, parent[1] = 0, every other parent[v] < v
  // the last vertex before v one level up, as FreeTrees gives them), whose vertices before
  // changed are those of the tree last given with the same n. changed <= 2 starts afresh.
  // n <= kMaxIndependenceOrder.
  void Take(const int32_t* parent, int32_t n, int32_t changed);
  // s_0, s_1, ..., s_alpha of the last tree.
  std::span<const uint64_t> Coefficients() const {
    return {result_.data(), static_cast<size_t>(degree_ + 1)};
  }

 private:
  static constexpr int32_t kSlots = kMaxIndependenceOrder + 1;
  // A pair of polynomials: without the vertex (a) and with it (b), coefficients from degree 0.
  struct Pair {
    int32_t da = 0, db = 0;  // degrees
    uint64_t a[kSlots], b[kSlots];
  };
  // What parent's partial product gives once child's finished pair is folded into it.
  static void Fold(const Pair& partial, const Pair& child, Pair& into);

  int32_t n_ = 0;
  std::vector<Pair> before_;    // before_[v]: v's parent's product over the children before v
  std::vector<Pair> finished_;  // finished_[v]: v's subtree
  std::vector<int32_t> path_;   // the open root path, by depth
  std::vector<int32_t> depth_;
  std::vector<uint64_t> result_;
  int32_t degree_ = 0;
};
