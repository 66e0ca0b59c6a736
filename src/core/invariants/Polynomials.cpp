/*
 * Computes independence and matching polynomials exactly, as coefficient lists with the lowest
 * degree first. A tree given by its parents is folded child by child into its root; any other
 * graph is split into components and branched on a vertex until trees remain, which go through the
 * same fold. Small parent lists are counted in 64-bit words without a budget, the rest in big
 * integers charged to a budget, and a run that exhausts it yields a mark instead of a polynomial.
 * Finished lists are then turned into text, coefficient sum and shape.
 */
#include "invariants/Polynomials.h"

#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>

#include "invariants/TreeInvariants.h"

namespace {

// out[i + j + shift] += a[i] * b[j], out growing as needed.
template <typename C>
void MultiplyAdd(std::vector<C>& out, const std::vector<C>& a, const std::vector<C>& b, size_t shift) {
  // An empty list is the zero polynomial and adds nothing; returning here also keeps the unsigned
  // size below from wrapping. out must be neither a nor b, since it may be reallocated while they
  // are read. For a = b = 1 1 and shift 1 the size is 2 + 2 - 1 + 1 = 4 and the result 0 1 2 1.
  if (a.empty() || b.empty()) return;
  if (out.size() < a.size() + b.size() - 1 + shift) out.resize(a.size() + b.size() - 1 + shift, C(0));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) out[i + j + shift] += a[i] * b[j];
}

// a += b * x^shift.
template <typename C>
void Add(std::vector<C>& a, const std::vector<C>& b, size_t shift) {
  if (a.size() < b.size() + shift) a.resize(b.size() + shift, C(0));
  for (size_t i = 0; i < b.size(); ++i) a[i + shift] += b[i];
}

// 64-bit words of the largest coefficient (the middle one, for these polynomials, is near it).
size_t Words(const std::vector<mpz_class>& p) {
  // A zero coefficient still counts as one word, so no product of nonempty lists is free.
  return p.empty() ? 0 : std::max<size_t>(1, mpz_size(p[p.size() / 2].get_mpz_t()));
}

// What multiplying a by b costs, in word products.
int64_t Cost(const std::vector<mpz_class>& a, const std::vector<mpz_class>& b) {
  // Each pair of coefficients is weighted by the sum of the two widths: 3 by 2 coefficients of one
  // word each cost 6 * 2 = 12.
  return static_cast<int64_t>(a.size() * b.size() * (Words(a) + Words(b)));
}

template <typename C>
std::string Decimal(const C& c) {
  if constexpr (std::is_same_v<C, mpz_class>)
    return c.get_str();
  else
    return std::to_string(c);
}

// s_k^2 >= s_(k-1) s_(k+1), exactly.
bool LogConcaveAt(uint64_t before, uint64_t at, uint64_t after) {
  // The product of two 64-bit numbers fits in 128 bits, so neither side can wrap.
  return static_cast<unsigned __int128>(at) * at >= static_cast<unsigned __int128>(before) * after;
}
bool LogConcaveAt(const mpz_class& before, const mpz_class& at, const mpz_class& after) {
  return at * at >= before * after;
}

// NotPreorder refuses the parent list itself; OverBudget can come only from the big-integer walk,
// as the word walk charges nothing.
enum class Walked : uint8_t { Done, NotPreorder, OverBudget };

