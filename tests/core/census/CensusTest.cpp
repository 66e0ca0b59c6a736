// The census core: the enumerator's saved states, and walkers that stop, save and go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "census/Census.h"
#include "census/FreeTreeCounts.h"
#include "census/FreeTrees.h"
#include "invariants/Invariants.h"

namespace {

TEST(FreeTreesState, ASavedStateGoesOnAsTheRunDid) {
  for (int32_t n : {1, 2, 3, 4, 7, 10}) {
    FreeTrees run(n);
    std::vector<std::vector<int32_t>> rest;
    std::vector<FreeTrees::State> states;
    do {
      states.push_back(run.Save());
      rest.emplace_back(run.Parents() + 1, run.Parents() + n + 1);
    } while (run.Next());
    ASSERT_EQ(static_cast<int64_t>(rest.size()), kFreeTreeCounts[n]);
    for (size_t k = 0; k < states.size(); ++k) {
      FreeTrees resumed(1);
      ASSERT_TRUE(FreeTrees::Restore(n, states[k], resumed)) << n << " " << k;
      if (k % 7 != 0) continue;
      size_t at = k;
      do {
        ASSERT_LT(at, rest.size());
        EXPECT_EQ(std::vector<int32_t>(resumed.Parents() + 1, resumed.Parents() + n + 1), rest[at]) << n;
        ++at;
      } while (resumed.Next());
      EXPECT_EQ(at, rest.size());
    }
  }
}

// Forged states are refused, or, where they pass the checks, walk inside the arrays (the
// sanitizer build would stop on a stray access) and end.
TEST(FreeTreesState, ForgedStatesNeverLeaveTheArrays) {
  const int32_t n = 9;
  std::vector<FreeTrees::State> states;
  FreeTrees run(n);
  do states.push_back(run.Save());
  while (run.Next());
  std::mt19937 random(7);
  int accepted = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    FreeTrees::State s = states[random() % states.size()];
    std::uniform_int_distribution<int32_t> value(-2, n + 3);
    switch (random() % 8) {
      case 0:
        s.p = value(random);
        break;
      case 1:
        s.q = value(random);
        break;
      case 2:
        s.h1 = value(random);
        break;
      case 3:
        s.h2 = value(random);
        break;
      case 4:
        s.c = value(random);
        break;
      case 5:
        s.r = value(random);
        break;
      case 6:
        s.level[1 + random() % n] = value(random);
        break;
      default:
        s.parent[1 + random() % n] = value(random);
        break;
    }
    FreeTrees t(1);
    if (!FreeTrees::Restore(n, s, t)) continue;
    ++accepted;
    for (int steps = 0; t.Next(); ++steps) ASSERT_LT(steps, 1000000);
  }
  EXPECT_GT(accepted, 0);
  FreeTrees t(1);
  FreeTrees::State shorter = states[3];
  shorter.level.pop_back();
  EXPECT_FALSE(FreeTrees::Restore(n, shorter, t));
  EXPECT_FALSE(FreeTrees::Restore(n + 1, states[3], t));
}

// The largest degree and the diameter of a tree given by its parents (vertex 1 the root), by two
// breadth-first searches.
std::pair<int32_t, int32_t> DegreeAndDiameter(const int32_t* parent, int32_t n) {
  std::vector<std::vector<int32_t>> next(n + 1);
  for (int32_t v = 2; v <= n; ++v) {
    next[v].push_back(parent[v]);
    next[parent[v]].push_back(v);
  }
  auto farthest = [&](int32_t from, int32_t& distance) {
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
    distance = depth[queue.back()];
    return queue.back();
  };
  int32_t diameter = 0;
  farthest(farthest(1, diameter), diameter);
  size_t degree = 0;
  for (int32_t v = 1; v <= n; ++v) degree = std::max(degree, next[v].size());
  return {static_cast<int32_t>(degree), diameter};
}

