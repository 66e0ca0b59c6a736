#include "TreeEmbeddings.h"

#include <algorithm>

namespace {

// Bounds the truncated products (states per product times classes of children).
constexpr int64_t kMaxTableCells = int64_t{1} << 22;
// A class whose cells are more than this share of the host's edges keeps a plain table.
constexpr int64_t kDenseShare = 16;
// A pattern of at most this many subtree classes, and small beside the host, passes over the
// host's edges so few times that measuring the sides of every edge costs more than it saves.
constexpr int32_t kFewClasses = 64;
constexpr int64_t kSmallShare = 8;

// Counting in machine words while the numbers fit: the common case, and many times faster.
// Sums and products are checked; on an overflow the whole count is done again in words twice
// as wide, then in GMP. The division by one neighbour's factor needs no check: it only takes
// from a coefficient that fit parts that add up to at most that coefficient.
template <typename Word>
struct WordArithmetic {
  using Number = Word;
  bool overflow = false;

  static bool IsZero(Word x) { return x == 0; }
  static void Set(Word& x, uint64_t value) { x = value; }
  void Add(Word& acc, Word x) { overflow |= __builtin_add_overflow(acc, x, &acc); }
  void AddMul(Word& acc, Word c, Word x) {
    Word product;
    overflow |= __builtin_mul_overflow(c, x, &product) || __builtin_add_overflow(acc, product, &acc);
  }
  static void SubMul(Word& acc, Word c, Word x) { acc -= c * x; }
  void Mul(Word& to, Word a, Word b) { overflow |= __builtin_mul_overflow(a, b, &to); }
  static mpz_class Big(Word x) {
    mpz_class big(static_cast<unsigned long>(static_cast<uint64_t>(x >> 32 >> 32)));
    big <<= 64;
    return big + static_cast<unsigned long>(static_cast<uint64_t>(x));
  }
};

struct BigArithmetic {
  using Number = mpz_class;
  static constexpr bool overflow = false;

