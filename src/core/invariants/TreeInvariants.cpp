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
    MakeBig();
    value_ *= mpz_class(static_cast<unsigned long>(f));
  }
  // By r!: the leaves of a large star make one run of a million, which GMP's factorial gives in
  // a fraction of a second and a million products of a growing number in more than a minute.
  void MultiplyFactorial(uint64_t r) {
    if (!big_ && r <= 20) {  // 20! fits in 64 bits
      for (uint64_t f = 2; f <= r; ++f) Multiply(f);
      return;
    }
    MakeBig();
    mpz_class factorial;
    mpz_fac_ui(factorial.get_mpz_t(), static_cast<unsigned long>(r));
    value_ *= factorial;
  }
  bool Fits() const { return !big_ && small_ <= static_cast<uint64_t>(INT64_MAX); }
  int64_t Small() const { return static_cast<int64_t>(small_); }
  std::string Text() const { return big_ ? value_.get_str() : std::to_string(small_); }

 private:
  void MakeBig() {
    if (big_) return;
    big_ = true;
    value_ = mpz_class(static_cast<unsigned long>(small_));
  }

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

// One walk over the tree in preorder, with the root path as a stack of records: a vertex's
// record takes in its children's as they finish, and finishes when the walk leaves its subtree.
// Each wanted column does only its own part of the walk; sharing one walk lets the processor
// overlap their chains of dependent loads and stores. Where the data would make branches hard to
// predict they are written as selections.
//   degrees: children counted; a vertex's degree is final when it finishes.
//   sizes: subtree sizes; each edge lies on the paths between the vertices of its two sides.
//   matching: the greedy matching from the leaves up, optimal on trees. A tree is bipartite: a
//     largest independent set is what a smallest vertex cover leaves, and that cover is as large
//     as a largest matching.
//   domination: the greedy dominating set from the leaves up, optimal on trees: an undominated
//     vertex takes its parent (the root itself), which covers its own parent and children.
//   distances: each vertex's longest downward path; the diameter is the longest sum of two of a
//     vertex's paths, and the centres lie on the longer of the two.
// Everything before vertex v depends only on the parents before v, so the walk of the next tree
// takes over the part that the two share: successive trees of an enumeration differ in a few
// last vertices. An undo log of the records each vertex changed gives back the walk before it.

using Frame = TreeScratch::Frame;

// c's subtree is finished: folds its record into its parent's (and its grandparent's).
inline void Finish(const Frame& c, Frame& up, Frame* grand, TreeScratch::Totals& t, const TreeWanted& need,
                   int32_t n, TreeScratch& s) {
  if (need.degrees) {
    const int32_t degree = c.children + 1;
    t.leaves += degree == 1;
    t.least = std::min(t.least, degree);
    t.most = std::max(t.most, degree);
    ++up.children;
  }
  if (need.sizes) {
    up.size += c.size;
    t.wiener += static_cast<uint64_t>(c.size) * static_cast<uint64_t>(n - c.size);
    if (need.centroids) s.sizeOf[c.vertex] = c.size;
  }
  if (need.matching) {
    const uint8_t pairs = !(c.matched | up.matched);
    up.matched |= pairs;
    t.matching += pairs;
  }
  if (need.domination && !c.dominated && !up.chosen) {
    ++t.domination;
    up.chosen = up.dominated = 1;
    if (grand) grand->dominated = 1;
  }
  if (need.distances) {
    const int32_t reach = c.height + 1, was = up.height;
    if (need.classes || need.canonical) {
      if (was + reach > t.longest) {
        t.bend = up.vertex;
        t.arm = reach >= was ? c.vertex : up.deepest;
        t.shorter = std::min(was, reach);
      }
      up.deepest = reach > was ? c.vertex : up.deepest;
      s.deepestOf[c.vertex] = c.deepest;
    }
    t.longest = std::max(t.longest, was + reach);
    up.height = std::max(was, reach);
  }
}

// Larger trees do not come one after another from an enumerator: their walk keeps no undo log,
// which would cost about a hundred bytes a vertex.
constexpr int32_t kTakeOverOrder = 1024;

