#include "GraphTools.h"

#include <algorithm>

Components FindComponents(const SimpleGraph& g) {
  Components c;
  std::vector<int32_t> stack;
  c.count = CountComponents(g, stack, c.of);
  return c;
}

bool IsForestIgnoringLoops(const SimpleGraph& g) {
  const int64_t pairs = static_cast<int64_t>(g.neighbours.size()) / 2;
  return pairs == g.n - FindComponents(g).count;
}

bool IsTree(const SimpleGraph& g) {
  std::vector<int32_t> stack, component;
  return IsSimpleTree(g, stack, component);
}

std::vector<int32_t> Distances(const SimpleGraph& g, int32_t source) {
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
  t.children.assign(g.n, {});
  std::vector<uint8_t> seen(g.n, 0);
  t.order.push_back(root);
  seen[root] = 1;
  for (size_t head = 0; head < t.order.size(); ++head) {
    int32_t v = t.order[head];
    for (int32_t w : g.Neighbours(v)) {
      if (seen[w]) continue;
      seen[w] = 1;
      t.parent[w] = v;
      t.children[v].push_back(w);
      t.order.push_back(w);
    }
  }
  return t;
}

SubtreeTypes ClassifySubtrees(const RootedTree& t) {
  SubtreeTypes s;
  const size_t n = t.parent.size();
  std::vector<int32_t> height(n, 0);
  for (size_t i = t.order.size(); i-- > 1;) {
    int32_t v = t.order[i];
    height[t.parent[v]] = std::max(height[t.parent[v]], height[v] + 1);
  }
  // Vertices by height; each height's vertices get their types together, so that the types
  // of all their children exist already.
  std::vector<std::vector<int32_t>> byHeight;
  for (int32_t v : t.order) {
    if (static_cast<size_t>(height[v]) >= byHeight.size()) byHeight.resize(height[v] + 1);
    byHeight[height[v]].push_back(v);
  }
  s.type.assign(n, -1);
  std::vector<std::vector<int32_t>> key(n);
  for (const auto& level : byHeight) {
    std::vector<int32_t> sorted = level;
    for (int32_t v : sorted) {
      for (int32_t c : t.children[v]) key[v].push_back(s.type[c]);
      std::sort(key[v].begin(), key[v].end());
    }
    std::sort(sorted.begin(), sorted.end(), [&](int32_t a, int32_t b) { return key[a] < key[b]; });
    for (size_t i = 0; i < sorted.size(); ++i) {
      int32_t v = sorted[i];
      if (i > 0 && key[v] == key[sorted[i - 1]]) {
        s.type[v] = s.type[sorted[i - 1]];
        continue;
      }
      s.type[v] = s.Count();
      s.height.push_back(height[v]);
      std::vector<std::pair<int32_t, int32_t>> groups;
      for (int32_t c : key[v]) {
        if (!groups.empty() && groups.back().first == c)
          ++groups.back().second;
        else
          groups.emplace_back(c, 1);
      }
      s.childTypes.push_back(std::move(groups));
    }
    for (int32_t v : level) key[v] = {};
  }
  return s;
}