  static bool IsZero(const mpz_class& x) { return sgn(x) == 0; }
  static void Set(mpz_class& x, unsigned long value) { mpz_set_ui(x.get_mpz_t(), value); }
  static void Add(mpz_class& acc, const mpz_class& x) {
    mpz_add(acc.get_mpz_t(), acc.get_mpz_t(), x.get_mpz_t());
  }
  static void AddMul(mpz_class& acc, const mpz_class& c, const mpz_class& x) {
    mpz_addmul(acc.get_mpz_t(), c.get_mpz_t(), x.get_mpz_t());
  }
  static void SubMul(mpz_class& acc, const mpz_class& c, const mpz_class& x) {
    mpz_submul(acc.get_mpz_t(), c.get_mpz_t(), x.get_mpz_t());
  }
  static void Mul(mpz_class& to, const mpz_class& a, const mpz_class& b) {
    mpz_mul(to.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  }
  static const mpz_class& Big(const mpz_class& x) { return x; }
};

}  // namespace

// down(t, ., .) over the cells of one class: a plain table over all edge positions when the
// cells are many, else the cells' positions (ascending) with one value each.
template <typename Number>
struct TreeEmbeddings::CellTable {
  std::vector<int32_t> cells;  // empty when dense
  std::vector<Number> values;
  bool dense = false;
  // The value at an edge position; null where it is 0 or there is no cell.
  const Number* Find(int32_t position) const {
    if (dense) return values[position] == 0 ? nullptr : &values[position];
    const auto at = std::lower_bound(cells.begin(), cells.end(), position);
    if (at == cells.end() || *at != position) return nullptr;
    const Number& value = values[static_cast<size_t>(at - cells.begin())];
    return value == 0 ? nullptr : &value;
  }
};

struct TreeEmbeddings::Frame {
  Candidates near;  // one-vertex path: its candidates, ascending
  size_t next = 0;  // the next candidate, or block of a longer path
  bool placed = false;
};

// The tables of the classes counted whose parent classes are not all counted yet. A long
// pattern has as many classes as vertices but few such tables at a time, so they take slots
// that are used again.
template <typename Number>
struct TreeEmbeddings::CellTables {
  std::vector<int32_t> slot;  // per class; -1 while it has no table
  std::vector<CellTable<Number>> tables;
  std::vector<int32_t> unused;
  explicit CellTables(int32_t classes) : slot(classes, -1) {}
  CellTable<Number>& Open(int32_t t) {
    if (unused.empty()) {
      unused.push_back(static_cast<int32_t>(tables.size()));
      tables.emplace_back();
    }
    slot[t] = unused.back();
    unused.pop_back();
    return tables[slot[t]];
  }
  const CellTable<Number>& operator[](int32_t t) const { return tables[slot[t]]; }
  void Close(int32_t t) {
    if (slot[t] < 0) return;
    tables[slot[t]] = {};
    unused.push_back(slot[t]);
    slot[t] = -1;
  }
};

TreeEmbeddings::TreeEmbeddings(const SimpleGraph& pattern, const SimpleGraph& host, bool forListing)
    : pattern_(pattern),
      host_(host),
      tree_(RootAt(pattern, 0)),
      types_(ClassifySubtrees(tree_)),
      forListing_(forListing) {
  reverse_.resize(host.neighbours.size());
  // Lists are ascending, so the entries naming h in j's list come in the order of h.
  std::vector<int32_t> cursor(host.offsets.begin(), host.offsets.end() - 1);
  for (int32_t h = 0; h < host.n; ++h)
    for (int32_t e = host.offsets[h]; e < host.offsets[h + 1]; ++e)
      reverse_[e] = cursor[host.neighbours[e]]++;
  std::vector<int32_t> below(pattern.n, 1);
  for (size_t i = tree_.order.size(); i-- > 1;) below[tree_.parent[tree_.order[i]]] += below[tree_.order[i]];
  classSize_.assign(types_.Count(), 0);
  for (int32_t v : tree_.order) classSize_[types_.type[v]] = below[v];
  if (types_.Count() > kFewClasses || int64_t{pattern.n} * kSmallShare > host.n) MeasureSides();
  WordArithmetic<uint64_t> words;
  if (CountAll(words) || !words.overflow) return;
  WordArithmetic<unsigned __int128> wide;
  if (!CountAll(wide) && wide.overflow) CountAll(BigArithmetic());
}

void TreeEmbeddings::MeasureSides() {
  const int32_t n = host_.n;
  const size_t edges = host_.neighbours.size();
  sideSize_.assign(edges, 0);
  sideHeight_.assign(edges, 0);
  componentSize_.assign(n, 0);
  // Each component hung from its lowest vertex and walked breadth-first; the tables below are
  // by place in that walk, where a vertex's children stand together after it.
  std::vector<int32_t> order;                 // vertices in walk order
  std::vector<int32_t> parentAt, childrenAt;  // the parent's place; where the children start
  std::vector<int32_t> upEdge, downEdge;      // the edge to the parent in each of the two lists
  std::vector<int32_t> below, height, above;  // subtree size and height; height through the parent
  order.reserve(n);
  parentAt.reserve(n);
  childrenAt.reserve(n);
  upEdge.reserve(n);
  downEdge.reserve(n);
  std::vector<uint8_t> seen(n, 0);
  const int32_t k = pattern_.n;
  slack_ = -1;
  for (int32_t s = 0; s < n; ++s) {
    if (seen[s]) continue;
    const size_t root = order.size();
    order.push_back(s);
    parentAt.push_back(-1);
    upEdge.push_back(-1);
    downEdge.push_back(-1);
    seen[s] = 1;
    for (size_t i = root; i < order.size(); ++i) {
      childrenAt.push_back(static_cast<int32_t>(order.size()));
      const int32_t u = order[i];
      for (int32_t e = host_.offsets[u]; e < host_.offsets[u + 1]; ++e) {
        const int32_t w = host_.neighbours[e];
        if (seen[w]) continue;
        seen[w] = 1;
        order.push_back(w);
        parentAt.push_back(static_cast<int32_t>(i));
        upEdge.push_back(reverse_[e]);
        downEdge.push_back(e);
      }
    }
    const size_t end = order.size();
    const int32_t size = static_cast<int32_t>(end - root);
    if (size >= k) slack_ = std::max(slack_, size - k);
    below.resize(end);
    height.resize(end);
    above.resize(end);
    std::fill(below.begin() + root, below.end(), 1);
    std::fill(height.begin() + root, height.end(), 0);
    std::fill(above.begin() + root, above.end(), 0);
    for (size_t i = end; i-- > root + 1;) {
      const int32_t p = parentAt[i];
      below[p] += below[i];
      height[p] = std::max(height[p], height[i] + 1);
      sideSize_[upEdge[i]] = below[i];
      sideHeight_[upEdge[i]] = height[i];
      sideSize_[downEdge[i]] = size - below[i];
    }
    // The height on a vertex's side of the edge to its child: up through its own parent, or
    // down through another child; the two tallest children tell which.
    for (size_t i = root; i < end; ++i) {
      const int32_t firstChild = childrenAt[i];
      const int32_t lastChild = i + 1 < end ? childrenAt[i + 1] : static_cast<int32_t>(end);
      int32_t best = 0, second = 0;
      size_t bestChild = end;
      for (int32_t c = firstChild; c < lastChild; ++c) {
        if (height[c] + 1 > best) {
          second = best;
          best = height[c] + 1;
          bestChild = static_cast<size_t>(c);
        } else {
          second = std::max(second, height[c] + 1);
        }
      }
      for (int32_t c = firstChild; c < lastChild; ++c) {
        const int32_t without = std::max(above[i], static_cast<size_t>(c) == bestChild ? second : best);
        sideHeight_[downEdge[c]] = without;
        above[c] = without + 1;
      }
    }
    for (size_t i = root; i < end; ++i) componentSize_[order[i]] = size;
  }
  // How many edges have each side size and height, summed: where each value starts in the
  // orders by them, which are made only if a class has few cells (SortedEdges).
  auto countBy = [&](const std::vector<int32_t>& key, std::vector<int32_t>& from) {
    from.assign(static_cast<size_t>(n) + 2, 0);
    for (size_t e = 0; e < edges; ++e) ++from[key[e] + 1];
    for (int32_t v = 0; v <= n; ++v) from[v + 1] += from[v];
  };
  countBy(sideSize_, sizeFrom_);
  countBy(sideHeight_, heightFrom_);
}

// The edge positions by key, a counting sort along from.
const std::vector<int32_t>& TreeEmbeddings::SortedEdges(const std::vector<int32_t>& key,
                                                        const std::vector<int32_t>& from,
                                                        std::vector<int32_t>& sorted) const {
  if (!sorted.empty() || key.empty()) return sorted;
  sorted.resize(key.size());
  std::vector<int32_t> next(from.begin(), from.end() - 1);
  for (size_t e = 0; e < key.size(); ++e) sorted[next[key[e]]++] = static_cast<int32_t>(e);
  return sorted;
}

bool TreeEmbeddings::CellsOf(int32_t t, std::vector<int32_t>& cells) const {
  cells.clear();
  if (sideSize_.empty() && !host_.neighbours.empty()) return false;  // not measured: every edge
  if (slack_ < 0) return true;
  const int32_t n = host_.n;
  const int32_t size = classSize_[t];
  const int32_t height = types_.height[t];
  int32_t children = 0;
  for (const auto& [s, m] : types_.ChildTypes(t)) children += m;
  if (size > n || height > n) return true;
  const int32_t rest = pattern_.n - size;
  // Edge e of h's list.
  auto fits = [&](int32_t e, int32_t h) {
    return sideSize_[e] >= size && sideHeight_[e] >= height && componentSize_[h] - sideSize_[e] >= rest &&
           host_.Degree(h) - 1 >= children;
  };
  // Whichever order names fewer edges is walked, and each edge it names checked in full; when
  // that is still a good share of all edges, the class takes all of them.
  const int32_t sizeEnd = sizeFrom_[std::min<int64_t>(int64_t{size} + slack_ + 1, n + 1)];
  const int32_t bySize = sizeEnd - sizeFrom_[size];
  const int32_t edges = static_cast<int32_t>(host_.neighbours.size());
  const int32_t byHeight = edges - heightFrom_[height];
  if (int64_t{std::min(bySize, byHeight)} * kDenseShare > edges) return false;
  const int32_t* first = bySize <= byHeight
                             ? SortedEdges(sideSize_, sizeFrom_, bySize_).data() + sizeFrom_[size]
                             : SortedEdges(sideHeight_, heightFrom_, byHeight_).data() + heightFrom_[height];
  const int32_t* last = first + std::min(bySize, byHeight);
  for (const int32_t* at = first; at < last; ++at)
    if (fits(*at, host_.neighbours[reverse_[*at]])) cells.push_back(*at);
  std::sort(cells.begin(), cells.end());
  return true;
}

// Children before parents, and of a class's children first the one whose counting holds the
// most tables at once (as registers are given to an expression tree), so that few tables are
// held at any time.
std::vector<int32_t> TreeEmbeddings::CountingOrder() const {
  const int32_t classes = types_.Count();
  // held[t]: tables held at once while t is counted; child classes have lower numbers.
  std::vector<int32_t> held(classes, 0);
  std::vector<int32_t> kids(types_.groups.size());  // per class, its child classes by held, most first
  for (int32_t t = 0; t < classes; ++t) {
    const auto groups = types_.ChildTypes(t);
    const auto first = kids.begin() + types_.groupStart[t];
    for (size_t i = 0; i < groups.size(); ++i) first[static_cast<ptrdiff_t>(i)] = groups[i].first;
    std::stable_sort(first, first + static_cast<ptrdiff_t>(groups.size()),
                     [&](int32_t a, int32_t b) { return held[a] > held[b]; });
    if (groups.empty()) continue;
    for (size_t i = 0; i < groups.size(); ++i)
      held[t] = std::max(held[t], held[first[static_cast<ptrdiff_t>(i)]] + static_cast<int32_t>(i));
    held[t] = std::max(held[t], static_cast<int32_t>(groups.size())) + 1;
  }
  std::vector<int32_t> order;
  order.reserve(classes);
  std::vector<uint8_t> done(classes, 0);
  std::vector<std::pair<int32_t, int32_t>> stack{{types_.type[tree_.root], 0}};  // class, next child
  while (!stack.empty()) {
    auto& [t, next] = stack.back();
    if (next < types_.groupStart[t + 1] - types_.groupStart[t]) {
      const int32_t s = kids[types_.groupStart[t] + next++];
      if (!done[s]) stack.emplace_back(s, 0);
      continue;
    }
    if (!done[t]) order.push_back(t);
    done[t] = 1;
    stack.pop_back();
  }
  return order;
}

template <typename Arithmetic>
bool TreeEmbeddings::CountAll(Arithmetic&& arithmetic) {
  using Number = typename std::decay_t<Arithmetic>::Number;
  CellTables<Number> down(types_.Count());
  if (forListing_) fits_.assign(types_.Count(), {});
  fitBits_.clear();
  fitCells_.clear();
  rootCandidates_.clear();
  Number total = 0;
  const std::vector<int32_t> order = CountingOrder();
  // A class's table is needed until its last parent class has been counted.
  std::vector<int32_t> lastUse(types_.Count(), -1);
  for (size_t i = 0; i < order.size(); ++i)
    for (const auto& [s, m] : types_.ChildTypes(order[i])) lastUse[s] = static_cast<int32_t>(i);
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t t = order[i];
    if (!CountClass(t, arithmetic, down, total) || arithmetic.overflow) return false;
    for (const auto& [s, m] : types_.ChildTypes(t))
      if (lastUse[s] == static_cast<int32_t>(i)) down.Close(s);
  }
  count_ = arithmetic.Big(total);
  return true;
}

