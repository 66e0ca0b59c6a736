/*
 * Runs a breadth-first search from each vertex, with the queue doubling as the list of vertices
 * reached. SummariseDistances folds each search into the totals, while Girth looks for edges that
 * close a cycle and stops early once no shorter one can turn up.
 */
#include "invariants/Distances.h"

#include <algorithm>

bool SummariseDistances(const SimpleGraph& g, DistanceSummary& out, DistanceScratch& s) {
  out = {};
  const int32_t n = g.n;
  if (n == 0) return false;
  s.dist.assign(n, -1);
  s.queue.resize(n);
  out.radius = INT64_MAX;
  for (int32_t source = 0; source < n; ++source) {
    std::fill(s.dist.begin(), s.dist.end(), -1);
    s.dist[source] = 0;
    int32_t head = 0, tail = 0;
    s.queue[tail++] = source;
    int64_t sum = 0;
    while (head < tail) {
      const int32_t v = s.queue[head++];
      sum += s.dist[v];
      for (int32_t w : g.Neighbours(v))
        if (s.dist[w] < 0) {
          s.dist[w] = s.dist[v] + 1;
          s.queue[tail++] = w;
        }
    }
    if (tail < n) return false;
    // Vertices enter the queue in order of distance, so the last one is a farthest one.
    const int64_t eccentricity = s.dist[s.queue[tail - 1]];
    out.diameter = std::max(out.diameter, eccentricity);
    out.radius = std::min(out.radius, eccentricity);
    out.wiener += sum;
  }
  // Each pair was counted from both ends: a path of three vertices sums to 3 + 2 + 3 = 8, giving
  // 4.
  out.wiener /= 2;
  return true;
}

int64_t Girth(const SimpleGraph& g, DistanceScratch& s) {
  const int32_t n = g.n;
  s.dist.assign(n, -1);
  s.parent.assign(n, -1);
  s.queue.resize(n);
  int64_t best = INT64_MAX;
  for (int32_t source = 0; source < n && best > 3; ++source) {
    int32_t head = 0, tail = 0;
    s.queue[tail++] = source;
    s.dist[source] = 0;
    s.parent[source] = -1;
    while (head < tail) {
      const int32_t v = s.queue[head++];
      // Every cycle found from here on is at least twice this depth long.
      if (2 * static_cast<int64_t>(s.dist[v]) >= best) break;
      for (int32_t w : g.Neighbours(v)) {
        if (s.dist[w] < 0) {
          s.dist[w] = s.dist[v] + 1;
          s.parent[w] = v;
          s.queue[tail++] = w;
        } else if (w != s.parent[v]) {
          best = std::min<int64_t>(best, int64_t{s.dist[v]} + s.dist[w] + 1);
        }
      }
    }
    // Resetting only the vertices reached keeps searches in small components cheap.
    for (int32_t i = 0; i < tail; ++i) s.dist[s.queue[i]] = -1;
  }
  return best == INT64_MAX ? 0 : best;
}