// The tree walk of TreePolynomials: folds along the root path. budget null: no limit (words).
template <typename C>
Walked WalkTree(std::span<const int32_t> parent, PolynomialsWanted wanted, std::vector<C>& independence,
                std::vector<C>& matching, int64_t* budget) {
  const int32_t n = static_cast<int32_t>(parent.size());
  if (n == 0 || parent[0] >= 0) return Walked::NotPreorder;
  // frames[i] holds the polynomials of the subtree at vertexAt[i], with the children finished so
  // far folded in. frames can be longer than the root path, because popped entries stay for the
  // next vertex at that depth.
  std::vector<SubtreePolynomials<C>> frames(1);
  std::vector<int32_t> vertexAt{0};
  std::vector<C> scratch;
  StartSubtree(frames[0], wanted);
  // Folds the last vertex of the root path into its parent, so the path must hold at least two
  // vertices; both callers check this first. The charge comes before the fold, so a product that
  // the budget does not cover is never started.
  auto pop = [&]() {
    const size_t top = vertexAt.size() - 1;
    if constexpr (std::is_same_v<C, mpz_class>) {
      const SubtreePolynomials<C>& p = frames[top - 1];
      const SubtreePolynomials<C>& c = frames[top];
      *budget -= wanted.independence ? Cost(p.without, c.without) * 3 : 0;
      *budget -= wanted.matching ? Cost(p.matchings, c.matchings) * 4 : 0;
      if (*budget < 0) return false;
    }
    FoldChild(frames[top - 1], frames[top], scratch, wanted);
    // Large coefficients of a finished subtree are let go: the root path's frames would keep
    // them all, quadratic in a path's length.
    if constexpr (std::is_same_v<C, mpz_class>) frames[top] = {};
    vertexAt.pop_back();
    return true;
  };
  for (int32_t v = 1; v < n; ++v) {
    const int32_t p = parent[v];
    if (p < 0 || p >= v) return Walked::NotPreorder;
    // Everything below p is finished once a child of p arrives. With parents -1 0 1 0 the path is
    // 0 1 2 when vertex 3 comes: 2 folds into 1, 1 into 0, then 3 is pushed.
    while (vertexAt.back() != p) {
      // With parents -1 0 0 1, vertex 1 was already folded when 2 arrived, so the search for it
      // ends at the root.
      if (vertexAt.size() == 1) return Walked::NotPreorder;  // p is not on the root path
      if (!pop()) return Walked::OverBudget;
    }
    vertexAt.push_back(v);
    if (frames.size() < vertexAt.size()) frames.emplace_back();
    // The frame may still hold an earlier subtree of the same depth, so it is set anew for every
    // wanted polynomial.
    StartSubtree(frames[vertexAt.size() - 1], wanted);
  }
  while (vertexAt.size() > 1)
    if (!pop()) return Walked::OverBudget;
  if (wanted.independence) IndependenceOf(frames[0], independence);
  // matchings already covers the root both matched and free, so it needs no final sum as the
  // independence polynomial does.
  if (wanted.matching) matching = frames[0].matchings;
  return Walked::Done;
}

// Fields of a polynomial that is not wanted keep their old content, but both over-budget marks are
// cleared, so a caller must set its marks after this call.
void Texts(PolynomialsWanted wanted, const auto& independence, const auto& matching, PolynomialTexts& out) {
  using C = typename std::decay_t<decltype(independence)>::value_type;
  out.independenceOver = out.matchingOver = false;
  if (wanted.independence) {
    out.independence = CoefficientText(std::span<const C>(independence));
    out.independenceSum = CoefficientSumText(std::span<const C>(independence));
    out.independenceShape = ShapeOf(std::span<const C>(independence));
  }
  if (wanted.matching) {
    out.matching = CoefficientText(std::span<const C>(matching));
    out.matchingSum = CoefficientSumText(std::span<const C>(matching));
  }
}

// Any graph, by components and branching on a vertex of largest degree:
//   I(G) = I(G - v) + x I(G - N[v]),   M(G) = M(G - v) + x sum over u ~ v of M(G - v - u),
// down to trees, which fold. Subgraphs met again (the branches overlap) are taken from a memo of
// bounded size, keyed by their vertices in the whole graph.
class Brancher {
 public:
  // One object serves one polynomial of one whole graph: the memo's keys name only vertices, so
  // results of another kind or graph would be mistaken for each other.
  Brancher(bool independence, int64_t budget) : independence_(independence), budget_(budget) {}

  // g's vertices are origin's vertices of the whole graph, ascending.
  bool Solve(const SimpleGraph& g, const std::vector<int32_t>& origin, int32_t depth,
             std::vector<mpz_class>& out) {
    budget_ -= g.n + static_cast<int64_t>(g.neighbours.size());
    // The depth limit bounds the recursion, and reaching it is reported just like a spent budget.
    // After false, out has no meaning.
    if (budget_ < 0 || depth > kPolynomialDepth) return false;
    // The constant 1 is the answer for the empty graph and also the neutral start for the product
    // over components in Split.
    out.assign(1, mpz_class(1));
    if (g.n == 0) return true;
    // A look-up compares keys along a path of the memo's tree.
    budget_ -= static_cast<int64_t>(origin.size()) * (1 + std::bit_width(memo_.size()));
    const auto known = memo_.find(origin);
    if (known != memo_.end()) {
      out = known->second;
      budget_ -= static_cast<int64_t>(out.size() * Words(out));
      return budget_ >= 0;
    }
    if (!Split(g, origin, depth, out)) return false;
    const int64_t words = static_cast<int64_t>(origin.size() + out.size() * Words(out));
    // A result that does not fit is not stored and nothing is evicted; meeting that subgraph again
    // only costs the work again. Unfinished results never get here.
    if (memoWords_ + words <= kMemoWords) {
      memoWords_ += words;
      memo_.emplace(origin, out);
    }
    return true;
  }

