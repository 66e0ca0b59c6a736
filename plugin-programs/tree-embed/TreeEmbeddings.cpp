#include "TreeEmbeddings.h"

#include <algorithm>

namespace {

// Bounds the truncated products (states per product times classes of children).
constexpr int64_t kMaxTableCells = int64_t{1} << 22;
// Host vertices of more neighbours keep the lists of those that fit each class.
constexpr int32_t kCachedDegree = 16;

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

TreeEmbeddings::TreeEmbeddings(const SimpleGraph& pattern, const SimpleGraph& host)
    : pattern_(pattern), host_(host), tree_(RootAt(pattern, 0)), types_(ClassifySubtrees(tree_)) {
  reverse_.resize(host.neighbours.size());
  // Lists are ascending, so the entries naming h in j's list come in the order of h.
  std::vector<int32_t> cursor(host.offsets.begin(), host.offsets.end() - 1);
  for (int32_t h = 0; h < host.n; ++h)
    for (int32_t e = host.offsets[h]; e < host.offsets[h + 1]; ++e)
      reverse_[e] = cursor[host.neighbours[e]]++;
  WordArithmetic words;
  if (!CountAll(words) && words.overflow) CountAll(BigArithmetic());
}

template <typename Arithmetic>
bool TreeEmbeddings::CountAll(Arithmetic&& arithmetic) {
  using Number = typename std::decay_t<Arithmetic>::Number;
  std::vector<std::vector<Number>> down(types_.Count());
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
      if (lastUse[s] == t) std::vector<Number>().swap(down[s]);
  }
  count_ = arithmetic.Big(total);
  return true;
}

template <typename Arithmetic, typename Number>
bool TreeEmbeddings::CountClass(int32_t t, Arithmetic& a, std::vector<std::vector<Number>>& down,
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

  if (!isRoot) {
    down[t].assign(host_.neighbours.size(), Number(0));
    fits_[t].assign(host_.neighbours.size(), false);
  }
  const Number one = 1;
  std::vector<Number> f(states), g(states);
  std::vector<const Number*> coef;  // per neighbour and class; null for 0
  Number value;
  for (int32_t h = 0; h < host_.n; ++h) {
    const int32_t begin = host_.offsets[h];
    const int32_t degree = host_.Degree(h);
    if (degree < children || (!isRoot && degree - 1 < children)) continue;
    coef.assign(static_cast<size_t>(degree) * classes, nullptr);
    int32_t useful = 0;
    for (int32_t e = 0; e < degree; ++e) {
      bool any = false;
      for (int32_t i = 0; i < classes; ++i) {
        const int32_t s = groups[i].first;
        const int32_t back = reverse_[begin + e];
        const Number* c =
            types_.childTypes[s].empty() ? &one : (a.IsZero(down[s][back]) ? nullptr : &down[s][back]);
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
      rootCandidates_.push_back(h);
      continue;
    }
    // Without neighbour p: divide by p's factor, coefficient by coefficient.
    for (int32_t e = 0; e < degree; ++e) {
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
      a.Mul(down[t][begin + e], *top, factorials);
      fits_[t][begin + e] = true;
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
    if (fits_[t][reverse_[e]]) list->push_back(host_.neighbours[e]);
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