template <typename Arithmetic, typename Number>
bool TreeEmbeddings::CountClass(int32_t t, Arithmetic& a, CellTables<Number>& down, Number& total) {
  const auto& groups = types_.ChildTypes(t);
  const bool isRoot = t == types_.type[tree_.root];
  // Leaves fit everywhere; their count is 1 without a table.
  if (groups.empty() && !isRoot) return true;
  const int32_t classes = static_cast<int32_t>(groups.size());

  std::vector<int64_t> stride(classes);
  int64_t states = 1;
  int32_t children = 0;
  Number factorials = 1;
  for (int32_t i = 0; i < classes; ++i) {
    stride[i] = states;
    states *= groups[i].second + 1;
    children += groups[i].second;
    for (int32_t f = 2; f <= groups[i].second; ++f) a.Mul(factorials, factorials, Number(f));
    if (states * std::max(classes, 1) > kMaxTableCells) {
      counted_ = false;
      return false;
    }
  }
  // hasDigit[idx * classes + i]: state idx holds at least one child of class i.
  std::vector<uint8_t> hasDigit(states * classes);
  for (int64_t idx = 0; idx < states; ++idx)
    for (int32_t i = 0; i < classes; ++i)
      hasDigit[idx * classes + i] = (idx / stride[i]) % (groups[i].second + 1) > 0;

  // The root and a class of many cells are tried on every host edge (the cells are most of
  // them); any other class on its cells alone, grouped by their vertex h (positions are so).
  std::vector<int32_t> cells;
  CellTable<Number>& table = down.Open(t);
  table.dense = isRoot || !CellsOf(t, cells);
  if (!isRoot && table.dense) {
    table.values.assign(host_.neighbours.size(), Number(0));
  } else if (!isRoot) {
    table.values.assign(cells.size(), Number(0));
    table.cells = cells;
  }
  const Number one = 1;
  // Per class of children: its table, or null for leaves (1 on every edge).
  std::vector<const CellTable<Number>*> childTables(classes, nullptr);
  for (int32_t i = 0; i < classes; ++i)
    if (!types_.ChildTypes(groups[i].first).empty()) childTables[i] = &down[groups[i].first];
  // One child (a path's vertex): the product is a sum and the division a subtraction.
  const bool oneChild = states == 2;
  std::vector<Number> f(states), g(states);
  std::vector<const Number*> coef;  // per neighbour and class; null for 0
  Number value;
  size_t next = 0;  // the first cell not yet done
  for (int32_t h = -1;;) {
    // The next host vertex to work on, and its cells: all its edges, or those of the list.
    size_t hereCells = next;
    if (table.dense) {
      if (++h >= host_.n) break;
    } else {
      if (next == cells.size()) break;
      h = host_.neighbours[reverse_[cells[next]]];
      while (next < cells.size() && cells[next] < host_.offsets[h + 1]) ++next;
    }
    const int32_t here = h;
    const int32_t begin = host_.offsets[here];
    const int32_t degree = host_.Degree(here);
    if (degree < children || (!isRoot && degree - 1 < children) ||
        (isRoot && !componentSize_.empty() && componentSize_[here] < pattern_.n))
      continue;
    coef.assign(static_cast<size_t>(degree) * classes, nullptr);
    int32_t useful = 0;
    for (int32_t e = 0; e < degree; ++e) {
      bool any = false;
      for (int32_t i = 0; i < classes; ++i) {
        const Number* c = childTables[i] ? childTables[i]->Find(reverse_[begin + e]) : &one;
        coef[static_cast<size_t>(e) * classes + i] = c;
        any |= c != nullptr;
      }
      useful += any;
    }
    if (useful < children) continue;

    for (auto& x : f) a.Set(x, 0);
    a.Set(f[0], 1);
    for (int32_t e = 0; e < degree; ++e) {
      const Number* const* c = coef.data() + static_cast<size_t>(e) * classes;
      if (oneChild) {
        if (c[0]) a.Add(f[1], *c[0]);
        continue;
      }
      for (int64_t idx = states - 1; idx > 0; --idx)
        for (int32_t i = 0; i < classes; ++i)
          if (c[i] && hasDigit[idx * classes + i]) {
            if (c[i] == &one)
              a.Add(f[idx], f[idx - stride[i]]);
            else
              a.AddMul(f[idx], *c[i], f[idx - stride[i]]);
          }
    }
    if (a.IsZero(f[states - 1])) continue;
    if (isRoot) {
      a.Mul(value, f[states - 1], factorials);
      a.Add(total, value);
      rootCandidates_.push_back(here);
      continue;
    }
    // Without neighbour p: divide by p's factor, coefficient by coefficient.
    const size_t firstCell = table.dense ? 0 : hereCells;
    const size_t lastCell = table.dense ? static_cast<size_t>(degree) : next;
    for (size_t cell = firstCell; cell < lastCell; ++cell) {
      const int32_t e = table.dense ? static_cast<int32_t>(cell) : cells[cell] - begin;
      const Number* const* c = coef.data() + static_cast<size_t>(e) * classes;
      const Number* top = &f[states - 1];
      if (oneChild && c[0]) {
        g[1] = f[1];
        a.SubMul(g[1], *c[0], one);
        top = &g[1];
      } else if (!oneChild && std::any_of(c, c + classes, [](const Number* x) { return x != nullptr; })) {
        a.Set(g[0], 1);
        for (int64_t idx = 1; idx < states; ++idx) {
          g[idx] = f[idx];
          for (int32_t i = 0; i < classes; ++i)
            if (c[i] && hasDigit[idx * classes + i]) a.SubMul(g[idx], *c[i], g[idx - stride[i]]);
        }
        top = &g[states - 1];
      }
      if (a.IsZero(*top)) continue;
      a.Mul(table.values[table.dense ? static_cast<size_t>(begin + e) : cell], *top, factorials);
    }
  }
  if (forListing_ && !isRoot) {
    FitTable& fit = fits_[t];
    if (table.dense) {
      fit.bits = static_cast<int64_t>(fitBits_.size());
      fitBits_.resize(fitBits_.size() + (host_.neighbours.size() + 63) / 64, 0);
    }
    // A cell is down(t, h, p) at the position of (h -> p); the fit is kept at (p -> h).
    fit.cells = static_cast<int32_t>(fitCells_.size());
    for (size_t cell = 0; cell < table.values.size(); ++cell) {
      if (a.IsZero(table.values[cell])) continue;
      if (table.dense) {
        const int32_t at = reverse_[cell];
        fitBits_[fit.bits + (at >> 6)] |= uint64_t{1} << (at & 63);
      } else {
        fitCells_.push_back(reverse_[cells[cell]]);
      }
    }
    fit.cellsEnd = static_cast<int32_t>(fitCells_.size());
    std::sort(fitCells_.begin() + fit.cells, fitCells_.end());
  }
  return true;
}

