// The one symmetry check against a count matrix built by hand.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "graph/SimpleGraph.h"

namespace {

struct Lists {
  std::vector<int32_t> offsets{0};
  std::vector<int32_t> neighbours;
  explicit Lists(const std::vector<std::vector<int32_t>>& lists) {
    for (const auto& list : lists) {
      neighbours.insert(neighbours.end(), list.begin(), list.end());
      offsets.push_back(static_cast<int32_t>(neighbours.size()));
    }
  }
  GraphView View() const {
    return {static_cast<int32_t>(offsets.size()) - 1, offsets.data(), neighbours.data(), 1};
  }
};

// The oracle: how often each vertex lists each other one, numbers outside 1..n and loops left out.
std::optional<Asymmetry> Oracle(const std::vector<std::vector<int32_t>>& lists, ListMatch match,
                                AsymmetryOrder order) {
  const int32_t n = static_cast<int32_t>(lists.size());
  std::vector<std::vector<int32_t>> times(n + 1, std::vector<int32_t>(n + 1, 0));
  for (int32_t v = 1; v <= n; ++v)
    for (int32_t w : lists[v - 1])
      if (w >= 1 && w <= n && w != v) ++times[v][w];
  auto shortOf = [&](int32_t v, int32_t w) {
    return match == ListMatch::Presence ? times[v][w] > 0 && times[w][v] == 0 : times[v][w] > times[w][v];
  };
  if (order == AsymmetryOrder::List) {
    for (int32_t v = 1; v <= n; ++v)
      for (int32_t w : lists[v - 1])
        if (w >= 1 && w <= n && w != v && shortOf(v, w)) return Asymmetry{v, w};
    return std::nullopt;
  }
  for (int32_t a = 1; a <= n; ++a)
    for (int32_t b = a + 1; b <= n; ++b) {
      if (shortOf(a, b)) return Asymmetry{a, b};
      if (shortOf(b, a)) return Asymmetry{b, a};
    }
  return std::nullopt;
}

TEST(Symmetry, NamesTheFirstUnansweredEntryByPresenceOrCount) {
  const struct {
    std::vector<std::vector<int32_t>> lists;
    ListMatch match;
    AsymmetryOrder order;
    std::optional<Asymmetry> want;
  } cases[] = {
      // 1 lists 2 twice, 2 lists 1 once: present at both ends, not equally often.
      {{{2, 2}, {1}}, ListMatch::Presence, AsymmetryOrder::List, std::nullopt},
      {{{2, 2}, {1}}, ListMatch::Count, AsymmetryOrder::Pair, Asymmetry{1, 2}},
      {{{2}, {1, 1}}, ListMatch::Count, AsymmetryOrder::List, Asymmetry{2, 1}},
      // Loops and numbers outside the graph are no pairs.
      {{{1, 2, 7, -3}, {1}}, ListMatch::Count, AsymmetryOrder::List, std::nullopt},
      // 5 lists 1 alone, 2 lists 3 alone: 2 comes first in list order, the pair 1-5 first in pair order.
      {{{}, {3}, {}, {}, {1}}, ListMatch::Presence, AsymmetryOrder::List, Asymmetry{2, 3}},
      {{{}, {3}, {}, {}, {1}}, ListMatch::Count, AsymmetryOrder::Pair, Asymmetry{5, 1}},
      {{}, ListMatch::Count, AsymmetryOrder::Pair, std::nullopt},
  };
  for (const auto& c : cases) {
    const Lists lists(c.lists);
    EXPECT_EQ(FirstAsymmetry(lists.View(), c.match, c.order), c.want) << testing::PrintToString(c.lists);
  }
}

TEST(Symmetry, AgreesWithTheCountMatrixOnRandomLists) {
  std::mt19937 random(23);
  for (int trial = 0; trial < 3000; ++trial) {
    const int32_t n = 1 + static_cast<int32_t>(random() % 9);
    // Mostly symmetric graphs with a few repeats, loops, strays and one-way entries; some lists
    // longer than the short ones counted in place.
    std::vector<std::vector<int32_t>> lists(n);
    for (int32_t v = 1; v <= n; ++v)
      for (int32_t w = v + 1; w <= n; ++w)
        if (random() % 3 == 0) {
          const int32_t times = trial % 5 == 0 ? 9 : 1 + static_cast<int32_t>(random() % 2);
          for (int32_t t = 0; t < times; ++t) lists[v - 1].push_back(w);
          for (int32_t t = 0; t < times; ++t) lists[w - 1].push_back(v);
        }
    for (int faults = static_cast<int>(random() % 3); faults > 0; --faults)
      lists[random() % n].push_back(static_cast<int32_t>(random() % (n + 2)));
    for (auto& list : lists) std::shuffle(list.begin(), list.end(), random);
    const Lists view(lists);
    for (ListMatch match : {ListMatch::Presence, ListMatch::Count})
      for (AsymmetryOrder order : {AsymmetryOrder::List, AsymmetryOrder::Pair})
        ASSERT_EQ(FirstAsymmetry(view.View(), match, order), Oracle(lists, match, order))
            << testing::PrintToString(lists) << " match " << static_cast<int>(match) << " order "
            << static_cast<int>(order);
  }
}

}  // namespace
