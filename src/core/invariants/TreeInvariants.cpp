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

// A longest path from b back to a, where a is farthest from vertex 0 and b farthest from a.
std::vector<int32_t> PathBack(const SimpleGraph& t, TreeScratch& s) {
  Search(t, 0, s);
  Search(t, Farthest(s.dist), s);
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

// Subtree sizes: the centroids, the Wiener index, and the greedy matching and dominating set
// taken from the leaves up, both optimal on trees. Children come after their parents, so walking
// back finishes every subtree before its root.
void Branches(std::span<const int32_t> parent, TreeValues& out, TreeScratch& s,
              std::vector<int32_t>* centroids) {
  const int32_t n = static_cast<int32_t>(parent.size());
  s.size.assign(n, 1);
  for (int32_t v = n - 1; v > 0; --v) s.size[parent[v]] += s.size[v];
  // Largest branch at each vertex.
  std::vector<int32_t>& heaviest = s.dist;
  heaviest.resize(n);
  unsigned __int128 wiener = 0;
  for (int32_t v = 0; v < n; ++v) heaviest[v] = n - static_cast<int32_t>(s.size[v]);
  for (int32_t v = 1; v < n; ++v) {
    const int32_t p = parent[v];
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
  s.chosen.assign(n, 0);
  out.matching = 0;
  out.domination = 0;
  for (int32_t v = n - 1; v >= 0; --v) {
    const int32_t p = v > 0 ? parent[v] : -1;
    if (p >= 0 && !s.matched[v] && !s.matched[p]) {
      s.matched[v] = s.matched[p] = 1;
      ++out.matching;
    }
    // Undominated: take the parent (the root itself), which covers its own parent and children.
    if (!s.dominated[v] && !(p >= 0 && s.chosen[p])) {
      const int32_t u = p >= 0 ? p : v;
      ++out.domination;
      s.chosen[u] = s.dominated[u] = 1;
      if (u > 0) s.dominated[parent[u]] = 1;
    }
  }
  // A tree is bipartite: a largest independent set is what a smallest vertex cover leaves,
  // and that cover is as large as a largest matching.
  out.independence = n - out.matching;
}

// Heights from the leaves up; the diameter is the largest sum of a vertex's two longest downward
// paths, and the centres lie on the deeper of them. Sets the distance columns; returns the
// centres (c2 < 0 for one).
std::pair<int32_t, int32_t> Centres(std::span<const int32_t> parent, TreeValues& out, TreeScratch& s) {
  const int32_t n = static_cast<int32_t>(parent.size());
  std::vector<int32_t>& height = s.height;
  height.assign(n, 0);
  s.second.assign(n, 0);
  s.deepest.assign(n, -1);
  for (int32_t v = n - 1; v > 0; --v) {
    const int32_t p = parent[v], reach = height[v] + 1;
    if (reach > height[p]) {
      s.second[p] = height[p];
      height[p] = reach;
      s.deepest[p] = v;
    } else if (reach > s.second[p]) {
      s.second[p] = reach;
    }
  }
  int32_t top = 0;
  for (int32_t v = 1; v < n; ++v)
    if (height[v] + s.second[v] > height[top] + s.second[top]) top = v;
  const int32_t diameter = height[top] + s.second[top];
  int32_t c1 = top;
  for (int32_t k = diameter / 2 - s.second[top]; k > 0; --k) c1 = s.deepest[c1];
  out.diameter = diameter;
  out.radius = (diameter + 1) / 2;
  out.centerSize = diameter % 2 == 0 ? 1 : 2;
  if (diameter % 2 == 0) return {c1, -1};
  const int32_t c2 = s.deepest[c1];
  return {std::min(c1, c2), std::max(c1, c2)};
}

// The lists from the parents, so that the tree can be hung from its centre.
void Lists(std::span<const int32_t> parent, TreeScratch& s) {
  const int32_t n = static_cast<int32_t>(parent.size());
  s.adjOffsets.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v < n; ++v) {
    ++s.adjOffsets[v + 1];
    ++s.adjOffsets[parent[v] + 1];
  }
  for (int32_t v = 0; v < n; ++v) s.adjOffsets[v + 1] += s.adjOffsets[v];
  s.adj.resize(s.adjOffsets[n]);
  s.keyLength.assign(s.adjOffsets.begin(), s.adjOffsets.end() - 1);  // fill positions
  for (int32_t v = 1; v < n; ++v) {
    s.adj[s.keyLength[v]++] = parent[v];
    s.adj[s.keyLength[parent[v]]++] = v;
  }
}

// Classes of isomorphic rooted subtrees with the tree hung from its centre (c2 < 0) or from the
// middle of the edge c1-c2. Classes are numbered by height, then by the sorted list of the
// children's classes, so the numbering follows an order of rooted trees that does not depend on
// the labelling. Leaves type, keys (each vertex's children's classes, sorted, from adjOffsets)
// and representative (a vertex of each class) in s.
void Classify(int32_t n, int32_t c1, int32_t c2, TreeScratch& s) {
  auto neighbours = [&s](int32_t v) {
    return std::span<const int32_t>(s.adj.data() + s.adjOffsets[v], s.adj.data() + s.adjOffsets[v + 1]);
  };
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
    for (int32_t w : neighbours(v)) {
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
  s.keys.resize(s.adj.size());
  s.type.assign(n, -1);
  s.representative.clear();
  const int32_t* keys = s.keys.data();
  const int32_t* offsets = s.adjOffsets.data();
  const int32_t* length = s.keyLength.data();
  for (int32_t h = 0; h <= top; ++h) {
    const auto first = s.byHeight.begin() + s.heightStart[h];
    const auto last = s.byHeight.begin() + s.heightStart[h + 1];
    for (auto it = first; it != last; ++it) {
      const int32_t v = *it;
      int32_t k = 0;
      for (int32_t w : neighbours(v))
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

void Automorphisms(int32_t n, int32_t c1, int32_t c2, TreeScratch& s, TreeValues& out) {
  ExactProduct product;
  for (int32_t v = 0; v < n; ++v) {
    const int32_t* key = s.keys.data() + s.adjOffsets[v];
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
void WriteClass(int32_t c, TreeScratch& s, std::string& form) {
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
    const int32_t child = s.keys[s.adjOffsets[v] + next++];
    form += '(';
    s.stack.emplace_back(child, 0);
  }
}

std::string Canonical(int32_t n, int32_t c1, int32_t c2, TreeScratch& s) {
  std::string form;
  form.reserve(2 * static_cast<size_t>(n));
  if (c2 < 0) {
    WriteClass(s.type[c1], s, form);
  } else {
    WriteClass(std::min(s.type[c1], s.type[c2]), s, form);
    WriteClass(std::max(s.type[c1], s.type[c2]), s, form);
  }
  return form;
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
  ParentsOf(tree, s);
  ComputeTreeValues(s.parents, {.branches = true}, values, s, &centroids);
  for (int32_t& v : centroids) v = s.label[v];
  std::sort(centroids.begin(), centroids.end());
  return centroids;
}

std::string WienerIndexText(const SimpleGraph& tree) {
  TreeScratch s;
  TreeValues values;
  ComputeTreeValues(tree, {.branches = true}, values, s);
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

void ParentsOf(const SimpleGraph& tree, TreeScratch& s) {
  Search(tree, 0, s);
  // The place of each vertex in the search, kept in dist (free once the search is done).
  s.label = s.order;
  for (int32_t i = 0; i < tree.n; ++i) s.dist[s.order[i]] = i;
  s.parents.resize(tree.n);
  for (int32_t i = 0; i < tree.n; ++i) {
    const int32_t p = s.parent[s.order[i]];
    s.parents[i] = p >= 0 ? s.dist[p] : -1;
  }
}

void ComputeTreeValues(const SimpleGraph& tree, const TreeWanted& wanted, TreeValues& out, TreeScratch& s) {
  ParentsOf(tree, s);
  ComputeTreeValues(s.parents, wanted, out, s);
}

void ComputeTreeValues(std::span<const int32_t> parent, const TreeWanted& wanted, TreeValues& out,
                       TreeScratch& s, std::vector<int32_t>* centroids) {
  const int32_t n = static_cast<int32_t>(parent.size());
  s.children.assign(n, 0);
  for (int32_t v = 1; v < n; ++v) ++s.children[parent[v]];
  out.leaves = 0;
  out.minDegree = INT64_MAX;
  out.maxDegree = 0;
  for (int32_t v = 0; v < n; ++v) {
    const int64_t degree = s.children[v] + (v > 0);
    out.leaves += degree == 1;
    out.minDegree = std::min(out.minDegree, degree);
    out.maxDegree = std::max(out.maxDegree, degree);
  }
  if (wanted.branches || centroids) Branches(parent, out, s, centroids);
  if (!wanted.distances && !wanted.classes && !wanted.canonical) return;
  const auto [c1, c2] = Centres(parent, out, s);
  if (!wanted.classes && !wanted.canonical) return;
  Lists(parent, s);
  Classify(n, c1, c2, s);
  if (wanted.classes) Automorphisms(n, c1, c2, s, out);
  if (wanted.canonical) out.canonicalForm = Canonical(n, c1, c2, s);
}