std::span<const int32_t> TreeEmbeddings::Fitting(int32_t t, int32_t h) {
  auto [at, added] = fitting_.try_emplace(static_cast<int64_t>(t) * host_.n + h);
  if (added)
    for (int32_t e = host_.offsets[h]; e < host_.offsets[h + 1]; ++e)
      if (Fits(t, e)) at->second.push_back(host_.neighbours[e]);
  return at->second;
}

void TreeEmbeddings::MakePlan() {
  const int32_t k = pattern_.n;
  plan_.clear();
  checks_.clear();
  planVertices_.clear();
  std::vector<uint8_t> placed(k, 0);
  size_t farCount = 0;
  auto addCheck = [&](int32_t u) {
    Check c;
    c.vertex = u;
    c.freeBegin = static_cast<int32_t>(planVertices_.size());
    for (int32_t w : tree_.Children(u))
      if (!placed[w]) planVertices_.push_back(w);
    c.freeEnd = c.placedBegin = static_cast<int32_t>(planVertices_.size());
    if (tree_.parent[u] >= 0) planVertices_.push_back(tree_.parent[u]);
    for (int32_t w : tree_.Children(u))
      if (placed[w]) planVertices_.push_back(w);
    c.placedEnd = static_cast<int32_t>(planVertices_.size());
    if (c.freeBegin < c.freeEnd) {
      c.oneClass = types_.type[planVertices_[c.freeBegin]];
      for (int32_t i = c.freeBegin; i < c.freeEnd; ++i)
        if (types_.type[planVertices_[i]] != c.oneClass) c.oneClass = -1;
    }
    checks_.push_back(c);
  };
  for (int32_t v = 0; v < k;) {
    Step step;
    step.vertex = v;
    step.pathBegin = static_cast<int32_t>(planVertices_.size());
    for (int32_t w = v; !placed[w]; w = tree_.parent[w]) {
      planVertices_.push_back(w);
      if (w == tree_.root) break;
    }
    std::reverse(planVertices_.begin() + step.pathBegin, planVertices_.end());
    step.size = static_cast<int32_t>(planVertices_.size()) - step.pathBegin;
    const int32_t front = planVertices_[step.pathBegin];
    step.top = front == tree_.root ? -1 : tree_.parent[front];
    step.checks = static_cast<int32_t>(checks_.size());
    for (int32_t j = 0; j < step.size; ++j) {
      // addCheck appends to planVertices_, so the path is read by position.
      const int32_t w = planVertices_[step.pathBegin + j];
      placed[w] = 1;
      if (step.top >= 0) addCheck(j == 0 ? step.top : planVertices_[step.pathBegin + j - 1]);
    }
    while (v < k && placed[v]) ++v;
    step.labelsEnd = v;
    if (step.size > 1) step.far = static_cast<int32_t>(farCount++);
    plan_.push_back(step);
  }
  far_.assign(farCount, {});
}

