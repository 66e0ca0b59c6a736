/*
 * Answers yes-or-no and counting questions about a graph's shape from its sorted neighbour lists.
 * Triangles, colouring, claws and chordality work on the lists directly, both connectivities run
 * repeated flows through Flow, and planarity and matching go through a Boost copy. The spanning
 * tree count eliminates a matrix of big integers. The functions share no state, but they rely on
 * ascending lists in which each edge appears at both ends.
 */
#include "invariants/Structure.h"

#include <gmpxx.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boyer_myrvold_planar_test.hpp>
#include <boost/graph/max_cardinality_matching.hpp>

namespace {

// Binary search, so u's list must be ascending.
bool Adjacent(const SimpleGraph& g, int32_t u, int32_t v) {
  const auto list = g.Neighbours(u);
  return std::binary_search(list.begin(), list.end(), v);
}

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

BoostGraph ToBoost(const SimpleGraph& g) {
  BoostGraph b(static_cast<size_t>(g.n));
  for (int32_t v = 0; v < g.n; ++v)
    for (int32_t w : g.Neighbours(v))
      if (v < w) boost::add_edge(v, w, b);
  return b;
}

// Unit-capacity flows by shortest augmenting paths; arcs come in pairs, each the other's reverse.
class Flow {
 public:
  explicit Flow(int32_t nodes) : head_(nodes, -1) {}
  // Each call appends two arcs, at an even index and the odd one after it, so a ^ 1 is the reverse
  // of arc a. Adding a single arc would break this for all later pairs.
  void AddPair(int32_t u, int32_t v, int32_t forward, int32_t backward) {
    Add(u, v, forward);
    Add(v, u, backward);
  }
  // The flow from s to t, stopping once it reaches limit; capacities are restored first.
  int64_t Run(int32_t s, int32_t t, int64_t limit) {
    cap_ = given_;
    int64_t flow = 0;
    std::vector<int32_t> via(head_.size()), queue(head_.size());
    while (flow < limit) {
      // via holds the arc that reached each node, -1 for a node not reached and -2 for the source,
      // which no arc reached.
      std::fill(via.begin(), via.end(), -1);
      int32_t headIndex = 0, tail = 0;
      queue[tail++] = s;
      via[s] = -2;
      while (headIndex < tail && via[t] == -1) {
        const int32_t v = queue[headIndex++];
        for (int32_t a = head_[v]; a >= 0; a = next_[a])
          if (cap_[a] > 0 && via[to_[a]] == -1) {
            via[to_[a]] = a;
            queue[tail++] = to_[a];
          }
      }
      if (via[t] == -1) break;
      // Walks back from t: the reverse of the arc into v points to the node before v. Each path
      // carries one unit, even over arcs of larger capacity, and the reverse arc gains it so that
      // a later path can undo the choice.
      for (int32_t v = t; v != s; v = to_[via[v] ^ 1]) {
        --cap_[via[v]];
        ++cap_[via[v] ^ 1];
      }
      ++flow;
    }
    return flow;
  }

 private:
  void Add(int32_t u, int32_t v, int32_t capacity) {
    to_.push_back(v);
    given_.push_back(capacity);
    next_.push_back(head_[u]);
    head_[u] = static_cast<int32_t>(to_.size()) - 1;
  }
  std::vector<int32_t> head_, next_, to_, given_, cap_;
};

// The empty graph counts as not connected, which also keeps the connectivity functions from asking
// for its minimum degree.
bool Connected(const SimpleGraph& g) {
  std::vector<int32_t> stack, component;
  return g.n > 0 && CountComponents(g, stack, component) == 1;
}

// Starting bound for both connectivities, since cutting off a vertex of least degree takes no more
// than its neighbours or edges. Gives INT64_MAX for no vertices.
int64_t MinDegree(const SimpleGraph& g) {
  int64_t least = INT64_MAX;
  for (int32_t v = 0; v < g.n; ++v) least = std::min<int64_t>(least, g.Degree(v));
  return least;
}

}  // namespace

int64_t CountTriangles(const SimpleGraph& g) {
  int64_t count = 0;
  for (int32_t u = 0; u < g.n; ++u)
    for (int32_t v : g.Neighbours(u)) {
      if (v <= u) continue;
      // Common neighbours above v, by merging the two sorted lists.
      const auto a = g.Neighbours(u), b = g.Neighbours(v);
      // Taking u < v < w counts each triangle once, at its lowest edge. In the complete graph on
      // four vertices, edge 0-1 finds 2 and 3, while 0-2 and 1-2 find 3 each: four triangles.
      auto i = std::upper_bound(a.begin(), a.end(), v), j = std::upper_bound(b.begin(), b.end(), v);
      while (i != a.end() && j != b.end()) {
        if (*i < *j) {
          ++i;
        } else if (*j < *i) {
          ++j;
        } else {
          ++count;
          ++i;
          ++j;
        }
      }
    }
  return count;
}

