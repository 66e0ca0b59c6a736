#include "TreeSamplers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

void DrawLabelledTree(int32_t n, Xoshiro256& rng, LabelledTree& tree, std::vector<int32_t>& scratch) {
  // scratch: the Prüfer sequence, the degrees of 1..n, and where each list is filled next.
  scratch.assign(3 * static_cast<size_t>(n) + 1, 0);
  int32_t* code = scratch.data();
  int32_t* degree = scratch.data() + n;    // degree[v] for v = 1..n
  int32_t* fill = scratch.data() + 2 * n;  // fill[v] for v = 1..n
  const int32_t length = std::max(n - 2, 0);
  for (int32_t i = 0; i < length; ++i)
    code[i] = static_cast<int32_t>(rng.Below(static_cast<uint64_t>(n))) + 1;
  for (int32_t v = 1; v <= n; ++v) degree[v] = n > 1 ? 1 : 0;
  for (int32_t i = 0; i < length; ++i) ++degree[code[i]];

  tree.offsets.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    fill[v] = tree.offsets[v - 1];
    tree.offsets[v] = tree.offsets[v - 1] + degree[v];
  }
  tree.neighbours.resize(static_cast<size_t>(tree.offsets[n]));
  int32_t* neighbours = tree.neighbours.data();
  if (n < 2) return;
  // The smallest leaf is joined to the next code entry; a neighbour that becomes a leaf below the
  // scan pointer is the next smallest leaf, otherwise the pointer moves on.
  int32_t pointer = 1;
  while (degree[pointer] != 1) ++pointer;
  int32_t leaf = pointer;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t x = code[i];
    neighbours[fill[leaf]++] = x;
    neighbours[fill[x]++] = leaf;
    if (--degree[x] == 1 && x < pointer) {
      leaf = x;
    } else {
      do ++pointer;
      while (degree[pointer] != 1);
      leaf = pointer;
    }
  }
  neighbours[fill[leaf]++] = n;
  neighbours[fill[n]++] = leaf;
}

namespace {
template <typename Num>
struct Narrower {
  using type = void;
};
template <>
struct Narrower<unsigned __int128> {
  using type = uint64_t;
};
template <int W>
struct Narrower<Words<W>> {
  using type = unsigned __int128;
};
}  // namespace

template <typename Num>
UnlabelledTreeSampler<Num>::UnlabelledTreeSampler(int32_t maxSize) {
  // Rooted trees of up to maxSize vertices need forests of up to maxSize - 1.
  Build(all_, maxSize, maxSize - 1);
  using Narrow = typename Narrower<Num>::type;
  if constexpr (!std::is_void_v<Narrow>) {
    const int32_t size = std::min(
        maxSize, std::is_same_v<Narrow, uint64_t> ? LargestSizeFor64Bits() : LargestSizeFor128Bits());
    auto narrow = std::make_shared<UnlabelledTreeSampler<Narrow>>(size);
    smallForests_ = size - 1;
    drawSmall_ = [narrow](int32_t m, int32_t parent, Xoshiro256& rng, std::vector<int32_t>& parents,
                          int32_t& next) { narrow->DrawForestFrom(m, parent, rng, parents, next); };
  }
}

template <typename Num>
void UnlabelledTreeSampler<Num>::DrawForestFrom(int32_t m, int32_t parent, Xoshiro256& rng,
                                                std::vector<int32_t>& parents, int32_t& next) {
  rng_ = &rng;
  parents_ = &parents;
  next_ = next;
  DrawForest(m, all_, parent);
  next = next_;
}

template <typename Num>
void UnlabelledTreeSampler<Num>::Build(ForestTable& table, int32_t maxTree, int32_t maxForest) {
  table.maxTree = maxTree;
  table.forests.assign(static_cast<size_t>(maxForest) + 1, Num(0));
  table.weights.assign(static_cast<size_t>(maxForest) + 1, {});
  table.forests[0] = Num(1);
  for (int32_t m = 1; m <= maxForest; ++m) {
    std::vector<Num>& weights = table.weights[m];
    Num total(0);
    for (int32_t d = 1; d <= std::min(maxTree, m); ++d) {
      // a(d), the rooted trees of d vertices, are the unrestricted forests of d - 1.
      const Num& rooted = &table == &all_ ? table.forests[d - 1] : all_.forests[d - 1];
      Num sum(0);
      for (int32_t rest = m - d; rest >= 0; rest -= d) sum += table.forests[rest];
      total += Num(static_cast<uint64_t>(d)) * rooted * sum;
      weights.push_back(total);
    }
    table.forests[m] = total / Num(static_cast<uint64_t>(m));
  }
}

template <typename Num>
typename UnlabelledTreeSampler<Num>::ForestTable& UnlabelledTreeSampler<Num>::Restricted(int32_t n) {
  // A centroid's branches have at most (n-1)/2 vertices; for even n a tree whose branch reaches
  // n/2 has two centroids and is drawn apart.
  const int32_t maxTree = (n - 1) / 2;
  if (restricted_.maxTree != maxTree || static_cast<int32_t>(restricted_.forests.size()) < n) {
    Build(restricted_, maxTree, n - 1);
  }
  return restricted_;
}

template <typename Num>
Num UnlabelledTreeSampler<Num>::FreeTreeCount(int32_t n) {
  Num count = Restricted(n).forests[n - 1];
  if (n % 2 == 0) {
    const Num& h = all_.forests[n / 2 - 1];
    count += h * (h + Num(1)) / Num(2);
  }
  return count;
}