// Vertex v with parent p joins the walk: the records above p's finish, v's starts. False when p
// is not on the root path (the parents are not in preorder). With keep, what it changes goes to
// the undo log first.
bool Enter(int32_t v, int32_t p, bool keep, const TreeWanted& need, int32_t n, TreeScratch& s) {
  if (p < 0 || p >= v) return false;
  const int32_t at = s.depthOf[p];
  if (at > s.top || s.frames[at].vertex != p) return false;
  if (keep) {
    const int32_t low = std::max(at - 1, 0);
    s.totalsAt[v] = s.totals;
    s.topAt[v] = s.top;
    s.lowAt[v] = low;
    s.undoAt[v] = static_cast<int32_t>(s.undo.size());
    s.undo.insert(s.undo.end(), s.frames.begin() + low, s.frames.begin() + s.top + 1);
  }
  for (; s.top > at; --s.top)
    Finish(s.frames[s.top], s.frames[s.top - 1], s.top >= 2 ? &s.frames[s.top - 2] : nullptr, s.totals, need,
           n, s);
  s.frames[++s.top] = Frame{.vertex = v};
  s.depthOf[v] = s.top;
  return true;
}

// The walk as it was before vertex k entered.
void Rewind(int32_t k, TreeScratch& s) {
  for (int32_t v = s.walked - 1; v >= k; --v)
    std::copy_n(s.undo.begin() + s.undoAt[v], s.topAt[v] - s.lowAt[v] + 1, s.frames.begin() + s.lowAt[v]);
  s.undo.resize(s.undoAt[k]);
  s.totals = s.totalsAt[k];
  s.top = s.topAt[k];
  s.walked = k;
}

// False, and no walk to take over, when the parents are not in preorder.
bool Walk(std::span<const int32_t> parent, const TreeWanted& need, TreeValues& out, TreeScratch& s) {
  const int32_t n = static_cast<int32_t>(parent.size());
  const bool keep = n <= kTakeOverOrder;
  int32_t k = 1;
  if (s.walked == n && s.walkedFor == need) {
    while (k < n && parent[k] == s.walkedParents[k]) ++k;
    if (k < n) Rewind(k, s);
  } else {
    s.depthOf.resize(n);
    if (need.centroids) s.sizeOf.resize(n);
    if (need.classes || need.canonical) s.deepestOf.resize(n);
    s.frames.resize(n);
    if (keep) {
      for (auto* a : {&s.topAt, &s.lowAt, &s.undoAt, &s.walkedParents}) a->resize(n);
      s.totalsAt.resize(n);
    }
    s.walkedFor = need;
    s.frames[0] = Frame{.vertex = 0};
    s.depthOf[0] = 0;
    s.top = 0;
    s.totals = {};
    s.undo.clear();
  }
  for (s.walked = k; s.walked < n; ++s.walked) {
    const int32_t v = s.walked;
    if (!Enter(v, parent[v], keep, need, n, s)) {
      s.walked = -1;
      return false;
    }
    if (keep) s.walkedParents[v] = parent[v];
  }
  if (!keep) s.walked = -1;
  // The root path finishes down to the root in copies, which the next tree's walk does not see;
  // a mark for the grandparent is carried to the next step.
  TreeScratch::Totals t = s.totals;
  Frame root = s.frames[s.top];
  uint8_t dominated = 0;
  for (int32_t d = s.top; d > 0; --d) {
    Frame up = s.frames[d - 1], grand;
    up.dominated |= dominated;
    Finish(root, up, &grand, t, need, n, s);
    dominated = grand.dominated;
    root = up;
  }
  if (need.degrees) {
    out.leaves = t.leaves + (root.children == 1);
    out.minDegree = std::min(t.least, root.children);
    out.maxDegree = std::max(t.most, root.children);
  }
  if (need.sizes) {
    out.wienerFits = t.wiener <= static_cast<unsigned __int128>(INT64_MAX);
    out.wiener = out.wienerFits ? static_cast<int64_t>(t.wiener) : 0;
    out.wienerText = out.wienerFits ? std::string() : Text128(t.wiener);
    if (need.centroids) s.sizeOf[0] = n;
  }
  out.matching = t.matching;
  out.independence = n - t.matching;
  out.domination = t.domination + !root.dominated;
  out.diameter = t.longest;
  out.radius = (t.longest + 1) / 2;
  out.centerSize = t.longest % 2 == 0 ? 1 : 2;
  s.bend = t.bend;
  s.arm = t.arm;
  s.shorter = t.shorter;
  if (need.classes || need.canonical) s.deepestOf[0] = root.deepest;
  return true;
}

