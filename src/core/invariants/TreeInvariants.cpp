#include "invariants/TreeInvariants.h"

#include <gmpxx.h>

#include <algorithm>

namespace {

// Breadth-first from source, neighbours in ascending order; parent -1 at the source.
void Search(const SimpleGraph& t, int32_t source, TreeScratch& s) {
  s.order.clear();
  s.parent.assign(t.n, -1);
  s.dist.assign(t.n, -1);
  s.order.push_back(source);
  s.dist[source] = 0;
  for (size_t head = 0; head < s.order.size(); ++head) {
    const int32_t v = s.order[head];
    for (int32_t w : t.Neighbours(v)) {
      if (s.dist[w] >= 0) continue;
      s.dist[w] = s.dist[v] + 1;
      s.parent[w] = v;
      s.order.push_back(w);
    }
  }
}

// The first vertex at the largest distance.
int32_t Farthest(const std::vector<int32_t>& dist) {
  return static_cast<int32_t>(std::max_element(dist.begin(), dist.end()) - dist.begin());
}

// A longest path from b back to a, where a is farthest from vertex 0 (found here when a < 0) and
// b farthest from a; leaves the search from a in s.
std::vector<int32_t> PathBack(const SimpleGraph& t, TreeScratch& s, int32_t a = -1) {
  if (a < 0) {
    Search(t, 0, s);
    a = Farthest(s.dist);
  }
  Search(t, a, s);
  std::vector<int32_t> path;
  for (int32_t v = Farthest(s.dist); v >= 0; v = s.parent[v]) path.push_back(v);
  return path;
}

// A product that leaves 64 bits for GMP only when it must.
class ExactProduct {
 public:
  void Multiply(uint64_t f) {
    uint64_t product = 0;
    if (!big_ && !__builtin_mul_overflow(small_, f, &product)) {
      small_ = product;
      return;
    }
    if (!big_) {
      big_ = true;
      value_ = mpz_class(std::to_string(small_));
    }
    value_ *= mpz_class(std::to_string(f));
  }
  bool Fits() const { return !big_ && small_ <= static_cast<uint64_t>(INT64_MAX); }
  int64_t Small() const { return static_cast<int64_t>(small_); }
  std::string Text() const { return big_ ? value_.get_str() : std::to_string(small_); }

