#include "invariants/HardInvariants.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The steps one search may still take.
class Budget {
 public:
  bool Spend() { return --left_ >= 0; }
  bool Over() const { return left_ < 0; }

 private:
  int64_t left_ = kSearchBudget;
};

template <typename F>
void ForEach(uint64_t set, F&& f) {
  for (; set; set &= set - 1) f(Lowest(set));
}

uint64_t Above(int v) { return v >= 63 ? 0 : ~((Bit(v) << 1) - 1); }

// Cliques of P by greedy colouring bounds: a vertex's colour bounds the clique among it and the
// vertices coloured before it.
void ExpandClique(const BitGraph& g, uint64_t P, int size, int& best, Budget& budget) {
  if (!budget.Spend()) return;
  int order[BitGraph::kMaxVertices], bound[BitGraph::kMaxVertices], k = 0, colour = 0;
  for (uint64_t rest = P; rest;) {
    ++colour;
    for (uint64_t free = rest; free;) {
      const int v = Lowest(free);
      free &= ~Bit(v) & ~g.adj[v];
      rest &= ~Bit(v);
      order[k] = v;
      bound[k++] = colour;
    }
  }
  for (int i = k - 1; i >= 0; --i) {
    if (size + bound[i] <= best || budget.Over()) return;
    const int v = order[i];
    const uint64_t next = P & g.adj[v];
    if (next == 0)
      best = std::max(best, size + 1);
    else
      ExpandClique(g, next, size + 1, best, budget);
    P &= ~Bit(v);
  }
}

bool Bipartite(const BitGraph& g) {
  uint64_t seen = 0;
  for (int s = 0; s < g.n; ++s) {
    if (seen & Bit(s)) continue;
    uint64_t sides[2] = {Bit(s), 0}, frontier = Bit(s);
    int side = 0;
    seen |= Bit(s);
    while (frontier) {
      uint64_t next = 0;
      ForEach(frontier, [&](int v) { next |= g.adj[v]; });
      side ^= 1;
      if (next & sides[side ^ 1]) return false;
      frontier = next & ~seen;
      sides[side] |= next;
      seen |= next;
    }
  }
  return true;
}

// Exact colouring in the order of saturation (DSATUR), stopping at the lower bound.
struct Colouring {
  const BitGraph& g;
  int lower, best;
  uint64_t classes[BitGraph::kMaxVertices] = {};
  Budget budget;

  void Search(uint64_t uncoloured, int used) {
    if (used >= best || best <= lower || budget.Over()) return;
    if (uncoloured == 0) {
      best = used;
      return;
    }
    if (!budget.Spend()) return;
    int pick = -1, pickSaturation = -1, pickDegree = -1;
    ForEach(uncoloured, [&](int v) {
      int saturation = 0;
      for (int c = 0; c < used; ++c) saturation += (classes[c] & g.adj[v]) != 0;
      const int degree = Count(g.adj[v] & uncoloured);
      if (saturation > pickSaturation || (saturation == pickSaturation && degree > pickDegree)) {
        pick = v;
        pickSaturation = saturation;
        pickDegree = degree;
      }
    });
    const uint64_t rest = uncoloured & ~Bit(pick);
    for (int c = 0; c < used; ++c) {
      if (classes[c] & g.adj[pick]) continue;
      classes[c] |= Bit(pick);
      Search(rest, used);
      classes[c] &= ~Bit(pick);
    }
    // Every colour not used yet is as good as any other: try one.
    if (used + 1 < best) {
      classes[used] = Bit(pick);
      Search(rest, used + 1);
      classes[used] = 0;
    }
  }
};

// Whether the edges take `colours` colours, no two edges at a vertex alike.
struct EdgeColouring {
  std::vector<std::pair<int, int>> edges;
  std::vector<uint8_t> coloured;
  uint64_t at[BitGraph::kMaxVertices] = {};  // colours met at each vertex
  int colours = 0;
  Budget budget;