// From the walk's sizes: the vertices whose largest branch is smallest.
void Centroids(std::span<const int32_t> parent, TreeValues& out, TreeScratch& s,
               std::vector<int32_t>* centroids) {
  const int32_t n = static_cast<int32_t>(parent.size());
  const int32_t* size = s.sizeOf.data();
  // Largest branch at each vertex.
  std::vector<int32_t>& heaviest = s.dist;
  heaviest.resize(n);
  for (int32_t v = 0; v < n; ++v) heaviest[v] = n - size[v];
  for (int32_t v = 1; v < n; ++v) heaviest[parent[v]] = std::max(heaviest[parent[v]], size[v]);
  const int32_t best = *std::min_element(heaviest.begin(), heaviest.end());
  out.centroidSize = 0;
  for (int32_t v = 0; v < n; ++v) {
    if (heaviest[v] != best) continue;
    ++out.centroidSize;
    if (centroids) centroids->push_back(v);
  }
}

// The middle of the walk's longest path, down its longer arm (c2 < 0 for one centre). Every
// longest path has the same middle.
std::pair<int32_t, int32_t> Centres(const TreeValues& out, const TreeScratch& s) {
  // Down the longer arm: from the bend to its first vertex, then to the deepest child.
  auto down = [&s](int32_t v) { return v == s.bend ? s.arm : s.deepestOf[v]; };
  int32_t c1 = s.bend;
  for (int64_t k = out.diameter / 2 - s.shorter; k > 0; --k) c1 = down(c1);
  if (out.diameter % 2 == 0) return {c1, -1};
  const int32_t c2 = down(c1);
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
    // Children of one class, a run of r in the sorted keys, can be permuted in r! ways.
    const int32_t* key = s.keys.data() + s.adjOffsets[v];
    for (int32_t i = 0, j = 0; i < s.keyLength[v]; i = j) {
      for (j = i + 1; j < s.keyLength[v] && key[j] == key[i];) ++j;
      if (j - i > 1) product.MultiplyFactorial(static_cast<uint64_t>(j - i));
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
  ComputeTreeValues(s.parents, {.centroids = true}, values, s, &centroids);
  for (int32_t& v : centroids) v = s.label[v];
  std::sort(centroids.begin(), centroids.end());
  return centroids;
}

std::string WienerIndexText(const SimpleGraph& tree) {
  TreeScratch s;
  TreeValues values;
  ComputeTreeValues(tree, {.sizes = true}, values, s);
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
  // Depth first from vertex 0; the neighbours go on the stack in descending order, so that the
  // lowest comes off first. The tree's parent of each vertex in parent, its place in dist.
  s.label.clear();
  s.parent.assign(tree.n, -1);
  s.dist.assign(tree.n, -1);
  s.order.assign(1, 0);
  while (!s.order.empty()) {
    const int32_t v = s.order.back();
    s.order.pop_back();
    s.dist[v] = static_cast<int32_t>(s.label.size());
    s.label.push_back(v);
    const std::span<const int32_t> next = tree.Neighbours(v);
    for (auto w = next.rbegin(); w != next.rend(); ++w) {
      if (*w == s.parent[v] || s.dist[*w] >= 0 || s.parent[*w] >= 0) continue;
      s.parent[*w] = v;
      s.order.push_back(*w);
    }
  }
  s.parents.resize(s.label.size());
  for (size_t i = 0; i < s.label.size(); ++i) {
    const int32_t p = s.parent[s.label[i]];
    s.parents[i] = p >= 0 ? s.dist[p] : -1;
  }
}

void ComputeTreeValues(const SimpleGraph& tree, const TreeWanted& wanted, TreeValues& out, TreeScratch& s) {
  ParentsOf(tree, s);
  ComputeTreeValues(s.parents, wanted, out, s);
}

bool ComputeTreeValues(std::span<const int32_t> parent, const TreeWanted& wanted, TreeValues& out,
                       TreeScratch& s, std::vector<int32_t>* centroids) {
  const int32_t n = static_cast<int32_t>(parent.size());
  TreeWanted need = wanted;
  need.centroids |= centroids != nullptr;
  need.sizes |= need.centroids;
  need.distances |= need.classes || need.canonical;
  if (!Walk(parent, need, out, s)) return false;
  if (need.centroids) Centroids(parent, out, s, centroids);
  if (!need.classes && !need.canonical) return true;
  const auto [c1, c2] = Centres(out, s);
  Lists(parent, s);
  Classify(n, c1, c2, s);
  if (need.classes) Automorphisms(n, c1, c2, s, out);
  if (need.canonical) out.canonicalForm = Canonical(n, c1, c2, s);
  return true;
}
