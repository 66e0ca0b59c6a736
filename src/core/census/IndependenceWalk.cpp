#include "census/IndependenceWalk.h"

#include <algorithm>

namespace {

// A vertex with no children: the empty set without it, and itself.
void Leaf(int32_t& da, int32_t& db, uint64_t* a, uint64_t* b) {
  da = 0;
  db = 1;
  a[0] = 1;
  b[0] = 0;
  b[1] = 1;
}

}  // namespace

namespace {

// into[0..dp+dq] = p * q, into distinct from both.
inline void Multiply(const uint64_t* __restrict p, int32_t dp, const uint64_t* __restrict q, int32_t dq,
                     uint64_t* __restrict into) {
  // The child's factor is the short one as a rule: one pass of the long one for each of its terms.
  for (int32_t i = 0; i <= dp; ++i) into[i] = p[i] * q[0];
  for (int32_t i = dp + 1; i <= dp + dq; ++i) into[i] = 0;
  for (int32_t j = 1; j <= dq; ++j) {
    const uint64_t y = q[j];
    uint64_t* __restrict out = into + j;
    for (int32_t i = 0; i <= dp; ++i) out[i] += p[i] * y;
  }
}

}  // namespace

void IndependenceWalk::Fold(const Pair& p, const Pair& c, Pair& into) {
  // Without the parent the child is free: a * (a_c + b_c); with it, the child is not: b * a_c.
  // into is neither p nor c.
  if (c.da == 0 && c.db == 1 && c.a[0] == 1 && c.b[1] == 1) {
    // A leaf, the most common child: a * (1 + x) and b as it is, without a product.
    into.da = p.da + 1;
    into.db = p.db;
    into.a[0] = p.a[0];
    for (int32_t i = 1; i <= p.da; ++i) into.a[i] = p.a[i] + p.a[i - 1];
    into.a[p.da + 1] = p.a[p.da];
    std::copy_n(p.b, p.db + 1, into.b);
    return;
  }
  const int32_t ds = std::max(c.da, c.db);
  uint64_t sum[kSlots];
  for (int32_t i = 0; i <= ds; ++i) sum[i] = 0;
  for (int32_t i = 0; i <= c.db; ++i) sum[i] = c.b[i];
  for (int32_t i = 0; i <= c.da; ++i) sum[i] += c.a[i];
  into.da = p.da + ds;
  into.db = p.db + c.da;
  Multiply(p.a, p.da, sum, ds, into.a);
  Multiply(p.b, p.db, c.a, c.da, into.b);
}

void IndependenceWalk::Take(const int32_t* parent, int32_t n, int32_t changed) {
  if (n != n_ || changed <= 2) {
    n_ = n;
    before_.resize(static_cast<size_t>(n) + 2);
    finished_.resize(static_cast<size_t>(n) + 2);
    path_.assign(static_cast<size_t>(n) + 2, 0);
    depth_.assign(static_cast<size_t>(n) + 2, 0);
    changed = 2;
    depth_[1] = 0;
    path_[0] = 1;
  }
  changed = std::min(changed, n + 1);
  // The open root path before vertex changed: the root path of changed - 1.
  int32_t top = depth_[changed - 1];
  for (int32_t v = changed - 1, d = top; v >= 1; v = parent[v], --d) path_[d] = v;
  auto finish = [&](int32_t d) {
    // path_[d] is done: its partial is that of its last child path_[d + 1] folded in, or a leaf.
    const int32_t u = path_[d];
    Pair& f = finished_[u];
    if (d == top) {
      Leaf(f.da, f.db, f.a, f.b);
    } else {
      const int32_t c = path_[d + 1];
      Fold(before_[c], finished_[c], f);
    }
  };
  for (int32_t v = changed; v <= n; ++v) {
    const int32_t p = parent[v];
    const int32_t at = depth_[p];
    // The vertices below p on the path are done; p's product takes in its last child.
    for (int32_t d = top; d > at; --d) finish(d);
    Pair& slot = before_[v];
    if (at == top) {
      Leaf(slot.da, slot.db, slot.a, slot.b);
    } else {
      const int32_t c = path_[at + 1];
      Fold(before_[c], finished_[c], slot);
    }
    top = at + 1;
    path_[top] = v;
    depth_[v] = top;
  }
  for (int32_t d = top; d >= 0; --d) finish(d);
  const Pair& root = finished_[1];
  degree_ = std::max(root.da, root.db);
  result_.assign(static_cast<size_t>(degree_) + 1, 0);
  for (int32_t i = 0; i <= root.da; ++i) result_[i] += root.a[i];
  for (int32_t i = 0; i <= root.db; ++i) result_[i] += root.b[i];
}