// The bounds pass whole runs of trees inside the enumerator; what is left must be the plain run
// with the trees outside the bounds taken out, in the same order.
TEST(FreeTreesBound, GivesThePlainRunWithoutTheTreesOutsideTheBounds) {
  constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t n, maxHeight, maxDegree, minDiameter, maxDiameter;
  };
  std::vector<Case> cases;
  for (int32_t n = 1; n <= 14; ++n) {
    for (int32_t maxDegree = 0; maxDegree <= n; ++maxDegree) {
      for (int32_t maxHeight : {n, n / 2, 3, 2, 1}) {
        if (n == 1 || maxHeight >= 1) cases.push_back({n, maxHeight, maxDegree, 0, kAny});
      }
    }
    // Diameter windows of every width up to 3, each end odd and even, alone and with a degree
    // bound; a window wider than the height allows.
    for (int32_t lo = 0; lo <= n; ++lo) {
      for (int32_t hi = lo; hi <= lo + 3; ++hi) {
        for (int32_t maxDegree : {n, 4, 3, 2}) cases.push_back({n, n, maxDegree, lo, hi});
      }
      for (int32_t maxDegree : {n, 3}) {
        cases.push_back({n, n, maxDegree, lo, kAny});
        cases.push_back({n, n, maxDegree, 0, lo});
      }
      cases.push_back({n, 3, n, 0, lo});
    }
  }
  for (int32_t maxDegree : {2, 3, 4, 5}) cases.push_back({18, 18, maxDegree, 0, kAny});
  for (int32_t minDiameter : {5, 9, 10, 11}) cases.push_back({18, 6, 18, minDiameter, kAny});
  for (int32_t maxDiameter : {5, 7, 9, 11}) {
    for (int32_t maxDegree : {18, 3}) cases.push_back({18, 18, maxDegree, 0, maxDiameter});
  }
  cases.push_back({18, 18, 4, 9, 11});
  cases.push_back({18, 18, 3, 7, 7});
  // Each plain run once, with the degree and diameter of each of its trees.
  std::map<std::pair<int32_t, int32_t>,
           std::vector<std::pair<std::vector<int32_t>, std::pair<int32_t, int32_t>>>>
      plainRuns;
  for (const Case& c : cases) {
    auto& plain = plainRuns[{c.n, c.maxHeight}];
    if (plain.empty()) {
      FreeTrees all(c.n, c.maxHeight);
      do
        plain.push_back(
            {{all.Parents() + 1, all.Parents() + c.n + 1}, DegreeAndDiameter(all.Parents(), c.n)});
      while (all.Next());
    }
    std::vector<std::vector<int32_t>> expected, bounded;
    for (const auto& [tree, facts] : plain) {
      const auto [degree, diameter] = facts;
      if (degree <= c.maxDegree && diameter >= c.minDiameter && diameter <= c.maxDiameter)
        expected.push_back(tree);
    }
    FreeTrees some(c.n, c.maxHeight, c.maxDegree, c.minDiameter, c.maxDiameter);
    if (!some.Empty()) {
      do bounded.emplace_back(some.Parents() + 1, some.Parents() + c.n + 1);
      while (some.Next());
    }
    ASSERT_EQ(bounded, expected) << "n " << c.n << " height " << c.maxHeight << " degree " << c.maxDegree
                                 << " diameter " << c.minDiameter << ":" << c.maxDiameter;
  }
}

// A scratch takes over the walk of the tree before as far as the two agree. Trees in the
// enumerator's order (long shared prefixes), every third of them, and in random order (any
// prefix), with each column alone and all together: always what a fresh scratch gives.
TEST(TreeIntegers, ATakenOverWalkEqualsAFreshOne) {
  std::vector<std::vector<int32_t>> trees;
  for (int32_t n : {14, 1, 2, 11, 9}) {
    FreeTrees t(n);
    do {
      std::vector<int32_t> parents(t.Parents() + 1, t.Parents() + n + 1);
      for (int32_t& p : parents) --p;
      trees.push_back(std::move(parents));
    } while (t.Next());
  }
  std::vector<std::vector<std::vector<int32_t>>> orders{trees, {}, trees};
  for (size_t i = 0; i < trees.size(); i += 3) orders[1].push_back(trees[i]);
  std::shuffle(orders[2].begin(), orders[2].end(), std::mt19937(3));
  std::vector<std::vector<Column>> asked;
  std::vector<Column> all;
  for (const ColumnInfo& info : AllColumns()) {
    if ((info.type != ColumnType::Integer && info.type != ColumnType::Boolean) || info.forEveryGraph)
      continue;
    asked.push_back({info.column});
    all.push_back(info.column);
  }
  asked.push_back(all);
  std::vector<int64_t> taken, fresh;
  for (const std::vector<Column>& columns : asked) {
    for (const auto& order : orders) {
      InvariantScratch walking;
      for (const std::vector<int32_t>& parents : order) {
        InvariantScratch once;
        ASSERT_TRUE(ComputeTreeIntegers(parents, columns, taken, walking));
        ASSERT_TRUE(ComputeTreeIntegers(parents, columns, fresh, once));
        ASSERT_EQ(taken, fresh) << InfoOf(columns[0]).name << " of a tree of " << parents.size();
      }
    }
  }
}

