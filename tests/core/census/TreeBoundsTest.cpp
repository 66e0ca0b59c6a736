// The enumerator's class bounds (least inner degree, leaves, degree sequence, caterpillars,
// lobsters, beside the greatest degree and the diameter): the plain run filtered by tests of
// their own, and counts from the classes' generating functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "census/FreeTrees.h"
#include "census/TreeBounds.h"

namespace {

// What the filters need of one tree, found by breadth-first searches on its adjacency lists.
struct Facts {
  std::vector<int32_t> parents;
  std::vector<int32_t> degrees;  // decreasing
  int32_t diameter = 0;
  int32_t leaves = 0;
  int32_t spine = 0;  // how often the leaves must be taken off to leave a path (0, 1, 2 or 3 for more)
};

Facts Measure(const int32_t* parent, int32_t n) {
  Facts f;
  f.parents.assign(parent + 1, parent + n + 1);
  std::vector<std::vector<int32_t>> next(n + 1);
  for (int32_t v = 2; v <= n; ++v) {
    next[v].push_back(parent[v]);
    next[parent[v]].push_back(v);
  }
  for (int32_t v = 1; v <= n; ++v) {
    f.degrees.push_back(static_cast<int32_t>(next[v].size()));
    f.leaves += next[v].size() == 1;
  }
  std::sort(f.degrees.begin(), f.degrees.end(), std::greater<>());
  auto farthest = [&](int32_t from) {
    std::vector<int32_t> depth(n + 1, -1), queue = {from};
    depth[from] = 0;
    for (size_t k = 0; k < queue.size(); ++k) {
      for (int32_t w : next[queue[k]]) {
        if (depth[w] < 0) {
          depth[w] = depth[queue[k]] + 1;
          queue.push_back(w);
        }
      }
    }
    f.diameter = depth[queue.back()];
    return queue.back();
  };
  farthest(farthest(1));
  // Take the leaves off, round after round, until what is left is a path.
  std::vector<bool> gone(n + 1, false);
  for (f.spine = 0; f.spine < 3; ++f.spine) {
    std::vector<int32_t> left(n + 1, 0);
    bool path = true;
    for (int32_t v = 1; v <= n; ++v) {
      if (gone[v]) continue;
      for (int32_t w : next[v]) left[v] += !gone[w];
      path = path && left[v] <= 2;
    }
    if (path) break;
    for (int32_t v = 1; v <= n; ++v) gone[v] = gone[v] || left[v] == 1;
  }
  return f;
}

bool InClass(const Facts& f, const TreeBounds& b) {
  std::vector<int32_t> sorted = b.degrees;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  bool inner = true;
  for (int32_t d : f.degrees) inner = inner && (d < 2 || d >= b.minInnerDegree);
  return f.degrees.front() <= b.maxDegree && f.diameter >= b.minDiameter && f.diameter <= b.maxDiameter &&
         inner && f.leaves >= b.minLeaves && f.leaves <= b.maxLeaves &&
         (sorted.empty() || sorted == f.degrees) && (b.spine == 0 || f.spine <= b.spine);
}

std::string Describe(int32_t n, const TreeBounds& b) {
  std::string text = "n " + std::to_string(n);
  for (const auto& [name, value] : TreeBoundWords(b)) text += " " + name + " " + value;
  return text;
}

std::vector<std::vector<int32_t>> Trees(int32_t n, const TreeBounds& b) {
  std::vector<std::vector<int32_t>> trees;
  FreeTrees t(n, b);
  if (t.Empty()) return trees;
  do trees.emplace_back(t.Parents() + 1, t.Parents() + n + 1);
  while (t.Next());
  return trees;
}

// The bounds a case takes, one kind at a time; pairs of kinds make the combined cases.
std::vector<std::vector<std::function<void(TreeBounds&)>>> BoundKinds(int32_t n,
                                                                      const std::vector<Facts>& plain) {
  std::vector<std::vector<std::function<void(TreeBounds&)>>> kinds(6);
  for (int32_t d : {0, 2, 3, 4, 5}) kinds[0].push_back([d](TreeBounds& b) { b.minInnerDegree = d; });
  for (int32_t k = 0; k <= n; ++k) {
    kinds[1].push_back([k](TreeBounds& b) { b.minLeaves = b.maxLeaves = k; });
    if (k % 3 == 0) {
      kinds[1].push_back([k](TreeBounds& b) { b.maxLeaves = k; });
      kinds[1].push_back([k](TreeBounds& b) { b.minLeaves = k; });
      kinds[1].push_back([k](TreeBounds& b) {
        b.minLeaves = k;
        b.maxLeaves = k + 2;
      });
    }
  }
  // Degree sequences that occur (a few, spread over the run) and one of a smaller tree.
  std::set<std::vector<int32_t>> sequences;
  for (size_t i = 0; i < plain.size(); i += std::max<size_t>(1, plain.size() / 12))
    sequences.insert(plain[i].degrees);
  if (n >= 3) {
    std::vector<int32_t> smaller(n - 1, 1);
    smaller[0] = n - 2;
    sequences.insert(smaller);
  }
  for (const auto& s : sequences) kinds[2].push_back([s](TreeBounds& b) { b.degrees = s; });
  for (int32_t spine : {1, 2}) kinds[3].push_back([spine](TreeBounds& b) { b.spine = spine; });
  for (int32_t d : {2, 3, 4}) kinds[4].push_back([d](TreeBounds& b) { b.maxDegree = d; });
  for (int32_t lo : {0, 3, 5}) {
    kinds[5].push_back([lo](TreeBounds& b) {
      b.minDiameter = lo;
      b.maxDiameter = lo + 2;
    });
  }
  for (int32_t lo : {4, 7}) kinds[5].push_back([lo](TreeBounds& b) { b.minDiameter = lo; });
  return kinds;
}

// One size per test, so that the sizes run side by side.
class FreeTreesShapeBySize : public testing::TestWithParam<int32_t> {};

TEST_P(FreeTreesShapeBySize, EachBoundAndEachPairGiveThePlainRunFiltered) {
  const int32_t n = GetParam();
  int64_t nonEmpty = 0;
  std::vector<Facts> plain;
  FreeTrees all(n);
  do plain.push_back(Measure(all.Parents(), n));
  while (all.Next());
  auto check = [&](const TreeBounds& b) {
    std::vector<std::vector<int32_t>> expected;
    for (const Facts& f : plain) {
      if (InClass(f, b)) expected.push_back(f.parents);
    }
    ASSERT_EQ(Trees(n, b), expected) << Describe(n, b);
    nonEmpty += !expected.empty();
  };
  const auto kinds = BoundKinds(n, plain);
  for (size_t i = 0; i < kinds.size(); ++i) {
    for (const auto& set : kinds[i]) {
      TreeBounds b;
      set(b);
      check(b);
      if (HasFailure()) return;
    }
    // Pairs: each bound of this kind with every bound of a later kind (at the larger sizes,
    // every other one, which keeps the run short).
    for (size_t j = i + 1; j < kinds.size(); ++j) {
      for (size_t x = 0; x<kinds[i].size(); x += n> 12 ? 2 : 1) {
        for (const auto& second : kinds[j]) {
          TreeBounds b;
          kinds[i][x](b);
          second(b);
          check(b);
          if (HasFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(nonEmpty, n < 4 ? 0 : 10);
}

INSTANTIATE_TEST_SUITE_P(UpTo16, FreeTreesShapeBySize, testing::Range(1, 17));

// A saved state goes on under the bounds as the run did, and a state outside them is refused.
TEST(FreeTreesShape, ASavedStateGoesOnUnderTheBounds) {
  TreeBounds b;
  b.minInnerDegree = 3;
  b.maxLeaves = 9;
  const int32_t n = 15;
  const auto whole = Trees(n, b);
  ASSERT_GT(whole.size(), 10u);
  FreeTrees t(n, b);
  for (size_t i = 0; i < 5; ++i) t.Next();
  const FreeTrees::State saved = t.Save();
  FreeTrees resumed(1);
  ASSERT_TRUE(FreeTrees::Restore(n, b, saved, resumed));
  std::vector<std::vector<int32_t>> rest;
  do rest.emplace_back(resumed.Parents() + 1, resumed.Parents() + n + 1);
  while (resumed.Next());
  EXPECT_EQ(rest, std::vector<std::vector<int32_t>>(whole.begin() + 5, whole.end()));
  // The path's state is outside the class.
  EXPECT_FALSE(FreeTrees::Restore(n, b, FreeTrees(n).Save(), resumed));
}

// Power series to order N with exact 64-bit coefficients (the terms below stay in range).
using Series = std::vector<int64_t>;
constexpr int kTerms = 31;

Series Multiply(const Series& a, const Series& b) {
  Series c(kTerms, 0);
  for (int i = 0; i < kTerms; ++i) {
    for (int j = 0; i + j < kTerms; ++j) c[i + j] += a[i] * b[j];
  }
  return c;
}

// The multisets of k objects drawn from a class with counts f (Z(S_k) applied to f), for k = 0..K.
std::vector<Series> Multisets(const Series& f, int K) {
  // Pólya: h_k = (1/k) sum_{i=1..k} f(x^i) h_{k-i}, f without its constant term.
  std::vector<Series> fPower(K + 1, Series(kTerms, 0));  // fPower[i] = f(x^i)
  for (int i = 1; i <= K; ++i) {
    for (int m = 0; m * i < kTerms; ++m) fPower[i][m * i] = f[m];
  }
  std::vector<Series> h(K + 1, Series(kTerms, 0));
  h[0][0] = 1;
  for (int k = 1; k <= K; ++k) {
    Series sum(kTerms, 0);
    for (int i = 1; i <= k; ++i) {
      const Series term = Multiply(fPower[i], h[k - i]);
      for (int m = 0; m < kTerms; ++m) sum[m] += term[m];
    }
    for (int m = 0; m < kTerms; ++m) h[k][m] = sum[m] / k;
  }
  return h;
}

// Rooted trees whose every vertex has at most `children` children, or (allowed non-empty) whose
// children count is in the set: R = x * sum_{k in allowed} h_k(R), solved term by term.
Series Rooted(const std::vector<int>& allowed) {
  const int K = *std::max_element(allowed.begin(), allowed.end());
  Series r(kTerms, 0);
  for (int m = 1; m < kTerms; ++m) {
    // The coefficient of x^m needs R only below m.
    const std::vector<Series> h = Multisets(r, K);
    Series next(kTerms, 0);
    for (int k : allowed) {
      for (int i = 0; i + 1 < kTerms; ++i) next[i + 1] += h[k][i];
    }
    r[m] = next[m];
  }
  return r;
}

// Free trees from rooted ones by Otter's dissimilarity theorem: T = R_vertex - (R_edge - R_sym),
// where a vertex-rooted tree takes the root's branches from `rootAllowed`, an edge-rooted one is
// an unordered pair of planted trees (h_2) and a symmetric one a planted tree joined to its copy.
Series Otter(const Series& planted, const std::vector<int>& rootAllowed) {
  const int K = *std::max_element(rootAllowed.begin(), rootAllowed.end());
  const std::vector<Series> h = Multisets(planted, std::max(K, 2));
  Series t(kTerms, 0);
  for (int k : rootAllowed) {
    for (int i = 0; i + 1 < kTerms; ++i) t[i + 1] += h[k][i];
  }
  for (int i = 0; i < kTerms; ++i) t[i] -= h[2][i];
  for (int m = 0; 2 * m < kTerms; ++m) t[2 * m] += planted[m];
  return t;
}

int64_t Count(int32_t n, const TreeBounds& b) {
  FreeTrees t(n, b);
  if (t.Empty()) return 0;
  int64_t count = 1;
  while (t.Next()) ++count;
  return count;
}

// Counts of the classes with a known sequence, from their generating functions, against the
// enumerator's up to 30 vertices, or in the suite up to where a class has about a million trees.
void CheckClassCounts(bool suite) {
  auto largest = [suite](int32_t forSuite) { return suite ? forSuite : kTerms - 1; };
  // Degree at most 4 (OEIS A000602) and 3 (A000672): planted branches have up to D - 1 children.
  for (int32_t most : {3, 4}) {
    std::vector<int> branch, root;
    for (int k = 0; k < most; ++k) branch.push_back(k);
    for (int k = 0; k <= most; ++k) root.push_back(k);
    const Series t = Otter(Rooted(branch), root);
    TreeBounds b;
    b.maxDegree = most;
    for (int32_t n = 1; n <= largest(most == 3 ? 24 : 21); ++n)
      EXPECT_EQ(Count(n, b), t[n]) << "degree " << most << " n " << n;
  }
  // Series-reduced (A000014): a planted branch has 0 or at least 2 children, the root none of 2.
  {
    std::vector<int> branch = {0}, root = {0, 1};
    for (int k = 2; k < kTerms; ++k) branch.push_back(k);
    for (int k = 3; k < kTerms; ++k) root.push_back(k);
    const Series t = Otter(Rooted(branch), root);
    TreeBounds b;
    b.minInnerDegree = 3;
    for (int32_t n = 1; n <= largest(24); ++n) EXPECT_EQ(Count(n, b), t[n]) << "series-reduced n " << n;
  }
  // Caterpillars (A005418 shifted): a caterpillar of n >= 3 vertices is its spine's sequence of
  // leaf counts read either way, 2^(n-4) + 2^floor((n-4)/2) of them (Harary and Schwenk).
  {
    TreeBounds b;
    b.spine = 1;
    for (int32_t n = 1; n <= largest(22); ++n) {
      const int64_t expected = n <= 3 ? 1 : (int64_t{1} << (n - 4)) + (int64_t{1} << ((n - 4) / 2));
      EXPECT_EQ(Count(n, b), expected) << "caterpillar n " << n;
    }
  }
}

TEST(FreeTreesShape, ClassCountsAreTheGeneratingFunctionsTerms) { CheckClassCounts(true); }

// The same without the suite's size limits, all the way to 30 vertices (minutes in a release
// build): bench/census/class-counts.sh runs it.
TEST(FreeTreesShape, DISABLED_ClassCountsUpTo30) { CheckClassCounts(false); }

TEST(TreeBoundsText, ValuesAndConflictsNameTheirOption) {
  TreeBounds b;
  EXPECT_EQ(ParseTreeBound("--leaves", "3:5", b), "");
  EXPECT_EQ(std::make_pair(b.minLeaves, b.maxLeaves), std::make_pair(3, 5));
  EXPECT_EQ(ParseTreeBound("--leaves", "4", b), "");
  EXPECT_EQ(std::make_pair(b.minLeaves, b.maxLeaves), std::make_pair(4, 4));
  EXPECT_EQ(ParseTreeBound("--leaves", "4:", b), "");
  EXPECT_EQ(std::make_pair(b.minLeaves, b.maxLeaves), std::make_pair(4, kAnyBound));
  EXPECT_EQ(ParseTreeBound("--leaves", ":6", b), "");
  EXPECT_EQ(std::make_pair(b.minLeaves, b.maxLeaves), std::make_pair(0, 6));
  EXPECT_EQ(ParseTreeBound("--degree-sequence", "1,3,1,1", b), "");
  EXPECT_EQ(b.degrees, (std::vector<int32_t>{3, 1, 1, 1}));
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, std::string>>{{"--leaves", "5:3"},
                                                        {"--leaves", "x"},
                                                        {"--leaves", "-1"},
                                                        {"--degree-sequence", "3,,1"},
                                                        {"--degree-sequence", ""},
                                                        {"--min-degree-non-leaf", "-2"},
                                                        {"--diameter", "4"}}) {
    TreeBounds c;
    EXPECT_NE(ParseTreeBound(name, value, c).find(name), std::string::npos) << name << " " << value;
  }
  // Conflicts, each named; an empty class is no conflict.
  struct Case {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<int32_t> sizes;
    std::string named;  // empty: no conflict
  };
  const std::vector<Case> cases = {
      {{{"--degree-sequence", "3,1,1"}}, {3}, "--degree-sequence"},
      {{{"--degree-sequence", "2,2,0,2"}}, {4}, "--degree-sequence"},
      {{{"--degree-sequence", "3,1,1,1"}}, {5, 6}, "--degree-sequence"},
      {{{"--degree-sequence", "3,1,1,1"}}, {3, 4, 5}, ""},
      {{{"--degree-sequence", "3,1,1,1"}, {"--max-degree", "2"}}, {4}, "--max-degree"},
      {{{"--degree-sequence", "3,1,1,1"}, {"--leaves", "1:2"}}, {4}, "--leaves"},
      {{{"--degree-sequence", "2,2,1,1"}, {"--min-degree-non-leaf", "3"}}, {4}, "--min-degree-non-leaf"},
      {{{"--leaves", "9:"}}, {5, 8}, "--leaves"},
      {{{"--leaves", "8:"}}, {5, 8}, ""},
      {{{"--min-degree-non-leaf", "4"}, {"--max-degree", "3"}}, {10}, "--max-degree"},
      {{{"--min-degree-non-leaf", "7"}, {"--caterpillar", ""}}, {5}, ""},
  };
  for (const Case& c : cases) {
    TreeBounds d;
    for (const auto& [name, value] : c.options) ASSERT_EQ(ParseTreeBound(name, value, d), "");
    const std::string conflict = TreeBoundsConflict(d, c.sizes);
    if (c.named.empty()) {
      EXPECT_EQ(conflict, "") << c.options[0].first;
    } else {
      EXPECT_NE(conflict.find(c.named), std::string::npos) << conflict;
    }
  }
  // An empty class is a run without trees.
  TreeBounds lonely;
  lonely.minInnerDegree = 7;
  lonely.spine = 1;
  EXPECT_EQ(Count(5, lonely), 0);
}

}  // namespace