// Colours each component breadth first with sides 0 and 1; an edge within one side closes an odd
// cycle. Each vertex is queued at most once, so n slots suffice. On false, side is left partly
// filled.
bool IsBipartite(const SimpleGraph& g, std::vector<int32_t>& side, std::vector<int32_t>& queue) {
  side.assign(g.n, -1);
  queue.resize(g.n);
  for (int32_t s = 0; s < g.n; ++s) {
    if (side[s] >= 0) continue;
    side[s] = 0;
    int32_t head = 0, tail = 0;
    queue[tail++] = s;
    while (head < tail) {
      const int32_t v = queue[head++];
      for (int32_t w : g.Neighbours(v)) {
        if (side[w] < 0) {
          side[w] = 1 - side[v];
          queue[tail++] = w;
        } else if (side[w] == side[v]) {
          return false;
        }
      }
    }
  }
  return true;
}

bool IsPlanar(const SimpleGraph& g) {
  const int64_t edges = static_cast<int64_t>(g.neighbours.size()) / 2;
  // Must come before the edge bound, which fails for tiny graphs: two joined vertices have one
  // edge, but 3 * 2 - 6 is 0. Five mutually adjacent vertices have 10 edges against a bound of 9
  // and are rejected without the full test.
  if (g.n <= 4) return true;
  if (edges > 3 * int64_t{g.n} - 6) return false;  // Euler's bound
  BoostGraph b = ToBoost(g);
  return boost::boyer_myrvold_planarity_test(b);
}

bool IsClawFree(const SimpleGraph& g, std::vector<uint8_t>& mark) {
  mark.assign(g.n, 0);
  for (int32_t v = 0; v < g.n; ++v) {
    const auto around = g.Neighbours(v);
    if (around.size() < 3) continue;
    for (size_t i = 0; i < around.size(); ++i)
      for (size_t j = i + 1; j < around.size(); ++j) {
        const int32_t a = around[i], b = around[j];
        // Leaves of a claw are pairwise non-adjacent, so only such pairs are worth marking for. A
        // third neighbour of v left unmarked is adjacent to neither a nor b and completes the
        // claw.
        if (Adjacent(g, a, b)) continue;
        for (int32_t w : g.Neighbours(a)) mark[w] = 1;
        for (int32_t w : g.Neighbours(b)) mark[w] = 1;
        bool claw = false;
        for (int32_t c : around)
          if (c != a && c != b && !mark[c]) claw = true;
        // Unmarks just what was marked, so mark is all zero for the next pair without clearing n
        // entries.
        for (int32_t w : g.Neighbours(a)) mark[w] = 0;
        for (int32_t w : g.Neighbours(b)) mark[w] = 0;
        if (claw) return false;
      }
  }
  return true;
}

bool IsChordal(const SimpleGraph& g) {
  const int32_t n = g.n;
  // Maximum cardinality search: visit the vertex with the most visited neighbours next.
  std::vector<int32_t> weight(n, 0), order, place(n, -1);
  order.reserve(n);
  for (int32_t step = 0; step < n; ++step) {
    int32_t pick = -1;
    for (int32_t v = 0; v < n; ++v)
      if (place[v] < 0 && (pick < 0 || weight[v] > weight[pick])) pick = v;
    place[pick] = step;
    order.push_back(pick);
    for (int32_t w : g.Neighbours(pick))
      if (place[w] < 0) ++weight[w];
  }
  // The graph is chordal exactly when, for each vertex, its earlier neighbours other than the
  // latest of them are all adjacent to that latest one.
  for (int32_t v : order) {
    int32_t latest = -1;
    for (int32_t w : g.Neighbours(v))
      if (place[w] < place[v] && (latest < 0 || place[w] > place[latest])) latest = w;
    // In the cycle 0-1-2-3 the visiting order is 0, 1, 2, 3. Vertex 3 then has earlier neighbours
    // 0 and 2, the latest being 2, and 0 is not adjacent to 2, so the answer is false.
    if (latest < 0) continue;
    for (int32_t w : g.Neighbours(v))
      if (place[w] < place[v] && w != latest && !Adjacent(g, latest, w)) return false;
  }
  return true;
}