// The pieces of a split are runs of trees one after another, each sharing its prefix of levels,
// and the jump from a piece's first tree lands on the next piece's first tree; the changed vertex
// never lies behind a change of level.
TEST(FreeTreesPieces, AJumpPassesExactlyOnePiece) {
  for (int32_t n = 1; n <= 15; ++n) {
    for (int32_t depth : {2, 3, 5, 8, 12, n}) {
      auto key = [&](const FreeTrees& t) {
        std::vector<int32_t> k;
        for (int32_t v = 1; v <= t.PieceKeyLength(depth); ++v) k.push_back(t.Level(v));
        return k;
      };
      FreeTrees run(n);
      std::vector<std::vector<int32_t>> heads{key(run)};
      std::vector<int32_t> before(run.Parents() + 1, run.Parents() + n + 1);
      int64_t trees = 1;
      while (run.Next()) {
        ++trees;
        const std::vector<int32_t> now(run.Parents() + 1, run.Parents() + n + 1);
        for (int32_t v = 1; v < run.Changed() && v <= n; ++v)
          ASSERT_EQ(now[v - 1], before[v - 1]) << n << " vertex " << v;
        before = now;
        if (key(run) != heads.back()) heads.push_back(key(run));
      }
      ASSERT_EQ(trees, kFreeTreeCounts[n]);
      // No piece comes back once passed.
      std::vector<std::vector<int32_t>> sorted = heads;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << n << " depth " << depth;
      FreeTrees jumps(n);
      size_t at = 0;
      do {
        ASSERT_LT(at, heads.size()) << n << " depth " << depth;
        ASSERT_EQ(key(jumps), heads[at]) << n << " depth " << depth << " piece " << at;
        ++at;
      } while (jumps.NextPiece(depth));
      EXPECT_EQ(at, heads.size()) << n << " depth " << depth;
    }
  }
}

CensusTally WalkTally(const CensusPlan& plan, int threads, int64_t budget, bool resume) {
  CensusDealer dealer(static_cast<size_t>(plan.request.maxOrder - plan.request.minOrder + 1));
  std::vector<std::unique_ptr<CensusWalker>> walkers;
  for (int t = 0; t < threads; ++t) walkers.push_back(std::make_unique<CensusWalker>(plan, dealer));
  // The walkers take turns, each stopped every budget trees and, with resume, carried on from its
  // saved state by a fresh walker.
  for (bool more = true; more;) {
    more = false;
    for (auto& w : walkers) {
      more |= w->Step(budget);
      if (!resume) continue;
      auto next = std::make_unique<CensusWalker>(plan, dealer);
      EXPECT_TRUE(next->Restore(w->Save()));
      w = std::move(next);
    }
  }
  CensusTally tally = walkers[0]->Tally();
  for (size_t t = 1; t < walkers.size(); ++t) MergeTally(tally, walkers[t]->Tally());
  return tally;
}