  bool Search(size_t done, int used) {
    if (done == edges.size()) return true;
    if (!budget.Spend()) return false;
    // The edge with the fewest colours left.
    size_t pick = 0;
    int most = -1;
    for (size_t e = 0; e < edges.size(); ++e) {
      if (coloured[e]) continue;
      const int taken = Count(at[edges[e].first] | at[edges[e].second]);
      if (taken > most) {
        most = taken;
        pick = e;
      }
    }
    const auto [u, v] = edges[pick];
    const uint64_t taken = at[u] | at[v];
    coloured[pick] = 1;
    for (int c = 0; c < std::min(used + 1, colours); ++c) {
      if (taken & Bit(c)) continue;
      at[u] |= Bit(c);
      at[v] |= Bit(c);
      const bool found = Search(done + 1, std::max(used, c + 1));
      at[u] &= ~Bit(c);
      at[v] &= ~Bit(c);
      if (found) return true;
      if (budget.Over()) break;
    }
    coloured[pick] = 0;
    return false;
  }
};

struct Domination {
  const BitGraph& g;
  uint64_t closed[BitGraph::kMaxVertices];
  int best;
  Budget budget;

  explicit Domination(const BitGraph& graph) : g(graph) {
    for (int v = 0; v < g.n; ++v) closed[v] = g.adj[v] | Bit(v);
    // A greedy set to start from.
    best = 0;
    for (uint64_t dominated = 0; dominated != g.All(); ++best) {
      int pick = 0, most = -1;
      for (int v = 0; v < g.n; ++v)
        if (Count(closed[v] & ~dominated) > most) {
          most = Count(closed[v] & ~dominated);
          pick = v;
        }
      dominated |= closed[pick];
    }
  }

  void Search(uint64_t dominated, uint64_t excluded, int size) {
    const uint64_t open = g.All() & ~dominated;
    if (open == 0) {
      best = std::min(best, size);
      return;
    }
    if (size + 1 >= best || !budget.Spend()) return;
    int most = 1, pick = -1, fewest = BitGraph::kMaxVertices + 1;
    for (int v = 0; v < g.n; ++v) {
      if (!(excluded & Bit(v))) most = std::max(most, Count(closed[v] & open));
      if (open & Bit(v)) {
        const int choices = Count(closed[v] & ~excluded);
        if (choices < fewest) {
          fewest = choices;
          pick = v;
        }
      }
    }
    if (fewest == 0 || size + (Count(open) + most - 1) / most >= best) return;
    // One of pick's closed neighbours is in every dominating set; once tried, it is left out.
    ForEach(closed[pick] & ~excluded, [&](int w) {
      if (budget.Over()) return;
      Search(dominated | closed[w], excluded, size + 1);
      excluded |= Bit(w);
    });
  }
};

// Induced paths from last: blocked holds the closed neighbourhoods of the vertices before it.
void InducedPaths(const BitGraph& g, int last, uint64_t blocked, int length, int& best, Budget& budget) {
  best = std::max(best, length);
  if (!budget.Spend()) return;
  const uint64_t next = g.adj[last] & ~blocked;
  const uint64_t nowBlocked = blocked | g.adj[last] | Bit(last);
  if (next == 0 || length + 1 + Count(g.All() & ~nowBlocked) <= best) return;
  ForEach(next, [&](int w) {
    if (!budget.Over()) InducedPaths(g, w, nowBlocked, length + 1, best, budget);
  });
}

// Induced cycles through s (their least vertex) along s, p1, ..., last; inner holds the closed
// neighbourhoods of p1 .. the vertex before last.
void InducedCycles(const BitGraph& g, int s, uint64_t allowed, int last, uint64_t inner, int count, int& best,
                   Budget& budget) {
  if (!budget.Spend()) return;
  const uint64_t next = g.adj[last] & allowed & ~inner;
  if (next & g.adj[s]) best = std::max(best, count + 1);
  const uint64_t nowInner = inner | g.adj[last] | Bit(last);
  if (count + 1 + Count(allowed & ~nowInner) <= best) return;
  ForEach(next & ~g.adj[s], [&](int w) {
    if (!budget.Over()) InducedCycles(g, s, allowed, w, nowInner, count + 1, best, budget);
  });
}

// Cycles through s (their least vertex) along the visited path ending at last.
struct Cycles {
  const BitGraph& g;
  int stopAt, best = 0;
  Budget budget;

  bool Done() const { return budget.Over() || (stopAt > 0 && best >= stopAt); }

