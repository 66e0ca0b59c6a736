#include "FreeTrees.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int32_t kInfinity = std::numeric_limits<int32_t>::max();
}

FreeTrees::FreeTrees(int32_t n, int32_t maxHeight) : n_(n), level_(n + 1, 0), parent_(n + 1, 0) {
  c_ = kInfinity;
  if (maxHeight >= n / 2) {
    // The path, rooted at a centre: levels 1..k, then the other half 2..n-k+1 under the root.
    const int32_t k = n / 2 + 1;
    for (int32_t i = 1; i <= k && i <= n; ++i) level_[i] = i;
    for (int32_t i = k + 1; i <= n; ++i) level_[i] = i - k + 1;
    for (int32_t i = 1; i <= n; ++i) parent_[i] = i - 1;
    if (n > 2) parent_[k + 1] = 1;
    p_ = n == 4 ? 3 : n;
    q_ = n <= 3 ? 0 : n - 1;  // q = 0 marks the last tree
    h1_ = k;
    r_ = k;
    if (n % 2 == 0) c_ = n + 1;
  } else if (maxHeight == 1) {
    // The star is the only tree of height 1, and the last of all.
    level_[1] = 1;
    for (int32_t i = 2; i <= n; ++i) {
      level_[i] = 2;
      parent_[i] = 1;
    }
    p_ = 1;
    q_ = 0;
    h1_ = 2;
    r_ = 2;
  } else {
    // The first tree of height H: a path of H edges whose end vertex has every spare vertex as a
    // further leaf, then a second path of H edges from the root. This is the state the successor
    // itself reaches there.
    const int32_t h = maxHeight;
    const int32_t r = n - h;
    for (int32_t i = 1; i <= h + 1; ++i) {
      level_[i] = i;
      parent_[i] = i - 1;
    }
    for (int32_t i = h + 2; i <= r; ++i) {
      level_[i] = h + 1;
      parent_[i] = h;
    }
    for (int32_t i = r + 1; i <= n; ++i) {
      level_[i] = i - r + 1;
      parent_[i] = i - 1;
    }
    parent_[r + 1] = 1;
    p_ = n;
    q_ = n - 1;
    h1_ = h + 1;
    r_ = r;
  }
  h2_ = n;
}

FreeTrees::FreeTrees(int32_t n, int32_t maxHeight, int32_t maxDegree, int32_t minDiameter,
                     int32_t maxDiameter)
    // A tree of height H has diameter 2H - 1 or 2H, so the taller ones are never generated.
    : FreeTrees(n, std::max(1, std::min(maxHeight, maxDiameter / 2 + maxDiameter % 2))) {
  maxDegree_ = maxDegree;
  minDiameter_ = minDiameter;
  maxDiameter_ = maxDiameter;
  diameterBound_ = minDiameter > 0 || maxDiameter < kInfinity;
  // Without a vertex of degree 3 only the path remains, which comes first where the run starts
  // tall enough for it (without one of degree 2, only the point and the single edge).
  if (maxDegree <= 2) {
    q_ = 0;
    empty_ = std::min(n - 1, 2) > maxDegree || level_[h1_] - 1 < n / 2 || !Within();
    return;
  }
  if (maxDegree < n - 1) {
    children_.assign(n + 1, 0);
    children_[1] = -1;  // so that a count of maxDegree is one too many for every vertex
    for (int32_t v = 2; v <= n; ++v) Add(parent_[v]);
  }
  cleanPrefix_ = false;
  if (!Within()) empty_ = !Next();
}

bool FreeTrees::Next() {
  changed_ = n_ + 1;
  for (;;) {
    if (q_ == 0) return false;
    if (!children_.empty()) {
      Successor<true>();
    } else {
      Successor<false>();
      if (!diameterBound_) return true;
    }
    if (Within()) return true;
  }
}

bool FreeTrees::Within() {
  if (over_ > 0) {
    cleanPrefix_ = SkipPrefix(cleanPrefix_ ? breach_ : Breach());
    return false;
  }
  cleanPrefix_ = true;
  if (!diameterBound_) return true;
  // The point and the edge are the only trees of their sizes.
  if (n_ <= 2) return n_ - 1 >= minDiameter_ && n_ - 1 <= maxDiameter_;
  const int32_t height = level_[h1_] - 1;
  // Heights only fall: once twice the height is too short, so is every tree after this one.
  if (2 * height < minDiameter_) {
    q_ = 0;
    return false;
  }
  // Two centres (the second subtree one level lower than the first) give a diameter of twice the
  // height less one. Those come last among the trees with this first subtree, so once one is too
  // short, the successor's jump to the next first subtree passes the rest.
  const bool twoCentres = level_[h2_] == height;
  if (twoCentres && 2 * height - 1 < minDiameter_) {
    forceJump_ = true;
    return false;
  }
  // One centre, where that is too long: the second subtree's first path reaches the full height
  // at h2, and every tree that shares the levels up to there has one centre as well.
  if (!twoCentres && 2 * height > maxDiameter_) {
    cleanPrefix_ = SkipPrefix(h2_);
    return false;
  }
  return true;
}