// Parts and threads split the trees; any split, any interleaving of threads and any stops give
// the tally of one plain walk.
TEST(CensusWalker, SplitAndResumedWalksGiveOneTally) {
  CensusRequest request;
  request.minOrder = 1;
  request.maxOrder = 14;
  request.columns = {"diameter", "wiener_index"};
  request.pair = {"leaves", "diameter"};
  request.where = "leaves >= 4";
  std::string error;
  auto plan = MakeCensusPlan(request, error);
  ASSERT_TRUE(plan) << error;
  CensusTally whole = WalkTally(*plan, 1, int64_t{1} << 40, false);
  ASSERT_TRUE(ResolveTreeNumbers(whole, nullptr, error)) << error;
  struct Split {
    int64_t parts;
    int threads;
    int64_t budget;
    bool resume;
  };
  for (const Split& c : {Split{1, 3, 1000, false}, Split{3, 1, 37, true}, Split{3, 2, 53, true},
                         Split{7, 4, 101, false}, Split{500, 1, 1 << 20, false}}) {
    CensusTally split;
    for (int64_t r = 0; r < c.parts; ++r) {
      CensusRequest part = request;
      part.part = r;
      part.parts = c.parts;
      auto partPlan = MakeCensusPlan(part, error);
      ASSERT_TRUE(partPlan) << error;
      CensusTally tally = WalkTally(*partPlan, c.threads, c.budget, c.resume);
      if (split.empty())
        split = tally;
      else
        MergeTally(split, tally);
    }
    ASSERT_TRUE(ResolveTreeNumbers(split, nullptr, error)) << error;
    const std::string where = std::to_string(c.parts) + " parts, " + std::to_string(c.threads) + " threads";
    ASSERT_EQ(split.size(), whole.size());
    for (size_t i = 0; i < split.size(); ++i) {
      const OrderTally &a = split[i], &b = whole[i];
      EXPECT_EQ(a.trees, kFreeTreeCounts[a.order]) << where;
      EXPECT_EQ(a.trees, b.trees);
      for (size_t col = 0; col < a.columns.size(); ++col) {
        EXPECT_EQ(Histogram(a.columns[col]), Histogram(b.columns[col])) << where;
        EXPECT_EQ(a.columns[col].min, b.columns[col].min);
        EXPECT_EQ(a.columns[col].minTree.index, b.columns[col].minTree.index) << where;
        EXPECT_EQ(a.columns[col].maxTree.graph6, b.columns[col].maxTree.graph6) << where;
      }
      ASSERT_EQ(a.pair.size(), b.pair.size());
      for (const auto& [key, cell] : a.pair) {
        EXPECT_EQ(cell.count, b.pair.at(key).count);
        EXPECT_EQ(cell.first.index, b.pair.at(key).first.index) << where;
      }
      EXPECT_EQ(a.matches, b.matches);
      ASSERT_EQ(a.firstMatches.size(), b.firstMatches.size());
      for (size_t k = 0; k < a.firstMatches.size(); ++k)
        EXPECT_EQ(a.firstMatches[k].index, b.firstMatches[k].index) << where;
    }
  }
}

// The witnesses' numbers are those of the plain enumeration.
TEST(CensusWalker, WitnessesAreNumberedAsTheEnumerationCountsThem) {
  CensusRequest request;
  request.minOrder = 10;
  request.maxOrder = 13;
  request.columns = {"leaves", "diameter"};
  request.parts = 5;
  std::string error;
  CensusTally split;
  for (int64_t r = 0; r < 5; ++r) {
    request.part = r;
    auto plan = MakeCensusPlan(request, error);
    ASSERT_TRUE(plan) << error;
    CensusTally tally = WalkTally(*plan, 2, 29, false);
    if (split.empty())
      split = tally;
    else
      MergeTally(split, tally);
  }
  ASSERT_TRUE(ResolveTreeNumbers(split, nullptr, error)) << error;
  for (const OrderTally& o : split) {
    std::vector<std::string> trees;
    FreeTrees t(o.order);
    do trees.push_back(TreeGraph6(t.Parents(), o.order));
    while (t.Next());
    for (const ColumnTally& c : o.columns) {
      for (const CensusTree* w : {&c.minTree, &c.maxTree}) {
        ASSERT_GE(w->index, 1);
        ASSERT_LE(w->index, static_cast<int64_t>(trees.size()));
        EXPECT_EQ(trees[static_cast<size_t>(w->index - 1)], w->graph6) << o.order;
      }
    }
  }
  // A piece missing, or sizes that do not add up, are refused.
  CensusTally partial = split;
  partial[2].pieces = {{0, 5}, {2, 6}};
  EXPECT_FALSE(ResolveTreeNumbers(partial, nullptr, error));
}

}  // namespace
