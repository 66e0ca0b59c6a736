// The polynomial and chemical columns against brute force over vertex subsets and edge subsets:
// every tree up to 12 vertices (from the free-tree enumerator, each renumbered at random) and
// random graphs of up to 12 vertices; closed forms on large paths, stars and complete graphs;
// the budget's marker.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "census/FreeTrees.h"
#include "invariants/Invariants.h"
#include "invariants/Polynomials.h"

namespace {

using Edges = std::vector<std::pair<int32_t, int32_t>>;

// Packs an edge list with 0-based ends into offsets and neighbours: the list of vertex v runs from
// offsets[v] up to offsets[v + 1], and its entries are 1-based. The path {0,1}, {1,2} on three
// vertices gives neighbours 2 | 1 3 | 2 and offsets 0 1 3 4. The order within a list follows the
// order of the edges.
TreeTag Record(int32_t n, const Edges& edges) {
  std::vector<std::vector<int32_t>> lists(n);
  for (auto [u, v] : edges) {
    lists[u].push_back(v + 1);
    lists[v].push_back(u + 1);
  }
  TreeTag g;
  g.vertexCount = n;
  g.offsets.push_back(0);
  for (const auto& list : lists) {
    g.neighbours.insert(g.neighbours.end(), list.begin(), list.end());
    g.offsets.push_back(static_cast<int32_t>(g.neighbours.size()));
  }
  return g;
}

// The order matters: Check and the tests below read the row by position. 0 and 1 are the
// polynomials, 2 to 5 the shape of the independence polynomial, 6 and 7 the totals, 8 to 10 the
// degree columns. A column put in the middle shifts every index after it.
const std::vector<Column> kColumns{
    Column::IndependencePolynomial,
    Column::MatchingPolynomial,
    Column::IndependenceUnimodal,
    Column::IndependenceLogConcave,
    Column::IndependenceLogConcaveBreaks,
    Column::IndependenceMode,
    Column::MerrifieldSimmonsIndex,
    Column::HosoyaIndex,
    Column::FirstZagrebIndex,
    Column::SecondZagrebIndex,
    Column::RandicIndex,
};

// Gives the text form a polynomial cell must have: coefficients from size 0 upwards, one blank
// between them, none at the ends.
std::string Join(const std::vector<int64_t>& c) {
  std::string text;
  for (size_t k = 0; k < c.size(); ++k) text += (k ? " " : "") + std::to_string(c[k]);
  return text;
}

// What every subset of vertices and every subset of edges says.
struct Brute {
  // Entry k counts the sets of k members. Entry 0 is the empty set, so it is 1 for every graph and
  // neither list gets shorter than one entry.
  std::vector<int64_t> independent, matchings;  // by size, trailing zeros dropped
  std::vector<int32_t> degree;
};

// Takes each bit mask as a subset, 2^n of vertices and then 2^edges of edges, and counts the valid
// ones by their number of bits. Both n and the number of edges must stay below 32 for the shifts
// of 1u, and far lower for the running time. A path on three vertices gives independent 1 3 1 and
// matchings 1 2.
Brute BruteForce(int32_t n, const Edges& edges) {
  Brute b;
  b.independent.assign(static_cast<size_t>(n) + 1, 0);
  for (uint32_t set = 0; set < (1u << n); ++set) {
    bool independent = true;
    for (auto [u, v] : edges) independent &= !((set >> u) & 1 && (set >> v) & 1);
    if (independent) ++b.independent[static_cast<size_t>(std::popcount(set))];
  }
  b.matchings.assign(edges.size() + 1, 0);
  for (uint32_t set = 0; set < (1u << edges.size()); ++set) {
    // covered collects the ends of the edges chosen so far; a chosen edge that meets one of them
    // shares a vertex with an earlier edge, so the set is no matching and the loop stops early.
    uint32_t covered = 0;
    bool matching = true;
    for (size_t e = 0; e < edges.size() && matching; ++e) {
      if (!((set >> e) & 1)) continue;
      const uint32_t ends = (1u << edges[e].first) | (1u << edges[e].second);
      matching = (covered & ends) == 0;
      covered |= ends;
    }
    if (matching) ++b.matchings[static_cast<size_t>(std::popcount(set))];
  }
  while (b.independent.size() > 1 && b.independent.back() == 0) b.independent.pop_back();
  while (b.matchings.size() > 1 && b.matchings.back() == 0) b.matchings.pop_back();
  b.degree.assign(static_cast<size_t>(n), 0);
  for (auto [u, v] : edges) ++b.degree[u], ++b.degree[v];
  return b;
}

// Checks every column of one graph against the brute force; where names the graph.
void Check(int32_t n, const Edges& edges, bool tree, const std::string& where, InvariantScratch& scratch) {
  // The scratch comes from the caller and serves one graph after another, of changing sizes, so a
  // result that depended on what an earlier graph left there would show up as a mismatch.
  const Brute b = BruteForce(n, edges);
  std::vector<Value> row;
  ComputeInvariants(ViewOf(Record(n, edges)), kColumns, row, scratch);
  const std::vector<int64_t>& s = b.independent;
  EXPECT_EQ(row[0].kind, Value::Kind::Polynomial) << where;
  EXPECT_EQ(row[0].Text(), Join(s)) << where;
  EXPECT_EQ(row[1].Text(), Join(b.matchings)) << where;
  // rising turns false at the first fall, and a rise after that breaks unimodality. The mode moves
  // only on a strictly larger value, so the first of equal maxima counts. For 1 5 1 5 1 the fall
  // at k = 2 and the rise at k = 3 make it not unimodal, 1 * 1 < 5 * 5 is its one break, and the
  // mode is 1. The counts stay at or below 2^12 here, so the products fit in 64 bits.
  bool rising = true, unimodal = true;
  int64_t breaks = 0;
  size_t mode = 0;
  for (size_t k = 1; k < s.size(); ++k) {
    if (s[k] < s[k - 1]) rising = false;
    if (s[k] > s[k - 1] && !rising) unimodal = false;
    if (s[k] > s[mode]) mode = k;
    if (k + 1 < s.size() && s[k] * s[k] < s[k - 1] * s[k + 1]) ++breaks;
  }
  EXPECT_EQ(row[2].Text(), unimodal ? "true" : "false") << where;
  EXPECT_EQ(row[3].Text(), breaks == 0 ? "true" : "false") << where;
  EXPECT_EQ(row[4].Text(), std::to_string(breaks)) << where;
  EXPECT_EQ(row[5].Text(), std::to_string(mode)) << where;
  // The total of the coefficients counts the sets of every size, the empty one included: 1 3 1
  // gives 5 for the path on three vertices, and its matchings 1 2 give 3.
  EXPECT_EQ(row[6].Text(), std::to_string(std::accumulate(s.begin(), s.end(), int64_t{0}))) << where;
  EXPECT_EQ(row[7].Text(),
            std::to_string(std::accumulate(b.matchings.begin(), b.matchings.end(), int64_t{0})))
      << where;
  // The three degree columns hold values for trees only; for other graphs they must be empty, and
  // nothing is left to compare.
  if (!tree) {
    for (size_t i = 8; i < 11; ++i) EXPECT_TRUE(row[i].Empty()) << where;
    return;
  }
  // On the path of three vertices, with degrees 1 2 1, first is 1 + 4 + 1 = 6, second is 2 + 2 = 4
  // and randic is 2 / sqrt(2). The division is never by zero, since both ends of an edge have
  // degree at least 1.
  int64_t first = 0, second = 0;
  double randic = 0;
  for (int32_t d : b.degree) first += int64_t{d} * d;
  for (auto [u, v] : edges) {
    second += int64_t{b.degree[u]} * b.degree[v];
    randic += 1 / std::sqrt(double(b.degree[u]) * b.degree[v]);
  }
  EXPECT_EQ(row[8].Text(), std::to_string(first)) << where;
  EXPECT_EQ(row[9].Text(), std::to_string(second)) << where;
  // Stops here unless the cell is a real number, so that real is read only when it holds the
  // value. The tolerance is relative for sums above 1 and absolute below, because adding the same
  // terms in another order may round differently.
  ASSERT_EQ(row[10].kind, Value::Kind::Real) << where;
  EXPECT_NEAR(row[10].real, randic, 1e-12 * std::max(1.0, randic)) << where;
}

TEST(Polynomials, EveryTreeUpTo12VerticesAgreesWithSubsets) {
  std::mt19937 random(24);
  InvariantScratch scratch;
  int trees = 0;
  for (int32_t n = 1; n <= 12; ++n) {
    FreeTrees walk(n);
    do {
      // The enumerator's parents, 1-based, renumbered at random.
      std::vector<int32_t> name(static_cast<size_t>(n));
      std::iota(name.begin(), name.end(), 0);
      std::shuffle(name.begin(), name.end(), random);
      Edges edges;
      // Unlike edges, parents keeps the enumerator's numbering, made 0-based with -1 for the root.
      // The columns do not depend on how vertices are numbered, so both forms of the tree must
      // give the same numbers.
      std::vector<int32_t> parents{-1};
      for (int32_t v = 2; v <= n; ++v) {
        edges.emplace_back(name[v - 1], name[walk.Parents()[v] - 1]);
        parents.push_back(walk.Parents()[v] - 1);
      }
      // Shuffling the edges also mixes the order inside each neighbour list, so no result can lean
      // on sorted lists.
      std::shuffle(edges.begin(), edges.end(), random);
      const std::string where = "tree " + std::to_string(n) + "#" + std::to_string(trees);
      Check(n, edges, true, where, scratch);
      // The whole-number columns from the parents as the census takes them.
      std::vector<Column> whole;
      for (Column c : kColumns)
        if (InfoOf(c).type == ColumnType::Integer || InfoOf(c).type == ColumnType::Boolean)
          whole.push_back(c);
      // numbers and cells are both filled in the order of whole, so index i means the same column
      // in each. Boolean columns are compared through the integer field too.
      std::vector<int64_t> numbers;
      std::vector<Value> cells;
      EXPECT_TRUE(ComputeTreeIntegers(parents, whole, numbers, scratch)) << where;
      ComputeInvariants(ViewOf(Record(n, edges)), whole, cells, scratch);
      for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(numbers[i], cells[i].integer) << where;
      ++trees;
    } while (walk.Next());
  }
  // The numbers of free trees on 1 to 12 vertices are 1, 1, 1, 2, 3, 6, 11, 23, 47, 106, 235 and
  // 551, which add up to 987. A walk that skipped or repeated a tree would miss this total.
  EXPECT_EQ(trees, 987);
}

TEST(Polynomials, RandomGraphsAgreeWithSubsets) {
  std::mt19937 random(26);
  InvariantScratch scratch;
  for (int i = 0; i < 300; ++i) {
    const int32_t n = 1 + static_cast<int32_t>(random() % 12);
    const double p = std::uniform_real_distribution<double>(0.1, 0.9)(random);
    // The limit of 18 edges keeps the brute force to 2^18 = 262144 edge subsets a graph. The
    // random draw stands before the size test, so pairs that come after the limit still use up a
    // number.
    Edges edges;
    for (int32_t u = 0; u < n; ++u)
      for (int32_t v = u + 1; v < n; ++v)
        if (std::bernoulli_distribution(p)(random) && edges.size() < 18) edges.emplace_back(u, v);
    // A graph is a tree if it has n - 1 edges and is connected. The edge count is tested first, so
    // the union-find below runs only for graphs that pass it; a triangle beside a lone vertex has
    // 3 = 4 - 1 edges and is turned down there.
    const bool tree = n >= 1 && static_cast<int32_t>(edges.size()) == n - 1 && [&] {
      std::vector<int32_t> root(static_cast<size_t>(n));
      std::iota(root.begin(), root.end(), 0);
      auto find = [&](int32_t v) {
        while (root[v] != v) v = root[v] = root[root[v]];
        return v;
      };
      // Each edge merges the sets of its two ends; the graph is connected if every vertex then
      // finds the same representative as vertex 0.
      for (auto [u, v] : edges) root[find(u)] = find(v);
      for (int32_t v = 0; v < n; ++v)
        if (find(v) != find(0)) return false;
      return true;
    }();
    Check(n, edges, tree, "random graph " + std::to_string(i), scratch);
  }
}

// C(n - k + 1, k) independent sets of k vertices in a path, C(n - k, k) matchings of k edges;
// a star of n vertices has (1 + x)^(n - 1) + x and 1 + (n - 1) x; the complete graph on n vertices
// n! / (k! (n - 2k)! 2^k) matchings of k edges.
TEST(Polynomials, ClosedFormsBeyondSixtyFourBits) {
  InvariantScratch scratch;
  auto texts = [&](int32_t n, const Edges& edges) {
    std::vector<Value> row;
    ComputeInvariants(ViewOf(Record(n, edges)), kColumns, row, scratch);
    return row;
  };
  auto binomial = [](int64_t a, int64_t b) {
    mpz_class c;
    mpz_bin_uiui(c.get_mpz_t(), static_cast<unsigned long>(a), static_cast<unsigned long>(b));
    return c;
  };
  // The star's total 1 + 2^(n - 1) is 2^63 + 1 for 64 vertices, past a signed 64-bit number, and
  // 2^64 + 1 for 65, past an unsigned one. With 300 vertices single coefficients are far larger
  // still.
  for (const int32_t n : {64, 65, 300}) {
    Edges path, star;
    for (int32_t v = 0; v + 1 < n; ++v) path.emplace_back(v, v + 1);
    for (int32_t v = 1; v < n; ++v) star.emplace_back(0, v);
    std::string independent, matchings;
    mpz_class sets = 0, matched = 0;
    // A path's largest independent set has half its vertices, rounded up, and its largest matching
    // half, rounded down, hence the two bounds. For n = 4 the texts are 1 4 3 and 1 3 1.
    for (int64_t k = 0; 2 * k <= n + 1; ++k) {
      independent += (k ? " " : "") + binomial(n - k + 1, k).get_str();
      sets += binomial(n - k + 1, k);
      if (2 * k <= n) {
        matchings += (k ? " " : "") + binomial(n - k, k).get_str();
        matched += binomial(n - k, k);
      }
    }
    const std::vector<Value> p = texts(n, path);
    EXPECT_EQ(p[0].Text(), independent) << n;
    EXPECT_EQ(p[1].Text(), matchings) << n;
    EXPECT_EQ(p[6].Text(), sets.get_str()) << n;
    EXPECT_EQ(p[7].Text(), matched.get_str()) << n;
    EXPECT_EQ(p[2].Text(), "true");
    EXPECT_EQ(p[3].Text(), "true");
    // Any k leaves form an independent set, and the centre can only stand alone, which adds one at
    // k = 1. Four vertices give 1 4 3 1.
    std::string starSets = "1";
    for (int64_t k = 1; k < n; ++k)
      starSets += " " + mpz_class(binomial(n - 1, k) + (k == 1 ? 1 : 0)).get_str();
    const std::vector<Value> s = texts(n, star);
    EXPECT_EQ(s[0].Text(), starSets) << n;
    EXPECT_EQ(s[1].Text(), "1 " + std::to_string(n - 1)) << n;
    // GMP's operators return expression objects, so the sum is turned into an mpz_class before
    // get_str is called.
    EXPECT_EQ(s[6].Text(), mpz_class(1 + (mpz_class(1) << (n - 1))).get_str()) << n;
    // The centre has degree n - 1 and each leaf degree 1. For n = 65 the squares add up to 64 * 64
    // + 64 = 4160, the 64 edges give 64 * 64 = 4096, and the last column is 64 / sqrt(64) = 8.
    EXPECT_EQ(s[8].Text(), std::to_string(int64_t{n - 1} * (n - 1) + (n - 1))) << n;
    EXPECT_EQ(s[9].Text(), std::to_string(int64_t{n - 1} * (n - 1))) << n;
    EXPECT_DOUBLE_EQ(s[10].real, std::sqrt(double(n - 1)));
  }
  for (const int32_t n : {10, 16}) {
    Edges complete;
    for (int32_t u = 0; u < n; ++u)
      for (int32_t v = u + 1; v < n; ++v) complete.emplace_back(u, v);
    std::string matchings;
    mpz_class factorial;
    mpz_fac_ui(factorial.get_mpz_t(), static_cast<unsigned long>(n));
    // The division is exact. For n = 10, k = 1 gives 45, the number of edges, and k = 2 gives
    // 3628800 / (2 * 720 * 4) = 630.
    for (int64_t k = 0; 2 * k <= n; ++k) {
      mpz_class below;
      mpz_fac_ui(below.get_mpz_t(), static_cast<unsigned long>(n - 2 * k));
      mpz_class kf;
      mpz_fac_ui(kf.get_mpz_t(), static_cast<unsigned long>(k));
      matchings += (k ? " " : "") + mpz_class(factorial / (kf * below * (mpz_class(1) << k))).get_str();
    }
    const std::vector<Value> k = texts(n, complete);
    // Any two vertices are adjacent, so no independent set has more than one vertex.
    EXPECT_EQ(k[0].Text(), "1 " + std::to_string(n)) << n;
    EXPECT_EQ(k[1].Text(), matchings) << n;
    EXPECT_TRUE(k[8].Empty());
  }
}

// Log-concavity compared exactly where a double would round: s_1^2 and s_0 s_2 differ by one
// beyond 2^53.
TEST(Polynomials, ShapesAreExact) {
  const uint64_t big = (uint64_t{1} << 40) + 1;
  // These products are near 2^80: they overflow 64 bits, and a double cannot tell two of them
  // apart that differ by one.
  const std::vector<uint64_t> tight{big - 1, big, big + 1};  // big^2 = big^2 - 1 + 1
  const PolynomialShape shape = ShapeOf(std::span<const uint64_t>(tight));
  EXPECT_TRUE(shape.logConcave);
  EXPECT_EQ(shape.mode, 2);
  // Here the middle square is smaller than the product of its neighbours by exactly big, which
  // must count as a break.
  const std::vector<uint64_t> broken{big, big, big + 1};
  EXPECT_FALSE(ShapeOf(std::span<const uint64_t>(broken)).logConcave);
  struct Case {
    std::vector<uint64_t> s;
    bool unimodal, logConcave;
    int64_t breaks, mode;
  };
  // In 1 10 2 1 the only break is 2 * 2 < 10 * 1, though the row rises and falls once. In 1 2 2 2
  // 1 equality at the middle is no break, and the mode is the first 2. In 3 1 3 the mode is 0 for
  // the same reason.
  const std::vector<Case> cases{
      {{1}, true, true, 0, 0},
      {{1, 3, 3, 1}, true, true, 0, 1},
      {{1, 5, 1, 5, 1}, false, false, 1, 1},
      {{3, 1, 3}, false, false, 1, 0},
      {{1, 2, 2, 2, 1}, true, true, 0, 1},
      {{1, 10, 2, 1}, true, false, 1, 1},
  };
  for (const Case& c : cases) {
    const PolynomialShape got = ShapeOf(std::span<const uint64_t>(c.s));
    // The same coefficients go through the GMP overload as well, so the two versions of ShapeOf
    // cannot drift apart on these cases.
    std::vector<mpz_class> wide(c.s.begin(), c.s.end());
    const PolynomialShape gmp = ShapeOf(std::span<const mpz_class>(wide));
    for (const PolynomialShape& g : {got, gmp}) {
      EXPECT_EQ(g.unimodal, c.unimodal);
      EXPECT_EQ(g.logConcave, c.logConcave);
      EXPECT_EQ(g.logConcaveBreaks, c.breaks);
      EXPECT_EQ(g.mode, c.mode);
    }
  }
}

// A graph whose branching would outrun the budget says so in every polynomial column; a graph
// with a loop has no polynomial.
TEST(Polynomials, OverTheBudgetAndLoops) {
  Edges complete;
  const int32_t n = 40;
  for (int32_t u = 0; u < n; ++u)
    for (int32_t v = u + 1; v < n; ++v) complete.emplace_back(u, v);
  InvariantScratch scratch;
  std::vector<Value> row;
  ComputeInvariants(ViewOf(Record(n, complete)), kColumns, row, scratch);
  // Independent sets branch once per vertex; matchings of K_40 are too many subgraphs.
  EXPECT_EQ(row[0].Text(), "1 40");
  EXPECT_EQ(row[6].Text(), "41");
  // The marker stands in the matching polynomial and in its total alike, while the independence
  // columns of the same row keep their values.
  EXPECT_EQ(row[1].kind, Value::Kind::OverBudget);
  EXPECT_EQ(row[7].kind, Value::Kind::OverBudget);
  EXPECT_EQ(row[1].Text(), "over budget");
  // A tree goes over only far beyond 64 vertices: here under a small budget.
  std::vector<int32_t> path(500);
  // Gives -1, 0, 1, ...: vertex 0 is the root and every other vertex hangs from the one before it.
  std::iota(path.begin(), path.end(), -1);
  PolynomialTexts texts;
  // Going over the budget is not a failure of the call: it still returns true, and the two flags
  // tell which polynomial was given up. Without the last argument, the independence polynomial of
  // the same path stays within the budget.
  EXPECT_TRUE(TreePolynomials(path, {true, true}, texts, 1000));
  EXPECT_TRUE(texts.independenceOver && texts.matchingOver);
  EXPECT_TRUE(TreePolynomials(path, {true, false}, texts));
  EXPECT_FALSE(texts.independenceOver);

  TreeTag loop = Record(3, {{0, 1}, {1, 2}});
  loop.neighbours.push_back(1);  // vertex 3 lists itself
  loop.offsets.back() += 1;
  ComputeInvariants(ViewOf(loop), kColumns, row, scratch);
  for (const Value& cell : row) EXPECT_TRUE(cell.Empty());
}

}  // namespace