bool TreeEmbeddings::RoomForChildren(const Check& c) {
  const int32_t wanted = c.freeEnd - c.freeBegin;
  const int32_t hu = image_[c.vertex];
  if (c.oneClass < 0) return MatchAll(hu, {planVertices_.data() + c.freeBegin, static_cast<size_t>(wanted)});
  // One class: enough fitting neighbours of hu must be free. The taken vertices next to hu are
  // the images of u's placed neighbours.
  if (types_.ChildTypes(c.oneClass).empty())
    return host_.Degree(hu) - (c.placedEnd - c.placedBegin) >= wanted;
  const Candidates fitting = CandidatesFor(c.oneClass, hu);
  int32_t room = 0;
  for (size_t i = 0; i < fitting.list.size() && room < wanted; ++i)
    room += owner_[fitting.list[i]] < 0 && fitting.Fits(*this, i);
  return room >= wanted;
}

// Kuhn's augmenting paths, children against free host neighbours of hu, without recursion.
bool TreeEmbeddings::MatchAll(int32_t hu, std::span<const int32_t> children) {
  if (matchStamp_.empty()) {
    matchStamp_.assign(host_.n, 0);
    visitStamp_.assign(host_.n, 0);
    matchedChild_.assign(host_.n, -1);
  }
  if (++match_ == 0) {  // the stamps went round: start afresh
    std::fill(matchStamp_.begin(), matchStamp_.end(), 0);
    match_ = 1;
  }
  childLists_.clear();
  for (int32_t c : children) childLists_.push_back(CandidatesFor(types_.type[c], hu));
  std::vector<std::pair<int32_t, size_t>>& stack = matchStack_;  // child, next list position
  for (size_t q = 0; q < children.size(); ++q) {
    if (++visit_ == 0) {
      std::fill(visitStamp_.begin(), visitStamp_.end(), 0);
      visit_ = 1;
    }
    stack.assign(1, {static_cast<int32_t>(q), 0});
    bool found = false;
    while (!stack.empty() && !found) {
      auto& [child, pos] = stack.back();
      const Candidates& list = childLists_[child];
      if (pos == list.list.size()) {
        stack.pop_back();
        continue;
      }
      const size_t at = pos++;
      const int32_t h = list.list[at];
      if (owner_[h] >= 0 || visitStamp_[h] == visit_ || !list.Fits(*this, at)) continue;
      visitStamp_[h] = visit_;
      if (matchStamp_[h] == match_) {
        stack.emplace_back(matchedChild_[h], 0);
        continue;
      }
      // A free vertex: every child on the stack takes the vertex it last looked at.
      for (auto [c, p] : stack) {
        const int32_t taken = childLists_[c].list[p - 1];
        matchStamp_[taken] = match_;
        matchedChild_[taken] = c;
      }
      found = true;
    }
    if (!found) return false;
  }
  return true;
}