int32_t FreeTrees::Breach() {
  // Vertex v is the child that takes its parent past the bound, which counts the parent's own
  // parent edge too.
  scratch_.assign(n_ + 1, 0);
  int32_t* children = scratch_.data();
  children[1] = -1;
  for (int32_t v = 2; v <= n_; ++v) {
    if (++children[parent_[v]] >= maxDegree_) return v;
  }
  return 0;
}

bool FreeTrees::SkipPrefix(int32_t k) {
  // Every tree that shares the levels 1..k with this one breaks the bound; they come one after
  // another, and the last of them is followed by the first tree without this prefix.
  if (k <= r_) {
    // Inside the first subtree of the root: read the first subtree as ending at k, so that the
    // successor's own jump to the next first subtree passes them all.
    r_ = k;
    forceJump_ = true;
    return true;
  }
  // Further on, the last tree with the prefix hangs every later vertex from the root. It stands
  // in for the current tree where that leaves the state of the successor as it is: past the
  // first path of the second subtree (h2), and past the place where the second subtree first
  // differs from the first (c), or with no such comparison.
  if (k < h2_ || (c_ != kInfinity && c_ > k)) return false;  // this tree alone is passed
  const bool bounded = !children_.empty();
  changed_ = std::min(changed_, k + 1);
  for (int32_t i = k + 1; i <= n_; ++i) {
    if (bounded) {
      Drop(parent_[i]);
      Add(1);
    }
    level_[i] = 2;
    parent_[i] = 1;
  }
  int32_t p = k;
  while (level_[p] == 2) --p;
  p_ = p;
  q_ = parent_[p];
  return true;
}

template <bool kBounded>
void FreeTrees::Successor() {
  const int32_t n = n_;
  int32_t* L = level_.data();
  int32_t* W = parent_.data();
  int32_t p = p_, q = q_, h1 = h1_, h2 = h2_, c = c_, r = r_;
  bool fixit = false;
  bool needR = false, needC = false, needH2 = false;

  // When the successor would break the centre condition, jump past the rooted trees that do.
  const bool forced = forceJump_;
  forceJump_ = false;
  if (forced || c == n + 1 ||
      (p == h2 && ((L[h1] == L[h2] + 1 && n - h2 > r - h1) || (L[h1] == L[h2] && n - h2 + 1 < r - h1)))) {
    if (L[r] > 3) {
      p = r;
      q = W[r];
      if (h1 == r) h1 = h1 - 1;
      fixit = true;
    } else {
      p = r;
      r = r - 1;
      q = 2;
    }
  }
  if (p <= h1) h1 = p - 1;
  if (p <= r) {
    needR = true;
  } else if (p <= h2) {
    needH2 = true;
  } else if (L[h2] == L[h1] - 1 && n - h2 == r - h1) {
    if (p <= c) needC = true;
  } else {
    c = kInfinity;
  }

  // The rooted successor: repeat the subtree at q from position p on.
  const int32_t oldP = p;
  changed_ = std::min(changed_, oldP);
  // Under a degree bound the parents about to be rewritten give up their children, and take the
  // new ones once the tree is complete (the path that a jump lays starts at n - h1 + 2).
  const int32_t rewritten = fixit ? std::max(2, std::min(oldP, n - h1 + 2)) : oldP;
  int32_t* children = children_.data();
  const int32_t most = maxDegree_;
  int32_t over = over_;
  int32_t breach = 0;
  if (kBounded) {
    for (int32_t i = rewritten; i <= n; ++i) over -= children[W[i]]-- == most;
  }
  // Where no jump lays a path afterwards, the new children are counted as they are written.
  const bool countHere = kBounded && !fixit;
  const bool cleanBefore = over == 0;
  int32_t delta = q - p;
  int32_t oldLq = L[q];
  int32_t oldWq = W[q];
  int32_t start = oldP;  // where the copy began, or began again
  p = kInfinity;
  for (int32_t i = oldP; i <= n; ++i) {
    L[i] = L[i + delta];
    if (L[i] == 2) {
      W[i] = 1;
    } else {
      p = i;
      q = L[i] == oldLq ? oldWq : W[i + delta] - delta;
      W[i] = q;
    }
    if (countHere) {
      over += ++children[W[i]] == most;
      if (over > 0 && breach == 0) {
        // Every tree that keeps vertex i here breaks the bound. The one after them all moves
        // the vertex v a level up (i, or under a full root the last vertex before i off the
        // root) and repeats from there, as the successor of the last of them would. That holds
        // past the first subtree and the markers of the second, which then stay as they are.
        int32_t v = i;
        while (L[v] == 2) --v;
        if (cleanBefore && v > 1 && !needR && !needH2 && !needC && v > r && v > h2 &&
            (c == kInfinity || v > c)) {
          for (int32_t j = v; j <= i; ++j) --children[W[j]];
          over = 0;
          delta = W[v] - v;
          oldLq = L[W[v]];
          oldWq = W[W[v]];
          start = v;
          p = kInfinity;
          i = v - 1;
          continue;
        }
        breach = i;
      }
    }
    if (needR && L[i] == 2) {
      needR = false;
      needH2 = true;
      r = i - 1;
    }
    if (needH2 && L[i] <= L[i - 1] && i > r + 1) {
      needH2 = false;
      h2 = i - 1;
      if (L[h2] == L[h1] - 1 && n - h2 == r - h1) {
        needC = true;
      } else {
        c = kInfinity;
      }
    }
    if (needC) {
      if (L[i] != L[h1 - h2 + i] - 1) {
        needC = false;
        c = i;
      } else {
        c = i + 1;
      }
    }
  }

  if (fixit) {
    // The rest of the tree becomes a path as long as the first subtree allows.
    r = n - h1 + 1;
    changed_ = std::min(changed_, r + 1);
    for (int32_t i = r + 1; i <= n; ++i) {
      L[i] = i - r + 1;
      W[i] = i - 1;
    }
    W[r + 1] = 1;
    h2 = n;
    p = n;
    q = p - 1;
    c = kInfinity;
  } else {
    if (p == kInfinity) {
      p = L[start - 1] != 2 ? start - 1 : start - 2;
      q = W[p];
    }
    if (needH2) {
      h2 = n;
      c = (L[h2] == L[h1] - 1 && h1 == r) ? n + 1 : kInfinity;
    }
  }
  if (kBounded) {
    // With no vertex above the bound before the rewritten part, the first child that takes
    // one there is the first breach.
    if (fixit) {
      for (int32_t i = rewritten; i <= n; ++i) {
        over += ++children[W[i]] == most;
        if (breach == 0 && over > 0) breach = i;
      }
    }
    breach_ = breach;
    over_ = over;
  }
  p_ = p;
  q_ = q;
  h1_ = h1;
  h2_ = h2;
  c_ = c;
  r_ = r;
}

