/*
 * Answers questions about simple graphs by breadth-first walks and by counting. Distances and
 * RootAt each use a growing vector as the queue. RootAt's visiting order and child runs are the
 * input of ClassifySubtrees, which derives heights from the reversed order and then numbers
 * subtree types from the leaves upwards.
 */
#include "GraphTools.h"

#include <algorithm>

Components FindComponents(const SimpleGraph& g) {
  Components c;
  std::vector<int32_t> stack;
  c.count = CountComponents(g, stack, c.of);
  return c;
}

bool IsForestIgnoringLoops(const SimpleGraph& g) {
  // Relies on neighbours holding each edge at both ends and no loops. A graph is a forest exactly
  // when its edges number n minus its components: a triangle has 3 edges, but 3 - 1 is 2.
  const int64_t pairs = static_cast<int64_t>(g.neighbours.size()) / 2;
  return pairs == g.n - FindComponents(g).count;
}

bool IsTree(const SimpleGraph& g) {
  std::vector<int32_t> stack, component;
  return IsSimpleTree(g, stack, component);
}

std::vector<int32_t> Distances(const SimpleGraph& g, int32_t source) {
  // -1 also marks a vertex as not yet reached. The first visit settles its distance, because the
  // queue runs in order of distance.
  std::vector<int32_t> dist(g.n, -1);
  std::vector<int32_t> queue{source};
  dist[source] = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    int32_t v = queue[head];
    for (int32_t w : g.Neighbours(v)) {
      if (dist[w] < 0) {
        dist[w] = dist[v] + 1;
        queue.push_back(w);
      }
    }
  }
  return dist;
}

RootedTree RootAt(const SimpleGraph& g, int32_t root) {
  RootedTree t;
  t.root = root;
  t.parent.assign(g.n, -1);
  t.firstChild.assign(g.n, 0);
  t.childCount.assign(g.n, 0);
  std::vector<uint8_t> seen(g.n, 0);
  t.order.push_back(root);
  seen[root] = 1;
  // An index is used because push_back may move the vector's storage, which would invalidate
  // iterators.
  for (size_t head = 0; head < t.order.size(); ++head) {
    int32_t v = t.order[head];
    // All children of v are appended during this one step, so their run starts at the current end.
    // A root 0 with neighbours 1 and 2 gets firstChild 1 and childCount 2; a leaf gets an empty
    // run.
    t.firstChild[v] = static_cast<int32_t>(t.order.size());
    for (int32_t w : g.Neighbours(v)) {
      if (seen[w]) continue;
      seen[w] = 1;
      t.parent[w] = v;
      t.order.push_back(w);
    }
    t.childCount[v] = static_cast<int32_t>(t.order.size()) - t.firstChild[v];
  }
  return t;
}

SubtreeTypes ClassifySubtrees(const RootedTree& t) {
  SubtreeTypes s;
  const size_t n = t.parent.size();
  std::vector<int32_t> height(n, 0);
  int32_t tallest = 0;
  // Backwards through the breadth-first order, a vertex's height is final before it is passed to
  // its parent. Index 0, the root, is left out because it has no parent.
  for (size_t i = t.order.size(); i-- > 1;) {
    int32_t v = t.order[i];
    height[t.parent[v]] = std::max(height[t.parent[v]], height[v] + 1);
  }
  for (int32_t v : t.order) tallest = std::max(tallest, height[v]);
  // Vertices by height, one run per height; each run's vertices get their types together, so
  // that the types of all their children exist already.
  std::vector<int32_t> levelStart(static_cast<size_t>(tallest) + 2, 0);
  // A counting sort: counts go one place up, so that the running sums become run starts. A root
  // with two leaves gives counts 0,2,1 and starts 0,2,3.
  for (int32_t v : t.order) ++levelStart[height[v] + 1];
  for (int32_t h = 0; h <= tallest; ++h) levelStart[h + 1] += levelStart[h];
  std::vector<int32_t> byHeight(t.order.size());
  {
    // A copy is advanced here, since levelStart is still needed as the bounds of the runs.
    std::vector<int32_t> next(levelStart.begin(), levelStart.end() - 1);
    for (int32_t v : t.order) byHeight[next[height[v]]++] = v;
  }
  s.type.assign(n, -1);
  // A run's keys, the sorted types of each vertex's children, side by side.
  std::vector<int32_t> keys, keyStart(n + 1, 0);
  for (int32_t h = 0; h <= tallest; ++h) {
    const auto first = byHeight.begin() + levelStart[h], last = byHeight.begin() + levelStart[h + 1];
    keys.clear();
    for (auto at = first; at != last; ++at) {
      // Positions hold only for the current height, as keys is emptied for the next one.
      keyStart[*at] = static_cast<int32_t>(keys.size());
      for (int32_t c : t.Children(*at)) keys.push_back(s.type[c]);
      std::sort(keys.begin() + keyStart[*at], keys.end());
    }
    auto key = [&](int32_t v) {
      return std::span<const int32_t>(keys.data() + keyStart[v], static_cast<size_t>(t.childCount[v]));
    };
    auto less = [&](int32_t a, int32_t b) {
      const auto x = key(a), y = key(b);
      return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    };
    auto same = [&](int32_t a, int32_t b) {
      const auto x = key(a), y = key(b);
      return std::equal(x.begin(), x.end(), y.begin(), y.end());
    };
    // Sorting puts equal keys side by side, so comparing with the predecessor is enough to find a
    // known type, and new types are numbered in key order.
    std::sort(first, last, less);
    for (auto at = first; at != last; ++at) {
      const int32_t v = *at;
      if (at != first && same(v, at[-1])) {
        s.type[v] = s.type[at[-1]];
        continue;
      }
      // Count() is the next free number until groupStart grows below, so that push_back must come
      // last. All leaves share the empty key and get type 0.
      s.type[v] = s.Count();
      s.height.push_back(h);
      for (int32_t c : key(v)) {
        // The size test keeps the first child type from being merged into the last group of the
        // previous type. A key 0,0,1 becomes the groups (0,2) and (1,1).
        if (static_cast<int32_t>(s.groups.size()) > s.groupStart.back() && s.groups.back().first == c)
          ++s.groups.back().second;
        else
          s.groups.emplace_back(c, 1);
      }
      s.groupStart.push_back(static_cast<int32_t>(s.groups.size()));
    }
  }
  return s;
}
