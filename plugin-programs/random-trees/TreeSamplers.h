#pragma once
// Uniformly random trees of n vertices: labelled (every one of the n^(n-2) trees equally likely)
// and unlabelled (every non-isomorphic tree equally likely).

#include <cstdint>
#include <functional>
#include <vector>

#include "Random.h"

// A labelled tree as adjacency lists: the neighbours of v are
// neighbours[offsets[v-1] .. offsets[v]-1].
struct LabelledTree {
  std::vector<int32_t> offsets;
  std::vector<int32_t> neighbours;
};

// Draws a uniform Prüfer sequence and decodes it in linear time. n >= 1; scratch space is reused.
void DrawLabelledTree(int32_t n, Xoshiro256& rng, LabelledTree& tree, std::vector<int32_t>& scratch);

// Wilf, "The uniform selection of free trees" (1981): a free tree is its centroid-rooted tree,
// or two rooted trees of n/2 vertices joined at their roots; rooted trees and forests are drawn by
// the Nijenhuis-Wilf choice of (copies j, subtree size d) from exact counts. Num is uint64_t when
// every count of the sizes up to maxSize fits in 64 bits, unsigned __int128 in 128, and Words of
// a few 64-bit words beyond; mpz_class (GMP) checks them. All take the same draws, so they give
// the same trees where they apply.
template <typename Num>
class UnlabelledTreeSampler {
 public:
  explicit UnlabelledTreeSampler(int32_t maxSize);
  // Fills parents[1..n] (parents[0] unused, the root 1 with parent 0) in preorder. 1 <= n <= maxSize.
  void Draw(int32_t n, Xoshiro256& rng, std::vector<int32_t>& parents);
  // The number of non-isomorphic trees of n vertices.
  Num FreeTreeCount(int32_t n);
  // The number of rooted trees of n vertices, n <= maxSize.
  const Num& RootedTreeCount(int32_t n) const { return all_.forests[n - 1]; }
  // Draws a forest of m vertices, m < maxSize, under parent from vertex number next on.
  void DrawForestFrom(int32_t m, int32_t parent, Xoshiro256& rng, std::vector<int32_t>& parents,
                      int32_t& next);

 private:
  // Counts of forests with every tree of at most maxTree vertices.
  struct ForestTable {
    int32_t maxTree = -1;
    std::vector<Num> forests;  // forests[m]: forests of m vertices
    std::vector<std::vector<Num>>
        weights;  // weights[m][d-1]: cumulative sum of d * a(d) * sum_j forests[m - j d]
  };
  void Build(ForestTable& table, int32_t maxTree, int32_t maxForest);
  ForestTable& Restricted(int32_t n);
  void DrawForest(int32_t m, const ForestTable& table, int32_t parent);
  void DrawRooted(int32_t d, int32_t parent);
  void CopyBlock(int32_t start, int32_t size, int32_t parent);

  ForestTable all_;         // unrestricted: all_.forests[m] = rooted trees of m + 1 vertices
  ForestTable restricted_;  // the branches of a centroid: at most (n-1)/2 vertices
  // Forests of up to smallForests_ vertices take the same draws on narrower numbers, which are
  // faster: most of a large tree's draws are for its small subtrees.
  int32_t smallForests_ = 0;
  std::function<void(int32_t, int32_t, Xoshiro256&, std::vector<int32_t>&, int32_t&)> drawSmall_;
  Xoshiro256* rng_ = nullptr;
  std::vector<int32_t>* parents_ = nullptr;
  int32_t next_ = 0;  // the next vertex number to hand out
};

// The largest size for which every count the sampler uses fits in 64 bits, and in 128.
int32_t LargestSizeFor64Bits();
int32_t LargestSizeFor128Bits();
// Beyond those, how many 64-bit words hold every count of the sizes up to n.
int32_t WordsForSize(int32_t n);

extern template class UnlabelledTreeSampler<uint64_t>;
extern template class UnlabelledTreeSampler<unsigned __int128>;
extern template class UnlabelledTreeSampler<mpz_class>;
// The widths past 128 bits the sampler comes in; 13 words reach beyond 500 vertices.
extern template class UnlabelledTreeSampler<Words<3>>;
extern template class UnlabelledTreeSampler<Words<4>>;
extern template class UnlabelledTreeSampler<Words<5>>;
extern template class UnlabelledTreeSampler<Words<6>>;
extern template class UnlabelledTreeSampler<Words<8>>;
extern template class UnlabelledTreeSampler<Words<10>>;
extern template class UnlabelledTreeSampler<Words<13>>;
