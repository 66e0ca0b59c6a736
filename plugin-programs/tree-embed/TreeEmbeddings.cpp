#include "TreeEmbeddings.h"

#include <algorithm>

namespace {

// Bounds the truncated products (states per product times classes of children).
constexpr int64_t kMaxTableCells = int64_t{1} << 22;
// Host vertices of more neighbours keep the lists of those that fit each class.
constexpr int32_t kCachedDegree = 16;
// A class whose cells are more than this share of the host's edges keeps a plain table.
constexpr int64_t kDenseShare = 16;

// Counting in machine words while the numbers fit: the common case, and many times faster.
// Sums and products are checked; on an overflow the whole count is done again in GMP. The
// division by one neighbour's factor needs no check: it only takes from a coefficient that fit
// parts that add up to at most that coefficient.
struct WordArithmetic {
  using Number = uint64_t;
  bool overflow = false;

  static bool IsZero(uint64_t x) { return x == 0; }
  static void Set(uint64_t& x, uint64_t value) { x = value; }
  void Add(uint64_t& acc, uint64_t x) { overflow |= __builtin_add_overflow(acc, x, &acc); }
  void AddMul(uint64_t& acc, uint64_t c, uint64_t x) {
    uint64_t product;
    overflow |= __builtin_mul_overflow(c, x, &product) || __builtin_add_overflow(acc, product, &acc);
  }
  static void SubMul(uint64_t& acc, uint64_t c, uint64_t x) { acc -= c * x; }
  void Mul(uint64_t& to, uint64_t a, uint64_t b) { overflow |= __builtin_mul_overflow(a, b, &to); }
  static mpz_class Big(uint64_t x) { return mpz_class(static_cast<unsigned long>(x)); }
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
  int32_t vertex = 0;
  std::vector<int32_t> path;         // placed together: the unplaced ancestors from the top, then vertex
  std::span<const int32_t> near;     // one-vertex path: its candidates, ascending
  std::vector<int32_t> nearScratch;  // where near lies when it is not kept elsewhere
  std::vector<int32_t> far;          // longer path: the path's images, one block per candidate
  std::vector<int32_t> farOrder;     // blocks by ascending image of vertex
  size_t next = 0;
  bool placed = false;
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
  MeasureSides();
  WordArithmetic words;
  if (!CountAll(words) && words.overflow) CountAll(BigArithmetic());
}

void TreeEmbeddings::MeasureSides() {
  const int32_t n = host_.n;
  const size_t edges = host_.neighbours.size();
  sideSize_.assign(edges, 0);
  sideHeight_.assign(edges, 0);
  componentSize_.assign(n, 0);
  // Each component hung from its lowest vertex: subtree sizes and heights from the leaves up,
  // then the heights above each vertex from the root down.
  std::vector<int32_t> order, parentEdge(n, -1), height(n, 0), above(n, 0);
  std::vector<uint8_t> seen(n, 0);
  const int32_t k = pattern_.n;
  slack_ = -1;
  for (int32_t s = 0; s < n; ++s) {
    if (seen[s]) continue;
    order.assign(1, s);
    seen[s] = 1;
    for (size_t head = 0; head < order.size(); ++head) {
      const int32_t u = order[head];
      for (int32_t e = host_.offsets[u]; e < host_.offsets[u + 1]; ++e) {
        const int32_t w = host_.neighbours[e];
        if (seen[w]) continue;
        seen[w] = 1;
        parentEdge[w] = reverse_[e];  // in w's list, naming u
        order.push_back(w);
      }
    }
    const int32_t size = static_cast<int32_t>(order.size());
    if (size >= k) slack_ = std::max(slack_, size - k);
    std::vector<int32_t>& below = componentSize_;  // below[v] until the component is done
    for (size_t i = order.size(); i-- > 0;) {
      const int32_t v = order[i];
      below[v] += 1;
      if (parentEdge[v] < 0) continue;
      const int32_t up = parentEdge[v];
      const int32_t u = host_.neighbours[up];
      sideSize_[up] = below[v];
      sideHeight_[up] = height[v];
      sideSize_[reverse_[up]] = size - below[v];
      below[u] += below[v];
      height[u] = std::max(height[u], height[v] + 1);
    }
    // The height on u's side of the edge to its child v: up through u's parent, or down
    // through another child; the two tallest children tell which.
    for (int32_t u : order) {
      int32_t best = -1, second = -1, bestChild = -1;
      for (int32_t e = host_.offsets[u]; e < host_.offsets[u + 1]; ++e) {
        const int32_t c = host_.neighbours[e];
        if (parentEdge[c] != reverse_[e]) continue;  // not a child of u
        if (height[c] + 1 > best) {
          second = best;
          best = height[c] + 1;
          bestChild = c;
        } else {
          second = std::max(second, height[c] + 1);
        }
      }
      for (int32_t e = host_.offsets[u]; e < host_.offsets[u + 1]; ++e) {
        const int32_t c = host_.neighbours[e];
        if (parentEdge[c] != reverse_[e]) continue;
        const int32_t without = std::max({above[u], c == bestChild ? second : best, 0});
        sideHeight_[e] = without;
        above[c] = without + 1;
      }
    }
    for (int32_t v : order) componentSize_[v] = size;
  }
  // Counting sorts of the edge positions by side size and by side height.
  auto sortBy = [&](const std::vector<int32_t>& key, std::vector<int32_t>& sorted,
                    std::vector<int32_t>& from) {
    from.assign(static_cast<size_t>(n) + 2, 0);
    for (size_t e = 0; e < edges; ++e) ++from[key[e] + 1];
    for (int32_t v = 0; v <= n; ++v) from[v + 1] += from[v];
    sorted.resize(edges);
    std::vector<int32_t> next(from.begin(), from.end() - 1);
    for (size_t e = 0; e < edges; ++e) sorted[next[key[e]]++] = static_cast<int32_t>(e);
  };
  sortBy(sideSize_, bySize_, sizeFrom_);
  sortBy(sideHeight_, byHeight_, heightFrom_);
}

void TreeEmbeddings::CellsOf(int32_t t, std::vector<int32_t>& cells) const {
  cells.clear();
  if (slack_ < 0) return;
  const int32_t n = host_.n;
  const int32_t size = classSize_[t];
  const int32_t height = types_.height[t];
  int32_t children = 0;
  for (const auto& [s, m] : types_.childTypes[t]) children += m;
  if (size > n || height > n) return;
  // Whichever order names fewer edges is walked; each edge is then checked in full.
  const int32_t sizeEnd = sizeFrom_[std::min<int64_t>(int64_t{size} + slack_ + 1, n + 1)];
  const int32_t bySize = sizeEnd - sizeFrom_[size];
  const int32_t byHeight = static_cast<int32_t>(byHeight_.size()) - heightFrom_[height];
  const int32_t* first =
      bySize <= byHeight ? bySize_.data() + sizeFrom_[size] : byHeight_.data() + heightFrom_[height];
  const int32_t* last = first + std::min(bySize, byHeight);
  const int32_t rest = pattern_.n - size;
  for (const int32_t* at = first; at < last; ++at) {
    const int32_t e = *at;
    const int32_t h = host_.neighbours[reverse_[e]];
    if (sideSize_[e] >= size && sideHeight_[e] >= height && componentSize_[h] - sideSize_[e] >= rest &&
        host_.Degree(h) - 1 >= children)
      cells.push_back(e);
  }
  std::sort(cells.begin(), cells.end());
}

template <typename Arithmetic>
bool TreeEmbeddings::CountAll(Arithmetic&& arithmetic) {
  using Number = typename std::decay_t<Arithmetic>::Number;
  std::vector<CellTable<Number>> down(types_.Count());
  fits_.assign(types_.Count(), {});
  rootCandidates_.clear();
  Number total = 0;
  // A class's table is needed until its last parent class has been counted.
  std::vector<int32_t> lastUse(types_.Count(), -1);
  for (int32_t t = 0; t < types_.Count(); ++t)
    for (const auto& [s, m] : types_.childTypes[t]) lastUse[s] = t;
  for (int32_t t = 0; t < types_.Count(); ++t) {
    if (!CountClass(t, arithmetic, down, total) || arithmetic.overflow) return false;
    for (const auto& [s, m] : types_.childTypes[t])
      if (lastUse[s] == t) down[s] = {};
  }
  count_ = arithmetic.Big(total);
  return true;
}

template <typename Arithmetic, typename Number>
bool TreeEmbeddings::CountClass(int32_t t, Arithmetic& a, std::vector<CellTable<Number>>& down,
                                Number& total) {
  const auto& groups = types_.childTypes[t];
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

  // The root is tried on every host vertex; any other class on its cells, grouped by their
  // vertex h (positions are grouped so).
  std::vector<int32_t> cells;
  CellTable<Number>& table = down[t];
  if (!isRoot) {
    CellsOf(t, cells);
    table.dense =
        static_cast<int64_t>(cells.size()) * kDenseShare > static_cast<int64_t>(host_.neighbours.size());
    if (table.dense) {
      table.values.assign(host_.neighbours.size(), Number(0));
    } else {
      table.values.assign(cells.size(), Number(0));
      table.cells = cells;
    }
  }
  const Number one = 1;
  std::vector<Number> f(states), g(states);
  std::vector<const Number*> coef;  // per neighbour and class; null for 0
  Number value;
  size_t next = 0;  // the first cell not yet done
  for (int32_t h = isRoot ? 0 : -1;;) {
    // The next host vertex to work on, and for a class other than the root its cells there.
    size_t cellsEnd = next;
    if (isRoot) {
      if (h >= host_.n) break;
    } else {
      if (next == cells.size()) break;
      h = host_.neighbours[reverse_[cells[next]]];
      while (cellsEnd < cells.size() && cells[cellsEnd] < host_.offsets[h + 1]) ++cellsEnd;
    }
    const int32_t here = h;
    const size_t hereCells = next;
    next = cellsEnd;
    if (isRoot) ++h;
    const int32_t begin = host_.offsets[here];
    const int32_t degree = host_.Degree(here);
    if (degree < children || (isRoot && componentSize_[here] < pattern_.n)) continue;
    coef.assign(static_cast<size_t>(degree) * classes, nullptr);
    int32_t useful = 0;
    for (int32_t e = 0; e < degree; ++e) {
      bool any = false;
      for (int32_t i = 0; i < classes; ++i) {
        const int32_t s = groups[i].first;
        const Number* c = types_.childTypes[s].empty() ? &one : down[s].Find(reverse_[begin + e]);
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
    for (size_t cell = hereCells; cell < cellsEnd; ++cell) {
      const int32_t e = cells[cell] - begin;
      const Number* const* c = coef.data() + static_cast<size_t>(e) * classes;
      const Number* top = &f[states - 1];
      if (std::any_of(c, c + classes, [](const Number* x) { return x != nullptr; })) {
        a.Set(g[0], 1);
        for (int64_t idx = 1; idx < states; ++idx) {
          g[idx] = f[idx];
          for (int32_t i = 0; i < classes; ++i)
            if (c[i] && hasDigit[idx * classes + i]) a.SubMul(g[idx], *c[i], g[idx - stride[i]]);
        }
        top = &g[states - 1];
      }
      if (a.IsZero(*top)) continue;
      a.Mul(table.values[table.dense ? static_cast<size_t>(cells[cell]) : cell], *top, factorials);
    }
  }
  if (forListing_ && !isRoot) {
    FitTable& fits = fits_[t];
    fits.dense = table.dense;
    if (fits.dense) fits.bits.assign(host_.neighbours.size(), false);
    for (size_t cell = 0; cell < cells.size(); ++cell) {
      const Number& v = table.values[table.dense ? static_cast<size_t>(cells[cell]) : cell];
      if (a.IsZero(v)) continue;
      if (fits.dense)
        fits.bits[cells[cell]] = true;
      else
        fits.cells.push_back(cells[cell]);
    }
  }
  return true;
}

std::span<const int32_t> TreeEmbeddings::Fitting(int32_t t, int32_t h, std::vector<int32_t>& scratch) {
  if (types_.childTypes[t].empty()) return host_.Neighbours(h);
  std::vector<int32_t>* list = &scratch;
  // Few neighbours are picked out afresh each time; many, once.
  if (host_.Degree(h) > kCachedDegree) {
    auto [at, added] = fitting_.try_emplace(static_cast<int64_t>(t) * host_.n + h);
    if (!added) return at->second;
    list = &at->second;
  }
  list->clear();
  for (int32_t e = host_.offsets[h]; e < host_.offsets[h + 1]; ++e)
    if (fits_[t].Has(reverse_[e])) list->push_back(host_.neighbours[e]);
  return *list;
}

bool TreeEmbeddings::Matchable(int32_t u) {
  const int32_t hu = image_[u];
  free_.clear();
  for (int32_t c : tree_.children[u])
    if (image_[c] < 0) free_.push_back(c);
  if (free_.empty()) return true;
  const int32_t t = types_.type[free_[0]];
  if (std::all_of(free_.begin(), free_.end(), [&](int32_t c) { return types_.type[c] == t; })) {
    // One class: enough fitting neighbours must be left once the placed neighbours' images
    // (the only taken vertices next to hu) are set aside.
    auto fitting = Fitting(t, hu, matchScratch_);
    auto taken = [&](int32_t v) {
      return v >= 0 && image_[v] >= 0 && std::binary_search(fitting.begin(), fitting.end(), image_[v]);
    };
    size_t used = taken(tree_.parent[u]);
    for (int32_t c : tree_.children[u]) used += taken(c);
    return fitting.size() - used >= free_.size();
  }
  return MatchAll(hu);
}

// Kuhn's augmenting paths, children against free host neighbours of hu, without recursion.
bool TreeEmbeddings::MatchAll(int32_t hu) {
  if (matchStamp_.empty()) {
    matchStamp_.assign(host_.n, 0);
    visitStamp_.assign(host_.n, 0);
    matchedChild_.assign(host_.n, -1);
  }
  if (++match_ == 0) {  // the stamps went round: start afresh
    std::fill(matchStamp_.begin(), matchStamp_.end(), 0);
    match_ = 1;
  }
  if (childScratch_.size() < free_.size()) childScratch_.resize(free_.size());
  childLists_.clear();
  for (size_t q = 0; q < free_.size(); ++q)
    childLists_.push_back(Fitting(types_.type[free_[q]], hu, childScratch_[q]));
  std::vector<std::pair<int32_t, size_t>>& stack = matchStack_;  // child, next list position
  for (size_t q = 0; q < free_.size(); ++q) {
    if (++visit_ == 0) {
      std::fill(visitStamp_.begin(), visitStamp_.end(), 0);
      visit_ = 1;
    }
    stack.assign(1, {static_cast<int32_t>(q), 0});
    bool found = false;
    while (!stack.empty() && !found) {
      auto& [child, pos] = stack.back();
      const auto list = childLists_[child];
      if (pos == list.size()) {
        stack.pop_back();
        continue;
      }
      const int32_t h = list[pos++];
      if (owner_[h] >= 0 || visitStamp_[h] == visit_) continue;
      visitStamp_[h] = visit_;
      if (matchStamp_[h] == match_) {
        stack.emplace_back(matchedChild_[h], 0);
        continue;
      }
      // A free vertex: every child on the stack takes the vertex it last looked at.
      for (auto [c, p] : stack) {
        const int32_t taken = childLists_[c][p - 1];
        matchStamp_[taken] = match_;
        matchedChild_[taken] = c;
      }
      found = true;
    }
    if (!found) return false;
  }
  return true;
}

void TreeEmbeddings::MakeFrame(Frame& f, int32_t v) {
  f.vertex = v;
  f.path.clear();
  f.far.clear();
  f.farOrder.clear();
  f.near = {};
  f.next = 0;
  f.placed = false;
  for (int32_t w = v; image_[w] < 0; w = tree_.parent[w]) {
    f.path.push_back(w);
    if (w == tree_.root) break;
  }
  std::reverse(f.path.begin(), f.path.end());
  if (v == tree_.root) {
    f.near = rootCandidates_;
    return;
  }
  const int32_t top = tree_.parent[f.path.front()];
  if (f.path.size() == 1) {
    f.near = Fitting(types_.type[v], image_[top], f.nearScratch);
    return;
  }
  // Walk down the host from top's image, one path vertex per step, checking at each step
  // that the vertex above can still place its other children.
  const size_t d = f.path.size();
  if (farScratch_.size() < d) farScratch_.resize(d);
  farLists_.assign(d, {});
  farAt_.assign(d, 0);
  farLists_[0] = Fitting(types_.type[f.path[0]], image_[top], farScratch_[0]);
  size_t j = 0;
  for (;;) {
    if (farAt_[j] == farLists_[j].size()) {
      if (j == 0) break;
      Unplace(f.path[--j]);
      ++farAt_[j];
      continue;
    }
    const int32_t h = farLists_[j][farAt_[j]];
    if (owner_[h] >= 0) {
      ++farAt_[j];
      continue;
    }
    Place(f.path[j], h);
    if (!Matchable(j == 0 ? top : f.path[j - 1])) {
      Unplace(f.path[j]);
      ++farAt_[j];
      continue;
    }
    if (j + 1 == d) {
      for (int32_t w : f.path) f.far.push_back(image_[w]);
      Unplace(f.path[j]);
      ++farAt_[j];
      continue;
    }
    ++j;
    farAt_[j] = 0;
    farLists_[j] = Fitting(types_.type[f.path[j]], h, farScratch_[j]);
  }
  const size_t blocks = f.far.size() / d;
  f.farOrder.resize(blocks);
  for (size_t b = 0; b < blocks; ++b) f.farOrder[b] = static_cast<int32_t>(b);
  std::sort(f.farOrder.begin(), f.farOrder.end(),
            [&](int32_t a, int32_t b) { return f.far[a * d + d - 1] < f.far[b * d + d - 1]; });
}

bool TreeEmbeddings::PlaceNext(Frame& f) {
  if (f.path.size() > 1) {
    if (f.next == f.farOrder.size()) return false;
    const size_t block = static_cast<size_t>(f.farOrder[f.next++]) * f.path.size();
    for (size_t j = 0; j < f.path.size(); ++j) Place(f.path[j], f.far[block + j]);
    return true;
  }
  while (f.next < f.near.size()) {
    const int32_t h = f.near[f.next++];
    if (owner_[h] >= 0) continue;
    Place(f.vertex, h);
    if (f.vertex == tree_.root || Matchable(tree_.parent[f.vertex])) return true;
    Unplace(f.vertex);
  }
  return false;
}

void TreeEmbeddings::List(EmbeddingLines& lines) {
  image_.assign(pattern_.n, -1);
  owner_.assign(host_.n, -1);
  // One frame per pattern vertex being placed; frames are reused, with their buffers.
  std::vector<Frame> frames(1);
  size_t depth = 1;
  MakeFrame(frames[0], tree_.root);
  while (depth > 0) {
    Frame& f = frames[depth - 1];
    if (f.placed) {
      for (int32_t w : f.path) Unplace(w);
      f.placed = false;
    }
    if (!PlaceNext(f)) {
      --depth;
      continue;
    }
    f.placed = true;
    int32_t v = f.vertex + 1;
    while (v < pattern_.n && image_[v] >= 0) ++v;
    if (v == pattern_.n) {
      if (!lines.Write(image_.data())) return;
      continue;
    }
    if (depth == frames.size()) frames.emplace_back();
    MakeFrame(frames[depth++], v);
  }
}