  void Walk(int s, uint64_t allowed, int last, uint64_t visited, int count) {
    if (!budget.Spend()) return;
    if (count >= 3 && (g.adj[last] & Bit(s))) best = std::max(best, count);
    const uint64_t free = allowed & ~visited;
    // The vertices the path may still reach bound the cycle.
    uint64_t reach = 0;
    for (uint64_t frontier = g.adj[last] & free; frontier;) {
      reach |= frontier;
      uint64_t next = 0;
      ForEach(frontier, [&](int v) { next |= g.adj[v]; });
      frontier = next & free & ~reach;
    }
    const int most = count + Count(reach);
    if (most <= best || (stopAt > 0 && most < stopAt) || !(reach & g.adj[s])) return;
    ForEach(g.adj[last] & free, [&](int w) {
      if (!Done()) Walk(s, allowed, w, visited | Bit(w), count + 1);
    });
  }
};

}  // namespace

int CliqueNumber(const BitGraph& g) {
  int best = 0;
  Budget budget;
  if (g.n > 0) ExpandClique(g, g.All(), 0, best, budget);
  return budget.Over() ? kOverBudget : best;
}

int IndependenceNumber(const BitGraph& g) { return CliqueNumber(Complement(g)); }

int ChromaticNumber(const BitGraph& g) {
  if (g.n == 0) return 0;
  bool edges = false;
  for (int v = 0; v < g.n; ++v) edges |= g.adj[v] != 0;
  if (!edges) return 1;
  if (Bipartite(g)) return 2;
  const int clique = CliqueNumber(g);
  Colouring colouring{g, std::max(clique, 3), g.n + 1, {}, {}};
  colouring.Search(g.All(), 0);
  return colouring.budget.Over() ? kOverBudget : colouring.best;
}

int ChromaticIndex(const BitGraph& g) {
  int most = 0;
  EdgeColouring search;
  // The edges of the vertices of larger degree first, each vertex's together: ties of the
  // saturation order then colour around one vertex at a time.
  int byDegree[BitGraph::kMaxVertices], place[BitGraph::kMaxVertices];
  std::iota(byDegree, byDegree + g.n, 0);
  std::stable_sort(byDegree, byDegree + g.n, [&](int a, int b) { return Count(g.adj[a]) > Count(g.adj[b]); });
  for (int i = 0; i < g.n; ++i) place[byDegree[i]] = i;
  for (int i = 0; i < g.n; ++i) {
    const int v = byDegree[i];
    most = std::max(most, Count(g.adj[v]));
    ForEach(g.adj[v], [&](int w) {
      if (place[w] > i) search.edges.emplace_back(v, w);
    });
  }
  if (most == 0) return 0;
  // Edges that overfill most colours, each a matching of at most n/2 edges, need one more.
  if (search.edges.size() > static_cast<size_t>(most) * (g.n / 2)) return most + 1;
  if (Bipartite(g)) return most;  // Koenig
  search.colours = most;
  search.coloured.assign(search.edges.size(), 0);
  const bool fits = search.Search(0, 0);
  if (search.budget.Over()) return kOverBudget;
  return fits ? most : most + 1;
}

int DominationNumber(const BitGraph& g) {
  if (g.n == 0) return 0;
  Domination search(g);
  search.Search(0, 0, 0);
  return search.budget.Over() ? kOverBudget : search.best;
}

int LongestInducedPath(const BitGraph& g) {
  int best = 0;
  Budget budget;
  for (int s = 0; s < g.n && !budget.Over(); ++s) InducedPaths(g, s, 0, 0, best, budget);
  return budget.Over() ? kOverBudget : best;
}

int LongestInducedCycle(const BitGraph& g) {
  int best = 0;
  Budget budget;
  for (int s = 0; s < g.n && !budget.Over(); ++s) {
    const uint64_t allowed = g.All() & Above(s);
    if (Count(allowed) + 1 <= best) break;
    ForEach(g.adj[s] & allowed, [&](int p1) {
      if (!budget.Over()) InducedCycles(g, s, allowed, p1, 0, 2, best, budget);
    });
  }
  return budget.Over() ? kOverBudget : best;
}

int LongestCycle(const BitGraph& g, int stopAt) {
  Cycles search{g, stopAt, 0, {}};
  for (int s = 0; s < g.n && !search.Done(); ++s) {
    const uint64_t allowed = g.All() & Above(s);
    if (Count(allowed) + 1 <= search.best || (stopAt > 0 && Count(allowed) + 1 < stopAt)) break;
    search.Walk(s, allowed, s, Bit(s), 1);
  }
  // A cycle of the length asked for ends the search: what was found stands.
  if (stopAt > 0 && search.best >= stopAt) return search.best;
  return search.budget.Over() ? kOverBudget : search.best;
}