 private:
  static constexpr int64_t kMemoWords = int64_t{1} << 22;

  bool Split(const SimpleGraph& g, const std::vector<int32_t>& origin, int32_t depth,
             std::vector<mpz_class>& out) {
    std::vector<int32_t> stack, component;
    const int32_t count = CountComponents(g, stack, component);
    SimpleGraph part;
    std::vector<int32_t> partOrigin;
    if (count > 1) {
      std::vector<std::vector<int32_t>> members(static_cast<size_t>(count));
      for (int32_t v = 0; v < g.n; ++v) members[component[v]].push_back(v);
      std::vector<mpz_class> factor, product;
      // Choices in different components are independent, so their polynomials multiply: two
      // isolated vertices give (1 + x)(1 + x) = 1 + 2x + x^2 independent sets.
      for (const std::vector<int32_t>& keep : members) {
        Induced(g, origin, keep, part, partOrigin);
        if (!Solve(part, partOrigin, depth + 1, factor)) return false;
        if ((budget_ -= Cost(out, factor)) < 0) return false;
        product.clear();
        MultiplyAdd(product, out, factor, 0);
        out.swap(product);
      }
      return true;
    }
    // Several components have returned above, so the graph is connected and n - 1 edges make it a
    // tree. Without the split first, a cycle beside an isolated vertex would pass this test.
    if (g.EdgeCount() == g.n - 1) return Tree(g, out);
    int32_t v = 0;
    for (int32_t w = 1; w < g.n; ++w)
      if (g.Degree(w) > g.Degree(v)) v = w;
    std::vector<mpz_class> branch;
    // The sets or matchings that do not use v form the base in out; the branches below add those
    // that do, one degree higher.
    Without(g, origin, {v}, part, partOrigin);
    if (!Solve(part, partOrigin, depth + 1, out)) return false;
    if (independence_) {
      std::vector<int32_t> closed(g.Neighbours(v).begin(), g.Neighbours(v).end());
      closed.push_back(v);
      Without(g, origin, closed, part, partOrigin);
      if (!Solve(part, partOrigin, depth + 1, branch)) return false;
      // On a triangle, removing v leaves an edge with 1 + 2x, and removing its closed
      // neighbourhood leaves nothing, which counts 1: together 1 + 2x + x = 1 + 3x.
      Add(out, branch, 1);
      return true;
    }
    // Each matching that covers v uses exactly one of its edges, so the cases do not overlap. On a
    // triangle: 1 + x without v, plus x for each of two neighbours, gives 1 + 3x.
    for (int32_t u : g.Neighbours(v)) {
      Without(g, origin, {v, u}, part, partOrigin);
      if (!Solve(part, partOrigin, depth + 1, branch)) return false;
      Add(out, branch, 1);
    }
    return true;
  }

  // The subgraph induced by keep (ascending), renumbered in that order.
  void Induced(const SimpleGraph& g, const std::vector<int32_t>& origin, const std::vector<int32_t>& keep,
               SimpleGraph& out, std::vector<int32_t>& outOrigin) {
    // number_ maps g's vertices to their new numbers, -1 for those dropped: keeping 1 and 3 of
    // four gives -1 0 -1 1. It is shared by all levels of the recursion, which works because it is
    // not read after Induced returns.
    number_.assign(static_cast<size_t>(g.n), -1);
    outOrigin.clear();
    for (size_t i = 0; i < keep.size(); ++i) {
      number_[keep[i]] = static_cast<int32_t>(i);
      outOrigin.push_back(origin[keep[i]]);
    }
    out.n = static_cast<int32_t>(keep.size());
    out.offsets.assign(1, 0);
    out.neighbours.clear();
    // Loops and symmetry are set, not checked: g must itself be symmetric and without loops.
    out.loop.assign(keep.size(), 0);
    out.loopCount = 0;
    out.symmetric = true;
    for (int32_t v : keep) {
      for (int32_t w : g.Neighbours(v))
        if (number_[w] >= 0) out.neighbours.push_back(number_[w]);
      out.offsets.push_back(static_cast<int32_t>(out.neighbours.size()));
    }
  }