int64_t VertexConnectivity(const SimpleGraph& g) {
  const int32_t n = g.n;
  if (!Connected(g)) return 0;
  const int64_t edges = static_cast<int64_t>(g.neighbours.size()) / 2;
  // A complete graph has no non-adjacent pair for the loops below to test. A single vertex also
  // ends here, with 0.
  if (edges == int64_t{n} * (n - 1) / 2) return n - 1;
  // Vertex v becomes an arc 2v -> 2v+1 of capacity 1; an edge joins the out ends to the in ends.
  Flow flow(2 * n);
  for (int32_t v = 0; v < n; ++v) flow.AddPair(2 * v, 2 * v + 1, 1, 0);
  for (int32_t v = 0; v < n; ++v)
    for (int32_t w : g.Neighbours(v))
      if (v < w) {
        // Capacity n is more than any flow here can use, so only the vertex arcs limit it and a
        // least cut consists of vertices.
        flow.AddPair(2 * v + 1, 2 * w, n, 0);
        flow.AddPair(2 * w + 1, 2 * v, n, 0);
      }
  // A least separator misses one of any best + 1 vertices; that vertex and one beyond the
  // separator are not adjacent.
  int64_t best = MinDegree(g);
  for (int32_t i = 0; i < n && i <= best; ++i)
    for (int32_t j = 0; j < n; ++j)
      if (j != i && !Adjacent(g, i, j)) best = std::min(best, flow.Run(2 * i + 1, 2 * j, best));
  return best;
}

int64_t EdgeConnectivity(const SimpleGraph& g) {
  const int32_t n = g.n;
  if (n < 2 || !Connected(g)) return 0;
  Flow flow(n);
  for (int32_t v = 0; v < n; ++v)
    for (int32_t w : g.Neighbours(v))
      if (v < w) flow.AddPair(v, w, 1, 1);
  int64_t best = MinDegree(g);
  // Any cut separates vertex 0 from some other vertex, so fixing 0 as the source is enough.
  // Passing best as the limit stops a run that cannot improve it.
  for (int32_t v = 1; v < n && best > 0; ++v) best = std::min(best, flow.Run(0, v, best));
  return best;
}

std::string SpanningTreeCount(const SimpleGraph& g) {
  const int32_t k = g.n - 1;  // the Laplacian without its last row and column
  // No vertices give an empty text, whereas a single vertex has k = 0 and gives 1, the determinant
  // of an empty matrix.
  if (k < 0) return {};
  if (!Connected(g)) return "0";
  std::vector<mpz_class> m(static_cast<size_t>(k) * k, 0);
  auto at = [&](int32_t r, int32_t c) -> mpz_class& { return m[static_cast<size_t>(r) * k + c]; };
  for (int32_t v = 0; v < k; ++v) {
    at(v, v) = g.Degree(v);
    for (int32_t w : g.Neighbours(v))
      if (w < k) at(v, w) = -1;
  }
  // Bareiss: every division is exact, so the entries stay whole and the last pivot is the
  // determinant (up to the sign of the row swaps).
  mpz_class previous = 1;
  bool negative = false;
  for (int32_t i = 0; i < k; ++i) {
    if (at(i, i) == 0) {
      int32_t r = i + 1;
      while (r < k && at(r, i) == 0) ++r;
      if (r == k) return "0";
      for (int32_t c = 0; c < k; ++c) std::swap(at(i, c), at(r, c));
      // Each swap flips the determinant's sign, which is put back at the end.
      negative = !negative;
    }
    for (int32_t r = i + 1; r < k; ++r) {
      for (int32_t c = i + 1; c < k; ++c) {
        at(r, c) = at(r, c) * at(i, i) - at(r, i) * at(i, c);
        mpz_divexact(at(r, c).get_mpz_t(), at(r, c).get_mpz_t(), previous.get_mpz_t());
      }
      at(r, i) = 0;
    }
    previous = at(i, i);
  }
  // For a triangle the reduced matrix has 2 on the diagonal and -1 elsewhere; one step makes the
  // last entry (2 * 2 - 1) / 1 = 3, its number of spanning trees.
  mpz_class det = k == 0 ? mpz_class(1) : at(k - 1, k - 1);
  if (negative) det = -det;
  return det.get_str();
}

int64_t MaximumMatching(const SimpleGraph& g) {
  BoostGraph b = ToBoost(g);
  // Vertices of this Boost graph type are the indices 0 to n - 1, so a plain array can hold each
  // one's partner.
  std::vector<boost::graph_traits<BoostGraph>::vertex_descriptor> mate(static_cast<size_t>(g.n));
  boost::edmonds_maximum_cardinality_matching(b, mate.data());
  return static_cast<int64_t>(boost::matching_size(b, mate.data()));
}