void TreeEmbeddings::MakeFrame(Frame& f, const Step& step) {
  f.near = {};
  f.next = 0;
  f.placed = false;
  const int32_t* path = planVertices_.data() + step.pathBegin;
  if (step.top < 0) {
    f.near = {rootCandidates_};
    return;
  }
  if (step.size == 1) {
    f.near = CandidatesFor(types_.type[step.vertex], image_[step.top]);
    return;
  }
  // Walk down the host from top's image, one path vertex per step, checking at each step
  // that the vertex above can still place its other children.
  const size_t d = static_cast<size_t>(step.size);
  FarBlocks& blocks = far_[step.far];
  blocks.images.clear();
  farLists_.assign(d, {});
  farAt_.assign(d, 0);
  farLists_[0] = CandidatesFor(types_.type[path[0]], image_[step.top]);
  size_t j = 0;
  for (;;) {
    if (farAt_[j] == farLists_[j].list.size()) {
      if (j == 0) break;
      Unplace(path[--j]);
      ++farAt_[j];
      continue;
    }
    const size_t at = farAt_[j];
    const int32_t h = farLists_[j].list[at];
    if (owner_[h] >= 0 || !farLists_[j].Fits(*this, at)) {
      ++farAt_[j];
      continue;
    }
    Place(path[j], h);
    if (!Passes(checks_[step.checks + j])) {
      Unplace(path[j]);
      ++farAt_[j];
      continue;
    }
    if (j + 1 == d) {
      for (size_t i = 0; i < d; ++i) blocks.images.push_back(image_[path[i]]);
      Unplace(path[j]);
      ++farAt_[j];
      continue;
    }
    ++j;
    farAt_[j] = 0;
    farLists_[j] = CandidatesFor(types_.type[path[j]], h);
  }
  blocks.order.resize(blocks.images.size() / d);
  for (size_t b = 0; b < blocks.order.size(); ++b) blocks.order[b] = static_cast<int32_t>(b);
  std::sort(blocks.order.begin(), blocks.order.end(), [&](int32_t a, int32_t b) {
    return blocks.images[a * d + d - 1] < blocks.images[b * d + d - 1];
  });
}

