#include "FreeTrees.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int32_t kInfinity = std::numeric_limits<int32_t>::max();

TreeBounds DegreeAndDiameter(int32_t maxDegree, int32_t minDiameter, int32_t maxDiameter) {
  TreeBounds b;
  b.maxDegree = maxDegree;
  b.minDiameter = minDiameter;
  b.maxDiameter = maxDiameter;
  return b;
}
}  // namespace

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
    : FreeTrees(n, DegreeAndDiameter(maxDegree, minDiameter, maxDiameter), maxHeight) {}

FreeTrees::FreeTrees(int32_t n, const TreeBounds& bounds, int32_t maxHeight)
    // A tree of height H has diameter 2H - 1 or 2H, so the taller ones are never generated.
    : FreeTrees(n, std::max(1, std::min(maxHeight, bounds.maxDiameter / 2 + bounds.maxDiameter % 2))) {
  int32_t maxDegree = bounds.maxDegree;
  shape_ = bounds;
  if (!bounds.degrees.empty()) {
    // A degree sequence bounds the greatest degree, which prunes as above, and the leaves.
    maxDegree = std::min(maxDegree, bounds.degrees.front());
    const auto ones = static_cast<int32_t>(std::count(bounds.degrees.begin(), bounds.degrees.end(), 1));
    shape_.minLeaves = std::max(shape_.minLeaves, ones);
    shape_.maxLeaves = std::min(shape_.maxLeaves, ones);
    wanted_.assign(static_cast<size_t>(std::max(bounds.degrees.front(), 1)) + 1, 0);
    for (int32_t d : bounds.degrees) ++wanted_[d];
  }
  legs_ = bounds.spine > 0 ? bounds.spine + 1 : 0;
  shapeBound_ = shape_.HasShape();
  degreeShape_ =
      shape_.minInnerDegree > 2 || shape_.minLeaves > 0 || shape_.maxLeaves != kInfinity || !wanted_.empty();
  if ((!bounds.degrees.empty() && static_cast<int32_t>(bounds.degrees.size()) != n) ||
      shape_.minLeaves > std::min(n, shape_.maxLeaves)) {
    empty_ = true;
    q_ = 0;
    return;
  }
  maxDegree_ = maxDegree;
  minDiameter_ = bounds.minDiameter;
  maxDiameter_ = bounds.maxDiameter;
  diameterBound_ = bounds.minDiameter > 0 || bounds.maxDiameter < kInfinity;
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
      if (!diameterBound_ && !shapeBound_) return true;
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
  if (diameterBound_ && !WithinDiameter()) return false;
  if (!shapeBound_) return true;
  const int32_t k = ShapeBreach();
  if (k == 0) return true;
  if (k < n_) cleanPrefix_ = SkipPrefix(k);
  return false;
}