template <typename Num>
void UnlabelledTreeSampler<Num>::CopyBlock(int32_t start, int32_t size, int32_t parent) {
  std::vector<int32_t>& p = *parents_;
  const int32_t shift = next_ - start;
  p[next_] = parent;
  for (int32_t i = 1; i < size; ++i) p[next_ + i] = p[start + i] + shift;
  next_ += size;
}

template <typename Num>
void UnlabelledTreeSampler<Num>::DrawRooted(int32_t d, int32_t parent) {
  const int32_t root = next_++;
  (*parents_)[root] = parent;
  DrawForest(d - 1, all_, root);
}

template <typename Num>
void UnlabelledTreeSampler<Num>::DrawForest(int32_t m, const ForestTable& table, int32_t parent) {
  while (m > 0) {
    // A forest within the narrower numbers' reach, and within every size of this table's trees
    // (so that its counts are the unrestricted ones), goes to them.
    if (m <= smallForests_ && (&table == &all_ || m <= table.maxTree)) {
      drawSmall_(m, parent, *rng_, *parents_, next_);
      return;
    }
    // (j, d) with weight d * a(d) * forests[m - j d]: j copies of one random rooted tree of d
    // vertices beside a random forest of the rest.
    const std::vector<Num>& weights = table.weights[m];
    const Num r = DrawBelow(*rng_, weights.back());
    // The first weight above r, by bisection: the large subtrees, near the end, take much of it.
    const size_t i =
        static_cast<size_t>(std::upper_bound(weights.begin(), weights.end(), r) - weights.begin());
    const int32_t d = static_cast<int32_t>(i) + 1;
    const Num& rooted = all_.forests[d - 1];
    Num rest = r;
    if (i > 0) rest -= weights[i - 1];
    // j is the least with rest / (d a(d)) < the forests of m - d, m - 2d, ... m - jd; compared
    // as rest < that sum times d a(d), which needs no division.
    const Num each = Num(static_cast<uint64_t>(d)) * rooted;
    int32_t j = 1;
    Num reach = table.forests[m - d];
    while (!(rest < reach * each)) {
      ++j;
      reach += table.forests[m - j * d];
    }
    const int32_t start = next_;
    DrawRooted(d, parent);
    for (int32_t copy = 1; copy < j; ++copy) CopyBlock(start, d, parent);
    m -= j * d;
  }
}

template <typename Num>
void UnlabelledTreeSampler<Num>::Draw(int32_t n, Xoshiro256& rng, std::vector<int32_t>& parents) {
  rng_ = &rng;
  parents_ = &parents;
  parents.assign(static_cast<size_t>(n) + 1, 0);
  next_ = 1;
  const ForestTable& centroidal = Restricted(n);
  const Num& oneCentroid = centroidal.forests[n - 1];
  const Num total = FreeTreeCount(n);
  if (DrawBelow(rng, total) < oneCentroid) {
    next_ = 2;
    DrawForest(n - 1, centroidal, 1);
    return;
  }
  // Two centroids: an unordered pair of rooted trees of n/2 vertices. With probability 1/(h+1)
  // both halves are one tree, otherwise they are drawn independently; each pair comes out with
  // probability 2/(h(h+1)).
  const Num& h = all_.forests[n / 2 - 1];
  const bool twins = DrawBelow(rng, h + Num(1)) == Num(0);
  DrawRooted(n / 2, 0);
  if (twins) {
    CopyBlock(1, n / 2, 1);
  } else {
    DrawRooted(n / 2, 1);
  }
}

namespace {

// The largest count held is (n-1) * a(n) (the last weight of forests of n-1 vertices); below
// 2^(bits-1) every sum and product stays in range.
int32_t LargestSizeFor(int bits) {
  constexpr int32_t kEnough = 128;
  UnlabelledTreeSampler<mpz_class> counts(kEnough);
  const mpz_class limit = mpz_class(1) << (bits - 1);
  int32_t n = 1;
  while (n < kEnough && mpz_class(n) * counts.RootedTreeCount(n + 1) < limit) ++n;
  return n;
}

}  // namespace

int32_t LargestSizeFor64Bits() { return LargestSizeFor(64); }
int32_t LargestSizeFor128Bits() { return LargestSizeFor(128); }

int32_t WordsForSize(int32_t n) {
  // (n - 1) a(n) < 2.9558^n / sqrt(n), as a(n) ~ 0.4399 * 2.9557^n / n^1.5 stays below it
  // (checked against the exact counts in the tests); one bit more keeps sums in range.
  const double bits = n * std::log2(2.9558) - 0.5 * std::log2(static_cast<double>(n));
  return static_cast<int32_t>((std::ceil(bits) + 1) / 64) + 1;
}

template class UnlabelledTreeSampler<uint64_t>;
template class UnlabelledTreeSampler<unsigned __int128>;
template class UnlabelledTreeSampler<mpz_class>;
template class UnlabelledTreeSampler<Words<3>>;
template class UnlabelledTreeSampler<Words<4>>;
template class UnlabelledTreeSampler<Words<5>>;
template class UnlabelledTreeSampler<Words<6>>;
template class UnlabelledTreeSampler<Words<8>>;
template class UnlabelledTreeSampler<Words<10>>;
template class UnlabelledTreeSampler<Words<13>>;