bool TreeEmbeddings::PlaceNext(Frame& f, const Step& step) {
  const int32_t* path = planVertices_.data() + step.pathBegin;
  if (step.size > 1) {
    const FarBlocks& blocks = far_[step.far];
    if (f.next == blocks.order.size()) return false;
    const size_t block = static_cast<size_t>(blocks.order[f.next++]) * step.size;
    for (int32_t j = 0; j < step.size; ++j) Place(path[j], blocks.images[block + j]);
    return true;
  }
  while (f.next < f.near.list.size()) {
    const size_t at = f.next++;
    const int32_t h = f.near.list[at];
    if (owner_[h] >= 0 || !f.near.Fits(*this, at)) continue;
    Place(step.vertex, h);
    if (step.top < 0 || Passes(checks_[step.checks])) return true;
    Unplace(step.vertex);
  }
  return false;
}

void TreeEmbeddings::List(EmbeddingLines& lines) {
  MakePlan();
  image_.assign(pattern_.n, -1);
  owner_.assign(host_.n, -1);
  // One frame per step, reused with its buffers.
  std::vector<Frame> frames(plan_.size());
  const size_t last = plan_.size() - 1;
  size_t depth = 0;
  MakeFrame(frames[0], plan_[0]);
  for (;;) {
    Frame& f = frames[depth];
    const Step& step = plan_[depth];
    if (depth == last) {
      // Every candidate left is a line: nothing below waits to be placed, so no check fails.
      // The images are written without taking the host vertices.
      const int32_t* path = planVertices_.data() + step.pathBegin;
      if (step.size > 1) {
        const FarBlocks& blocks = far_[step.far];
        for (; f.next < blocks.order.size(); ++f.next) {
          const size_t block = static_cast<size_t>(blocks.order[f.next]) * step.size;
          for (int32_t j = 0; j < step.size; ++j) image_[path[j]] = blocks.images[block + j];
          if (!lines.WriteFrom(step.vertex, image_.data())) return;
        }
      } else {
        for (; f.next < f.near.list.size(); ++f.next) {
          const int32_t h = f.near.list[f.next];
          if (owner_[h] >= 0 || !f.near.Fits(*this, f.next)) continue;
          image_[step.vertex] = h;
          if (!lines.WriteFrom(step.vertex, image_.data())) return;
        }
      }
      for (int32_t j = 0; j < step.size; ++j) image_[path[j]] = -1;
      if (depth == 0) return;
      --depth;
      continue;
    }
    if (f.placed) {
      const int32_t* path = planVertices_.data() + step.pathBegin;
      for (int32_t j = 0; j < step.size; ++j) Unplace(path[j]);
      f.placed = false;
    }
    if (!PlaceNext(f, step)) {
      if (depth == 0) return;
      --depth;
      continue;
    }
    f.placed = true;
    lines.Keep(step.vertex, step.labelsEnd, image_.data());
    ++depth;
    MakeFrame(frames[depth], plan_[depth]);
  }
}