  void Without(const SimpleGraph& g, const std::vector<int32_t>& origin, const std::vector<int32_t>& removed,
               SimpleGraph& out, std::vector<int32_t>& outOrigin) {
    std::vector<uint8_t> gone(static_cast<size_t>(g.n), 0);
    for (int32_t v : removed) gone[v] = 1;
    // removed may be in any order, but keep comes out ascending. The memo relies on it: the same
    // vertex set reached by different branches must give the same key.
    std::vector<int32_t> keep;
    for (int32_t v = 0; v < g.n; ++v)
      if (!gone[v]) keep.push_back(v);
    Induced(g, origin, keep, out, outOrigin);
  }

  bool Tree(const SimpleGraph& g, std::vector<mpz_class>& out) {
    ParentsOf(g, tree_);
    std::vector<mpz_class> independence, matching;
    const PolynomialsWanted wanted{independence_, !independence_};
    // The walk draws on the same budget as the branching, so many small trees cannot add up
    // unnoticed.
    if (WalkTree<mpz_class>(tree_.parents, wanted, independence, matching, &budget_) != Walked::Done)
      return false;
    out = independence_ ? std::move(independence) : std::move(matching);
    return true;
  }

  bool independence_;
  int64_t budget_;
  std::vector<int32_t> number_;
  TreeScratch tree_;
  std::map<std::vector<int32_t>, std::vector<mpz_class>> memo_;
  int64_t memoWords_ = 0;
};

}  // namespace

template <typename C>
void StartSubtree(SubtreePolynomials<C>& root, PolynomialsWanted wanted) {
  // A lone vertex has one independent set without it, 1, and one with it, x. Its only matching is
  // the empty one, which leaves it free, so both matching lists start as 1.
  if (wanted.independence) {
    root.without.assign(1, C(1));
    root.with.assign(2, C(0));
    root.with[1] = 1;
  }
  if (wanted.matching) {
    root.matchings.assign(1, C(1));
    root.unmatched.assign(1, C(1));
  }
}

template <typename C>
void FoldChild(SubtreePolynomials<C>& parent, const SubtreePolynomials<C>& child, std::vector<C>& scratch,
               PolynomialsWanted wanted) {
  if (wanted.independence) {
    // The root left out: the child's root free either way; the root in: the child's left out.
    scratch.clear();
    // A root with one leaf gets without = 1 + x and with = x, in total 1 + 2x. Each swap hands the
    // old list back as the next scratch buffer.
    MultiplyAdd(scratch, parent.without, child.without, 0);
    MultiplyAdd(scratch, parent.without, child.with, 0);
    parent.without.swap(scratch);
    scratch.clear();
    MultiplyAdd(scratch, parent.with, child.without, 0);
    parent.with.swap(scratch);
  }
  if (wanted.matching) {
    // The edge to the child is unused, or it matches both roots.
    scratch.clear();
    // matchings must be updated before unmatched, because it needs the parent's unmatched list
    // from before this child. Two leaves folded into a root give 1 + x, then 1 + 2x, while
    // unmatched stays 1.
    MultiplyAdd(scratch, parent.matchings, child.matchings, 0);
    MultiplyAdd(scratch, parent.unmatched, child.unmatched, 1);
    parent.matchings.swap(scratch);
    scratch.clear();
    MultiplyAdd(scratch, parent.unmatched, child.matchings, 0);
    parent.unmatched.swap(scratch);
  }
}

template <typename C>
void IndependenceOf(const SubtreePolynomials<C>& root, std::vector<C>& out) {
  // The root is either out or in, so the cases just add; the shift is 0 because with already
  // carries the root's factor x.
  out = root.without;
  Add(out, root.with, 0);
}

template <typename C>
PolynomialShape ShapeOf(std::span<const C> s) {
  PolynomialShape shape;
  // One climb and one descent, equal neighbours allowed in both, must reach the end. For 1 4 3 5
  // the climb stops at k = 2 and the descent at k = 3, so it is not unimodal; it breaks
  // log-concavity once, since 3 * 3 < 4 * 5. Lists of one coefficient or none pass.
  size_t k = 1;
  while (k < s.size() && s[k - 1] <= s[k]) ++k;
  while (k < s.size() && s[k - 1] >= s[k]) ++k;
  shape.unimodal = k >= s.size();
  for (size_t i = 1; i + 1 < s.size(); ++i)
    if (!LogConcaveAt(s[i - 1], s[i], s[i + 1])) ++shape.logConcaveBreaks;
  shape.logConcave = shape.logConcaveBreaks == 0;
  // The strict comparison keeps the earliest of equal largest coefficients.
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i] > s[static_cast<size_t>(shape.mode)]) shape.mode = static_cast<int64_t>(i);
  return shape;
}