 private:
  uint64_t small_ = 1;
  bool big_ = false;
  mpz_class value_;
};

std::string Text128(unsigned __int128 v) {
  std::string digits;
  do {
    digits += static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// Subtree sizes from vertex 0: the centroids, the Wiener index, and the greedy matching and
// dominating set taken from the leaves up, both optimal on trees. Returns the first vertex
// farthest from vertex 0, which the longest path starts from.
int32_t Branches(const SimpleGraph& t, TreeValues& out, TreeScratch& s, std::vector<int32_t>* centroids) {
  const int32_t n = t.n;
  Search(t, 0, s);
  const int32_t farthest = Farthest(s.dist);
  s.size.assign(n, 1);
  for (int32_t i = n - 1; i > 0; --i) s.size[s.parent[s.order[i]]] += s.size[s.order[i]];
  // Largest branch at each vertex, kept in dist (free once the search is done).
  std::vector<int32_t>& heaviest = s.dist;
  unsigned __int128 wiener = 0;
  for (int32_t v = 0; v < n; ++v) heaviest[v] = n - static_cast<int32_t>(s.size[v]);
  for (int32_t i = 1; i < n; ++i) {
    const int32_t v = s.order[i];
    const int32_t p = s.parent[v];
    heaviest[p] = std::max(heaviest[p], static_cast<int32_t>(s.size[v]));
    wiener += static_cast<unsigned __int128>(s.size[v]) * static_cast<uint64_t>(n - s.size[v]);
  }
  const int32_t best = *std::min_element(heaviest.begin(), heaviest.end());
  out.centroidSize = 0;
  for (int32_t v = 0; v < n; ++v) {
    if (heaviest[v] != best) continue;
    ++out.centroidSize;
    if (centroids) centroids->push_back(v);
  }
  out.wienerFits = wiener <= static_cast<unsigned __int128>(INT64_MAX);
  out.wiener = out.wienerFits ? static_cast<int64_t>(wiener) : 0;
  out.wienerText = out.wienerFits ? std::string() : Text128(wiener);

  s.matched.assign(n, 0);
  s.dominated.assign(n, 0);
  out.matching = 0;
  out.domination = 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    const int32_t v = s.order[i];
    const int32_t p = s.parent[v];
    if (p >= 0 && !s.matched[v] && !s.matched[p]) {
      s.matched[v] = s.matched[p] = 1;
      ++out.matching;
    }
    if (!s.dominated[v]) {
      const int32_t u = p >= 0 ? p : v;
      ++out.domination;
      s.dominated[u] = 1;
      for (int32_t w : t.Neighbours(u)) s.dominated[w] = 1;
    }
  }
  // A tree is bipartite: a largest independent set is what a smallest vertex cover leaves,
  // and that cover is as large as a largest matching.
  out.independence = n - out.matching;
  return farthest;
}

// Classes of isomorphic rooted subtrees with the tree hung from its centre (c2 < 0) or from the
// middle of the edge c1-c2. Classes are numbered by height, then by the sorted list of the
// children's classes, so the numbering follows an order of rooted trees that does not depend on
// the labelling. Leaves type, keys (each vertex's children's classes, sorted, from keyStart =
// offsets) and representative (a vertex of each class) in s.
void Classify(const SimpleGraph& t, int32_t c1, int32_t c2, TreeScratch& s) {
  const int32_t n = t.n;
  s.order.clear();
  s.parent.assign(n, -1);
  s.dist.assign(n, -1);
  for (int32_t c : {c1, c2}) {
    if (c < 0) continue;
    s.order.push_back(c);
    s.dist[c] = 0;
  }
  for (size_t head = 0; head < s.order.size(); ++head) {
    const int32_t v = s.order[head];
    for (int32_t w : t.Neighbours(v)) {
      if (s.dist[w] >= 0) continue;
      s.dist[w] = s.dist[v] + 1;
      s.parent[w] = v;
      s.order.push_back(w);
    }
  }
  s.height.assign(n, 0);
  int32_t top = 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    const int32_t v = s.order[i];
    const int32_t p = s.parent[v];
    if (p >= 0) s.height[p] = std::max(s.height[p], s.height[v] + 1);
    top = std::max(top, s.height[v]);
  }
  // Vertices grouped by height (counting sort).
  s.heightStart.assign(top + 2, 0);
  for (int32_t v = 0; v < n; ++v) ++s.heightStart[s.height[v] + 1];
  for (int32_t h = 0; h <= top; ++h) s.heightStart[h + 1] += s.heightStart[h];
  s.byHeight.resize(n);
  s.keyLength.assign(n, 0);  // used as the fill position per height first
  for (int32_t v = 0; v < n; ++v) s.byHeight[s.heightStart[s.height[v]] + s.keyLength[s.height[v]]++] = v;
  s.keys.resize(t.neighbours.size());
  s.type.assign(n, -1);
  s.representative.clear();
  const int32_t* keys = s.keys.data();
  const int32_t* offsets = t.offsets.data();
  const int32_t* length = s.keyLength.data();
  for (int32_t h = 0; h <= top; ++h) {
    const auto first = s.byHeight.begin() + s.heightStart[h];
    const auto last = s.byHeight.begin() + s.heightStart[h + 1];
    for (auto it = first; it != last; ++it) {
      const int32_t v = *it;
      int32_t k = 0;
      for (int32_t w : t.Neighbours(v))
        if (s.parent[w] == v) s.keys[offsets[v] + k++] = s.type[w];
      s.keyLength[v] = k;
      std::sort(s.keys.begin() + offsets[v], s.keys.begin() + offsets[v] + k);
    }
    auto less = [&](int32_t a, int32_t b) {
      return std::lexicographical_compare(keys + offsets[a], keys + offsets[a] + length[a], keys + offsets[b],
                                          keys + offsets[b] + length[b]);
    };
    std::sort(first, last, less);
    for (auto it = first; it != last; ++it) {
      if (it != first && !less(*(it - 1), *it)) {
        s.type[*it] = s.type[*(it - 1)];
        continue;
      }
      s.type[*it] = static_cast<int32_t>(s.representative.size());
      s.representative.push_back(*it);
    }
  }
}

void Automorphisms(const SimpleGraph& t, int32_t c1, int32_t c2, TreeScratch& s, TreeValues& out) {
  ExactProduct product;
  for (int32_t v = 0; v < t.n; ++v) {
    const int32_t* key = s.keys.data() + t.offsets[v];
    for (int32_t i = 0, run = 1; i < s.keyLength[v]; ++i, ++run) {
      if (i > 0 && key[i] != key[i - 1]) run = 1;
      if (run > 1) product.Multiply(static_cast<uint64_t>(run));
    }
  }
  if (c2 >= 0 && s.type[c1] == s.type[c2]) product.Multiply(2);
  out.automorphismsFit = product.Fits();
  out.automorphisms = out.automorphismsFit ? product.Small() : 0;
  out.automorphismsText = out.automorphismsFit ? std::string() : product.Text();
}

// One pair of parentheses per vertex of class c's subtree, children in class order.
void WriteClass(const SimpleGraph& t, int32_t c, TreeScratch& s, std::string& form) {
  s.stack.clear();
  form += '(';
  s.stack.emplace_back(c, 0);
  while (!s.stack.empty()) {
    auto& [type, next] = s.stack.back();
    const int32_t v = s.representative[type];
    if (next == s.keyLength[v]) {
      form += ')';
      s.stack.pop_back();
      continue;
    }
    const int32_t child = s.keys[t.offsets[v] + next++];
    form += '(';
    s.stack.emplace_back(child, 0);
  }
}

std::string Canonical(const SimpleGraph& t, int32_t c1, int32_t c2, TreeScratch& s) {
  std::string form;
  form.reserve(2 * static_cast<size_t>(t.n));
  if (c2 < 0) {
    WriteClass(t, s.type[c1], s, form);
  } else {
    WriteClass(t, std::min(s.type[c1], s.type[c2]), s, form);
    WriteClass(t, std::max(s.type[c1], s.type[c2]), s, form);
  }
  return form;
}

// The one or two centres from the search of PathBack: the middle of the path from b to a.
std::pair<int32_t, int32_t> CentresFromSearch(const TreeScratch& s, int32_t& diameter) {
  int32_t v = Farthest(s.dist);
  diameter = s.dist[v];
  for (int32_t i = 0; i < diameter / 2; ++i) v = s.parent[v];
  if (diameter % 2 == 0) return {v, -1};
  return {std::min(v, s.parent[v]), std::max(v, s.parent[v])};
}

}  // namespace