bool FreeTrees::WithinDiameter() {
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

int32_t FreeTrees::ShapeBreach() {
  // A vertex's degree is known once its subtree has ended, at the first later vertex u that is
  // no deeper, or else at n. The trees after this one that share the levels before u have a
  // level at u no higher, so they all end the subtree there too: close is u - 1 (or n). Taking
  // the vertices in the order of their closes, the first that puts the tree out gives the
  // shortest prefix that does.
  if (!degreeShape_) return SpineBreach();
  const int32_t n = n_;
  const int32_t* L = level_.data();
  const int32_t* W = parent_.data();
  shapeScratch_.assign(5 * (static_cast<size_t>(n) + 1) + wanted_.size(), 0);
  int32_t* children = shapeScratch_.data();
  int32_t* close = children + n + 1;
  int32_t* stack = close + n + 1;
  int32_t* start = stack + n + 1;  // the vertices closed by each index, then where they end in byClose
  int32_t* byClose = start + n + 1;
  int32_t* have = byClose + n + 1;  // under a degree sequence: the closed vertices of each degree
  for (int32_t v = 2; v <= n; ++v) ++children[W[v]];
  int32_t top = 0;
  stack[0] = 1;
  for (int32_t u = 2; u <= n; ++u) {
    while (L[stack[top]] >= L[u]) close[stack[top--]] = std::max(u - 1, 3);
    stack[++top] = u;
  }
  for (; top >= 0; --top) close[stack[top]] = n;
  for (int32_t v = 1; v <= n; ++v) ++start[close[v]];
  for (int32_t c = 1; c <= n; ++c) start[c] += start[c - 1];
  for (int32_t v = n; v >= 1; --v) byClose[--start[close[v]]] = v;
  int32_t breach = 0;
  int32_t leaves = 0;
  const auto kinds = static_cast<int32_t>(wanted_.size());
  for (int32_t i = 0; i < n && breach == 0; ++i) {
    const int32_t v = byClose[i];
    const int32_t d = children[v] + (v > 1 ? 1 : 0);
    if ((d == 1 && ++leaves > shape_.maxLeaves) || (d >= 2 && d < shape_.minInnerDegree) ||
        (kinds > 0 && (d >= kinds || ++have[d] > wanted_[d])))
      breach = close[v];
  }
  if (breach == 0 && leaves < shape_.minLeaves) breach = n;
  if (legs_ > 0) {
    const int32_t spine = SpineBreach();
    if (spine > 0 && (breach == 0 || spine < breach)) breach = spine;
  }
  return breach;
}

int32_t FreeTrees::SpineBreach() {
  // A caterpillar has no vertex with three branches of two edges or more (the leaves taken off
  // would leave it with three neighbours), a lobster none with three of three. A branch down
  // through a child w is known to be that long at the first vertex of w's subtree deep enough;
  // the branch up through the parent at the vertex itself when the root is far enough, or else
  // once the height of the tree is known, as the root has a second subtree at most one level
  // lower than the first.
  const int32_t n = n_;
  const int32_t t = legs_;
  const int32_t* L = level_.data();
  const int32_t* W = parent_.data();
  scratch_.assign(8 * (static_cast<size_t>(n) + 1), 0);
  int32_t* down = scratch_.data();  // the height of each subtree
  int32_t* best1 = down + n + 1;    // each vertex's longest and second longest branch down
  int32_t* best2 = best1 + n + 1;
  int32_t* up = best2 + n + 1;    // the longest path from each vertex out of its subtree
  int32_t* deep = up + n + 1;     // deep[w]: the first vertex t - 1 levels below w, or 0
  int32_t* known = deep + n + 1;  // each vertex's three least indices where a long branch shows
  for (int32_t v = n; v >= 2; --v) {
    const int32_t length = down[v] + 1;
    int32_t& first = best1[W[v]];
    if (length > first) {
      best2[W[v]] = first;
      first = length;
    } else if (length > best2[W[v]]) {
      best2[W[v]] = length;
    }
    down[W[v]] = std::max(down[W[v]], length);
  }
  for (int32_t v = 2; v <= n; ++v) {
    const int32_t p = W[v];
    const int32_t sibling = down[v] + 1 == best1[p] ? best2[p] : best1[p];
    up[v] = 1 + std::max(up[p], sibling);
  }
  for (int32_t u = 2; u <= n; ++u) {
    if (L[u] - (t - 1) < 2) continue;
    int32_t a = u;
    for (int32_t s = 1; s < t; ++s) a = W[a];
    if (deep[a] == 0) deep[a] = u;
  }
  std::fill(known, known + 3 * n, kInfinity);
  auto note = [known](int32_t v, int32_t at) {
    int32_t* k = known + 3 * (v - 1);
    if (at < k[2]) k[2] = at;
    if (k[2] < k[1]) std::swap(k[1], k[2]);
    if (k[1] < k[0]) std::swap(k[0], k[1]);
  };
  for (int32_t w = 2; w <= n; ++w) {
    if (deep[w] != 0) note(W[w], deep[w]);
  }
  const int32_t height = Height();
  int32_t firstEnd = 3;  // the first vertex past the root's first subtree
  while (firstEnd <= n && L[firstEnd] != 2) ++firstEnd;
  for (int32_t v = 2; v <= n; ++v) {
    if (up[v] < t) continue;
    const int32_t depth = L[v] - 1;
    const int32_t reach = depth + height - (v < firstEnd ? 1 : 0);
    note(v, depth >= t ? v : reach >= t ? std::min(n, std::max(v, height + 2)) : n);
  }
  int32_t breach = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t third = known[3 * (v - 1) + 2];
    if (third != kInfinity && (breach == 0 || third < breach)) breach = third;
  }
  return breach;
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

bool FreeTrees::Restore(int32_t n, const TreeBounds& bounds, const State& s, FreeTrees& into) {
  FreeTrees plain(1);
  if (!Restore(n, s, plain)) return false;
  FreeTrees bounded(n, bounds);
  if (bounded.Empty()) return false;
  bounded.level_ = std::move(plain.level_);
  bounded.parent_ = std::move(plain.parent_);
  bounded.p_ = s.p;
  bounded.q_ = bounded.maxDegree_ <= 2 ? 0 : s.q;  // the path is the only tree there
  bounded.h1_ = s.h1;
  bounded.h2_ = s.h2;
  bounded.c_ = s.c;
  bounded.r_ = s.r;
  bounded.forceJump_ = false;
  bounded.cleanPrefix_ = false;
  if (!bounded.children_.empty()) {
    bounded.over_ = 0;
    std::fill(bounded.children_.begin(), bounded.children_.end(), 0);
    bounded.children_[1] = -1;
    for (int32_t v = 2; v <= n; ++v) bounded.Add(bounded.parent_[v]);
  }
  // The saved tree is the current one, so it is of the class.
  const int32_t diameter = bounded.Diameter();
  if (bounded.MaxDegree() > bounded.maxDegree_ || diameter < bounded.minDiameter_ ||
      diameter > bounded.maxDiameter_ || (bounded.shapeBound_ && bounded.ShapeBreach() != 0))
    return false;
  into = std::move(bounded);
  return true;
}