bool FreeTrees::NextPiece(int32_t depth) {
  if (q_ == 0) return false;
  // The jump to the next first subtree of the root, with the first subtree read as ending at
  // the key's end, passes every tree that shares it (as SkipPrefix does for a breach).
  const int32_t k = std::min(depth, r_);
  if (k < 3) {
    // Levels 1 and 2 are those of every tree, and the only tree whose first subtree ends at 2
    // is the star, the last of all.
    q_ = 0;
    return false;
  }
  r_ = k;
  forceJump_ = true;
  return Next();
}

int32_t FreeTrees::Height() const {
  // The deepest vertex ends the first run 1, 2, 3, ... of the level sequence.
  int32_t v = 1;
  while (v < n_ && level_[v + 1] == v + 1) ++v;
  return v - 1;
}

int32_t FreeTrees::Diameter() const {
  if (n_ == 1) return 0;
  // The first subtree of the root holds a deepest vertex; the longest path joins it with the
  // deepest vertex outside that subtree.
  int32_t v = 3;
  while (v <= n_ && level_[v] != 2) ++v;
  int32_t rest = 1;
  for (int32_t i = v; i <= n_; ++i) rest = std::max(rest, level_[i]);
  return Height() + rest - 1;
}

int32_t FreeTrees::MaxDegree() const {
  scratch_.assign(n_ + 1, 0);
  for (int32_t v = 2; v <= n_; ++v) {
    ++scratch_[v];
    ++scratch_[parent_[v]];
  }
  return *std::max_element(scratch_.begin() + 1, scratch_.end());
}

FreeTrees::State FreeTrees::Save() const { return {level_, parent_, p_, q_, h1_, h2_, c_, r_}; }

bool FreeTrees::Restore(int32_t n, const State& s, FreeTrees& into) {
  if (n < 1 || s.level.size() != static_cast<size_t>(n) + 1 || s.parent.size() != s.level.size())
    return false;
  // A level sequence rooted at vertex 1, each parent the last vertex one level up.
  if (s.level[1] != 1 || s.parent[1] != 0) return false;
  std::vector<int32_t> lastAt(n + 2, 0);
  lastAt[1] = 1;
  for (int32_t v = 2; v <= n; ++v) {
    const int32_t l = s.level[v];
    if (l < 2 || l > s.level[v - 1] + 1 || s.parent[v] != lastAt[l - 1]) return false;
    lastAt[l] = v;
  }
  // The successor reads positions between these markers and below p; within 1..n they keep it
  // inside the arrays.
  auto in = [n](int32_t x) { return x >= 1 && x <= n; };
  if (s.q != 0 && !(in(s.p) && in(s.q) && s.q <= s.p)) return false;
  if (!in(s.h1) || !in(s.h2) || !in(s.r) || s.h1 > s.h2 || s.h1 > s.r || (s.q != 0 && s.r < 2)) return false;
  if (s.c != kInfinity && !(s.c >= 1 && s.c <= n + 1)) return false;
  into = FreeTrees(1);
  into.n_ = n;
  into.level_ = s.level;
  into.parent_ = s.parent;
  into.p_ = s.p;
  into.q_ = s.q;
  into.h1_ = s.h1;
  into.h2_ = s.h2;
  into.c_ = s.c;
  into.r_ = s.r;
  return true;
}