std::vector<int32_t> LongestPath(const SimpleGraph& tree) {
  TreeScratch s;
  std::vector<int32_t> path = PathBack(tree, s);
  if (path.back() < path.front()) std::reverse(path.begin(), path.end());
  return path;
}

std::vector<int32_t> CentresOnPath(const std::vector<int32_t>& path) {
  const size_t d = path.size() - 1;
  std::vector<int32_t> c{path[d / 2]};
  if (d % 2 == 1) c.push_back(path[d / 2 + 1]);
  std::sort(c.begin(), c.end());
  return c;
}

std::vector<int32_t> Centroids(const SimpleGraph& tree) {
  TreeScratch s;
  TreeValues values;
  std::vector<int32_t> centroids;
  Branches(tree, values, s, &centroids);
  return centroids;
}

std::string WienerIndexText(const SimpleGraph& tree) {
  TreeScratch s;
  TreeValues values;
  Branches(tree, values, s, nullptr);
  return values.wienerFits ? std::to_string(values.wiener) : values.wienerText;
}

std::string AutomorphismCountText(const SimpleGraph& tree) {
  TreeValues values;
  TreeScratch s;
  ComputeTreeValues(tree, {.classes = true}, values, s);
  return values.automorphismsFit ? std::to_string(values.automorphisms) : values.automorphismsText;
}

std::string TreeCanonicalForm(const SimpleGraph& tree) {
  TreeValues values;
  TreeScratch s;
  ComputeTreeValues(tree, {.canonical = true}, values, s);
  return values.canonicalForm;
}

void ComputeTreeValues(const SimpleGraph& tree, const TreeWanted& wanted, TreeValues& out, TreeScratch& s) {
  out.leaves = 0;
  for (int32_t v = 0; v < tree.n; ++v) out.leaves += tree.Degree(v) == 1;
  const int32_t farthest = wanted.branches ? Branches(tree, out, s, nullptr) : -1;
  if (!wanted.distances && !wanted.classes && !wanted.canonical) return;
  PathBack(tree, s, farthest);
  int32_t diameter = 0;
  const auto [c1, c2] = CentresFromSearch(s, diameter);
  out.diameter = diameter;
  out.radius = (diameter + 1) / 2;
  out.centerSize = c2 < 0 ? 1 : 2;
  if (!wanted.classes && !wanted.canonical) return;
  Classify(tree, c1, c2, s);
  if (wanted.classes) Automorphisms(tree, c1, c2, s, out);
  if (wanted.canonical) out.canonicalForm = Canonical(tree, c1, c2, s);
}
