// The pipeline a user would write for a tree census without Quenlor: nauty-gentreeg's sparse6
// on standard input, and for each tree its diameter, leaves, maximum degree, Wiener index and
// independence number, summed up per order as histograms. Prints one line per order and column,
// "n column value:count ...", for comparing with quenlor-cli census.
//   nauty-gentreeg -q 10:24 | census-pipeline
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Sparse6.h"

namespace {

struct Measures {
  int64_t diameter, leaves, maxDegree, wiener, independence;
};

// Adjacency, a breadth-first order from vertex 0 with parents, then the usual tree passes.
Measures Measure(const Tree& t, std::vector<int>& start, std::vector<int>& next, std::vector<int>& order,
                 std::vector<int>& parent, std::vector<int>& depth, std::vector<int>& size,
                 std::vector<char>& blocked) {
  const int n = t.n;
  start.assign(n + 1, 0);
  for (auto [a, b] : t.edges) {
    ++start[a + 1];
    ++start[b + 1];
  }
  for (int v = 0; v < n; ++v) start[v + 1] += start[v];
  next.resize(2 * t.edges.size());
  static std::vector<int> fill;
  fill.assign(start.begin(), start.end() - 1);
  for (auto [a, b] : t.edges) {
    next[fill[a]++] = b;
    next[fill[b]++] = a;
  }
  Measures m{};
  for (int v = 0; v < n; ++v) {
    const int degree = start[v + 1] - start[v];
    m.leaves += degree == 1;
    m.maxDegree = std::max<int64_t>(m.maxDegree, degree);
  }
  auto bfs = [&](int from) {
    order.clear();
    parent.assign(n, -1);
    depth.assign(n, 0);
    order.push_back(from);
    for (size_t i = 0; i < order.size(); ++i) {
      const int v = order[i];
      for (int e = start[v]; e < start[v + 1]; ++e) {
        const int w = next[e];
        if (w == parent[v]) continue;
        parent[w] = v;
        depth[w] = depth[v] + 1;
        order.push_back(w);
      }
    }
    return order.back();
  };
  const int far = bfs(0);
  // Subtree sizes and the greedy independent set from the leaves of the tree rooted at 0.
  size.assign(n, 1);
  blocked.assign(n, 0);
  for (int i = n - 1; i >= 0; --i) {
    const int v = order[i];
    if (!blocked[v]) {
      ++m.independence;
      if (parent[v] >= 0) blocked[parent[v]] = 1;
    }
    if (parent[v] >= 0) {
      size[parent[v]] += size[v];
      m.wiener += static_cast<int64_t>(size[v]) * (n - size[v]);
    }
  }
  m.diameter = depth[bfs(far)];
  return m;
}

}  // namespace

int main() {
  static char input[1 << 20];
  std::setvbuf(stdin, input, _IOFBF, sizeof input);
  const char* names[] = {"diameter", "leaves", "max_degree", "wiener_index", "independence_number"};
  std::map<int, std::vector<std::map<int64_t, int64_t>>> histograms;
  std::vector<int> start, next, order, parent, depth, size;
  std::vector<char> blocked;
  Tree t;
  char line[4096];
  int64_t count = 0;
  while (std::fgets(line, sizeof line, stdin)) {
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    if (!DecodeSparse6(line, length, t)) {
      std::fprintf(stderr, "census-pipeline: line %lld is no sparse6 tree\n",
                   static_cast<long long>(count + 1));
      return 1;
    }
    ++count;
    if (t.n == 1) t.edges.clear();
    const Measures m = Measure(t, start, next, order, parent, depth, size, blocked);
    auto& h = histograms[t.n];
    h.resize(5);
    const int64_t values[] = {m.diameter, m.leaves, m.maxDegree, m.wiener, m.independence};
    for (int c = 0; c < 5; ++c) ++h[c][values[c]];
  }
  for (const auto& [n, columns] : histograms) {
    for (int c = 0; c < 5; ++c) {
      std::printf("%d %s", n, names[c]);
      for (const auto& [value, number] : columns[c])
        std::printf(" %lld:%lld", static_cast<long long>(value), static_cast<long long>(number));
      std::printf("\n");
    }
  }
  return 0;
}