template <typename C>
std::string CoefficientText(std::span<const C> s) {
  std::string text;
  for (size_t k = 0; k < s.size(); ++k) {
    if (k > 0) text += ' ';
    text += Decimal(s[k]);
  }
  return text;
}

template <typename C>
std::string CoefficientSumText(std::span<const C> s) {
  // The sum is the polynomial at x = 1, the count over all sizes: 1 3 1 gives 5. Single words may
  // fit while their sum does not, so it is formed in 128 bits and, if too large for a word, formed
  // again as a big integer.
  if constexpr (std::is_same_v<C, uint64_t>) {
    unsigned __int128 sum = 0;
    for (uint64_t c : s) sum += c;
    if (sum <= UINT64_MAX) return std::to_string(static_cast<uint64_t>(sum));
  }
  mpz_class sum = 0;
  for (const C& c : s) sum += mpz_class(Decimal(c));
  return sum.get_str();
}

bool TreePolynomials(std::span<const int32_t> parent, PolynomialsWanted wanted, PolynomialTexts& out,
                     int64_t budget) {
  Walked walked = Walked::Done;
  // Words wrap silently, so this limit must stay low enough for every coefficient: a star with 68
  // leaves already has about 2.8e19 independent sets of 34 leaves, more than 2^64.
  if (parent.size() <= static_cast<size_t>(kTreeWordVertices)) {
    std::vector<uint64_t> independence, matching;
    walked = WalkTree<uint64_t>(parent, wanted, independence, matching, nullptr);
    if (walked == Walked::Done) Texts(wanted, independence, matching, out);
  } else {
    std::vector<mpz_class> independence, matching;
    walked = WalkTree<mpz_class>(parent, wanted, independence, matching, &budget);
    if (walked == Walked::Done) Texts(wanted, independence, matching, out);
  }
  if (walked == Walked::OverBudget) {
    out.independenceOver = wanted.independence;
    out.matchingOver = wanted.matching;
  }
  // Running over budget still returns true, with the marks set and the texts untouched; false
  // means only that the parent list was refused, and then out is unchanged.
  return walked != Walked::NotPreorder;
}

void GraphPolynomials(const SimpleGraph& g, PolynomialsWanted wanted, PolynomialTexts& out, int64_t budget) {
  std::vector<int32_t> origin(static_cast<size_t>(g.n));
  std::iota(origin.begin(), origin.end(), 0);
  std::vector<mpz_class> independence, matching;
  // Each polynomial gets the full budget and a memo of its own, so one can finish while the other
  // goes over.
  const bool independenceDone =
      wanted.independence && Brancher(true, budget).Solve(g, origin, 0, independence);
  const bool matchingDone = wanted.matching && Brancher(false, budget).Solve(g, origin, 0, matching);
  Texts(PolynomialsWanted{independenceDone, matchingDone}, independence, matching, out);
  // Set after Texts, which clears both marks.
  out.independenceOver = wanted.independence && !independenceDone;
  out.matchingOver = wanted.matching && !matchingDone;
}

// The template bodies are visible only here, so callers elsewhere can link just these two
// coefficient types; another type needs its own instantiations.
template void StartSubtree(SubtreePolynomials<uint64_t>&, PolynomialsWanted);
template void StartSubtree(SubtreePolynomials<mpz_class>&, PolynomialsWanted);
template void FoldChild(SubtreePolynomials<uint64_t>&, const SubtreePolynomials<uint64_t>&,
                        std::vector<uint64_t>&, PolynomialsWanted);
template void FoldChild(SubtreePolynomials<mpz_class>&, const SubtreePolynomials<mpz_class>&,
                        std::vector<mpz_class>&, PolynomialsWanted);
template void IndependenceOf(const SubtreePolynomials<uint64_t>&, std::vector<uint64_t>&);
template void IndependenceOf(const SubtreePolynomials<mpz_class>&, std::vector<mpz_class>&);
template PolynomialShape ShapeOf(std::span<const uint64_t>);
template PolynomialShape ShapeOf(std::span<const mpz_class>);
template std::string CoefficientText(std::span<const uint64_t>);
template std::string CoefficientText(std::span<const mpz_class>);
template std::string CoefficientSumText(std::span<const uint64_t>);
template std::string CoefficientSumText(std::span<const mpz_class>);
