#include "draw/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "graph/Messages.h"

namespace {

constexpr int32_t kColumnPitch = 30;
constexpr int32_t kLevelPitch = 20;
constexpr int32_t kLeftX = 30;
constexpr int32_t kTopY = 20;
constexpr double kFullTurn = 6.283185307179586;

// "No gap": the leftmost vertex of a subtree has nothing before it on its level.
constexpr int64_t kNoGap = std::numeric_limits<int64_t>::max() / 4;

int32_t ClampToInt(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t RingRadius(int32_t n) { return ClampToInt((static_cast<int64_t>(n) / 8 + 1) * 30); }

// Sums of subtree shifts, indexed by pre-order number: a shift of a subtree is
// a range add, a vertex's accumulated shift a prefix sum.
class ShiftSums {
 public:
  explicit ShiftSums(size_t n) : tree_(n + 1, 0) {}
  void AddRange(size_t first, size_t end, int64_t amount) {
    Add(first, amount);
    Add(end, -amount);
  }
  int64_t At(size_t index) const {
    int64_t sum = 0;
    for (size_t i = index + 1; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }

 private:
  void Add(size_t index, int64_t amount) {
    for (size_t i = index + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += amount;
  }
  std::vector<int64_t> tree_;
};

// The layered layout settles every child subtree against everything left of it
// on each of its levels. Done literally that walks each child's whole height and
// moves whole subtrees, which is quadratic on a path. Here each vertex keeps its
// left-boundary gaps (column of its subtree's leftmost vertex on a level minus
// the column of the vertex before it) in a per-depth buffer shared along long
// paths, with one lazy offset per buffer, and subtree shifts are kept as sums.
// The gaps against earlier siblings are read directly (their total length is
// linear); the deeper gaps, against vertices outside the parent, come from a
// suffix minimum. The columns are exactly those of the literal form.
class LayeredLayout {
 public:
  explicit LayeredLayout(TreeTag& tree) : t_(tree), n_(tree.vertexCount), shiftSums_(tree.vertexCount) {
    const size_t n = static_cast<size_t>(n_);
    column_.assign(n, 0);
    shift_.assign(n, 0);
    offset_.assign(n, 0);
    gap_.assign(n, kNoGap);
    minGap_.assign(n, kNoGap);
    levelPosition_.assign(n, 0);
    preorder_.assign(n, 0);
    size_.assign(n, 0);
    bufferStart_.assign(n, 0);
    tallest_.assign(n, 0);
  }

  PictureExtent Run() {
    for (const std::vector<int32_t>& level : t_.levels) {
      for (size_t p = 0; p < level.size(); ++p) levelPosition_[level[p] - 1] = static_cast<int32_t>(p);
    }
    SpreadAll();
    AssignBuffers();
    SettleAll();
    return Place();
  }

 private:
  int32_t FirstChild(int32_t v) const { return t_.offsets[v - 1] + (v == t_.root ? 0 : 1); }
  int32_t EndChild(int32_t v) const { return t_.offsets[v]; }
  int32_t Height(int32_t v) const { return t_.vertices[v - 1].height; }
  int32_t Depth(int32_t v) const { return t_.vertices[v - 1].depth; }

  // Initial columns, top-down: children spread symmetrically under the parent,
  // an even number of them leaving the parent's own column free.
  void SpreadAll() {
    column_[t_.root - 1] = 0;
    for (const std::vector<int32_t>& level : t_.levels) {
      for (int32_t v : level) {
        const int32_t first = FirstChild(v), k = EndChild(v) - first, h = k / 2;
        for (int32_t i = 1; i <= k; ++i) {
          const int64_t place = (k % 2 == 1 || i <= h) ? (i - 1) - h : i - h;
          column_[t_.neighbours[first + i - 1] - 1] = column_[v - 1] + place;
        }
      }
    }
  }

  // Long-path buffers: the first tallest child shares its parent's buffer one
  // depth further on; every other child starts a buffer of its own height.
  void AssignBuffers() {
    int64_t next = Height(t_.root);
    bufferStart_[t_.root - 1] = 0;
    for (const std::vector<int32_t>& level : t_.levels) {
      for (int32_t v : level) {
        int32_t tallest = 0;
        for (int32_t p = FirstChild(v); p < EndChild(v); ++p) {
          const int32_t u = t_.neighbours[p];
          if (tallest == 0 || Height(u) > Height(tallest)) tallest = u;
        }
        tallest_[v - 1] = tallest;
        for (int32_t p = FirstChild(v); p < EndChild(v); ++p) {
          const int32_t u = t_.neighbours[p];
          if (u == tallest) {
            bufferStart_[u - 1] = bufferStart_[v - 1] + 1;
          } else {
            bufferStart_[u - 1] = static_cast<int32_t>(next);
            next += Height(u);
          }
        }
      }
    }
  }

  // Post-order without recursion: a vertex is settled after all its children.
  void SettleAll() {
    struct Frame {
      int32_t vertex;
      int32_t next;
    };
    std::vector<Frame> stack;
    int32_t counter = 0;
    preorder_[t_.root - 1] = counter++;
    stack.push_back({t_.root, FirstChild(t_.root)});
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < EndChild(top.vertex)) {
        const int32_t u = t_.neighbours[top.next++];
        preorder_[u - 1] = counter++;
        stack.push_back({u, FirstChild(u)});
      } else {
        const int32_t v = top.vertex;
        stack.pop_back();
        size_[v - 1] = counter - preorder_[v - 1];
        Settle(v);
      }
    }
  }

  int64_t CurrentColumn(int32_t v) const { return column_[v - 1] + shiftSums_.At(preorder_[v - 1]); }

  void Settle(int32_t v) {
    const int32_t first = FirstChild(v), end = EndChild(v);
    reach_.clear();
    int32_t reached = 0;
    for (int32_t p = first; p < end; ++p) {
      const int32_t u = t_.neighbours[p];
      const int32_t h = Height(u), base = bufferStart_[u - 1];
      int64_t need = 0;
      // Levels shared with earlier siblings: the vertex before lies in the last
      // sibling reaching that level, which moved after the gap was taken.
      const int32_t shared = std::min(h, reached);
      size_t owner = reach_.size() - 1;
      for (int32_t level = 0; level < shared; ++level) {
        while (reach_[owner].height <= level) --owner;
        need = std::max(need, 1 - (gap_[base + level] + offset_[u - 1] - reach_[owner].shift));
      }
      // Deeper levels face vertices outside v, which have not moved since.
      if (h > reached && minGap_[base + reached] < kNoGap / 2) {
        need = std::max(need, 1 - (minGap_[base + reached] + offset_[u - 1]));
      }
      if (need > 0) {
        shift_[u - 1] = need;
        offset_[u - 1] += need;
        shiftSums_.AddRange(preorder_[u - 1], preorder_[u - 1] + size_[u - 1], need);
      }
      while (!reach_.empty() && reach_.back().height <= h) reach_.pop_back();
      reach_.push_back({h, need});
      reached = std::max(reached, h);
    }
    if (first < end) {
      const int32_t a = t_.neighbours[first], b = t_.neighbours[end - 1];
      // Truncating division, as the written centring does.
      column_[v - 1] = ((column_[a - 1] + shift_[a - 1]) + (column_[b - 1] + shift_[b - 1])) / 2;
    }
    BuildGaps(v);
  }

  // v's buffer: its own gap, then per deeper level the gap of the first child
  // reaching it. The tallest child's entries are already in place.
  void BuildGaps(int32_t v) {
    const int32_t base = bufferStart_[v - 1], tallest = tallest_[v - 1];
    const int32_t d = Depth(v), position = levelPosition_[v - 1];
    int64_t own = kNoGap;
    if (position > 0) own = column_[v - 1] - CurrentColumn(t_.levels[d][position - 1]);
    if (tallest == 0) {
      offset_[v - 1] = 0;
      gap_[base] = minGap_[base] = own;
      return;
    }
    const int64_t offset = offset_[tallest - 1];
    offset_[v - 1] = offset;
    int32_t filled = 0;
    for (int32_t p = FirstChild(v); t_.neighbours[p] != tallest; ++p) {
      const int32_t u = t_.neighbours[p];
      for (; filled < Height(u); ++filled) {
        const int64_t g = gap_[bufferStart_[u - 1] + filled];
        gap_[base + 1 + filled] = g < kNoGap / 2 ? g + offset_[u - 1] - offset : kNoGap;
      }
    }
    for (int32_t i = base + filled; i > base; --i) minGap_[i] = std::min(gap_[i], minGap_[i + 1]);
    gap_[base] = own < kNoGap / 2 ? own - offset : kNoGap;
    minGap_[base] = std::min(gap_[base], minGap_[base + 1]);
  }

  PictureExtent Place() {
    // Final columns: each vertex's own column plus the shifts of its ancestors.
    for (const std::vector<int32_t>& level : t_.levels) {
      for (int32_t v : level) {
        for (int32_t p = FirstChild(v); p < EndChild(v); ++p) shift_[t_.neighbours[p] - 1] += shift_[v - 1];
      }
    }
    int64_t minColumn = 0, maxColumn = 0;
    for (const std::vector<int32_t>& level : t_.levels) {
      if (level.empty()) continue;
      minColumn = std::min(minColumn, column_[level.front() - 1] + shift_[level.front() - 1]);
      maxColumn = std::max(maxColumn, column_[level.back() - 1] + shift_[level.back() - 1]);
    }
    for (int32_t v = 1; v <= n_; ++v) {
      VertexTag& vertex = t_.vertices[v - 1];
      const int64_t column = column_[v - 1] + shift_[v - 1];
      vertex.column = ClampToInt(column);
      vertex.x = ClampToInt((column - minColumn + 1) * kColumnPitch);
      vertex.y = ClampToInt((static_cast<int64_t>(vertex.depth) + 1) * kLevelPitch);
    }
    const int64_t levels = static_cast<int64_t>(t_.levels.size());
    return {ClampToInt((maxColumn - minColumn + 2) * kColumnPitch), ClampToInt((levels + 2) * kLevelPitch)};
  }

  // An earlier sibling by how deep it reaches, and how far it moved; the stack
  // holds strictly shallower siblings towards its top.
  struct Reach {
    int32_t height;
    int64_t shift;
  };

  TreeTag& t_;
  const int32_t n_;
  ShiftSums shiftSums_;
  std::vector<int64_t> column_;  // own column; after settling, before the ancestors' shifts
  std::vector<int64_t> shift_;   // how far the vertex's subtree was pushed right
  std::vector<int64_t> offset_;  // lazy offset of the vertex's gap buffer
  std::vector<int64_t> gap_;     // gap buffers, one slot per depth along a long path
  std::vector<int64_t> minGap_;  // suffix minimum of gap_ along the same path
  std::vector<int32_t> levelPosition_;
  std::vector<int32_t> preorder_;
  std::vector<int32_t> size_;
  std::vector<int32_t> bufferStart_;
  std::vector<int32_t> tallest_;
  std::vector<Reach> reach_;
};

}  // namespace

PictureExtent LayoutLayered(TreeTag& tree) {
  if (tree.vertexCount <= 0 || tree.levels.empty()) return {};
  try {
    LayeredLayout layout(tree);
    return layout.Run();
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void LayoutStar(TreeTag& tree) {
  const int32_t n = tree.vertexCount;
  int32_t centre = 1;
  while (centre < n && tree.vertices[centre - 1].degree == 1) ++centre;
  const int32_t r = RingRadius(n);
  VertexTag& c = tree.vertices[centre - 1];
  c.x = r + kLeftX;
  c.y = r + kTopY;
  int32_t k = 0;
  for (int32_t v = 1; v <= n; ++v) {
    if (v == centre) continue;
    const double angle = k++ * kFullTurn / (n - 1);
    tree.vertices[v - 1].x = (r + kLeftX) - static_cast<int32_t>(r * std::cos(angle));
    tree.vertices[v - 1].y = (r + kTopY) + static_cast<int32_t>(r * std::sin(angle));
  }
}

void LayoutCircle(TreeTag& tree) {
  const int32_t n = tree.vertexCount;
  const int32_t r = RingRadius(n);
  for (int32_t i = 1; i <= n; ++i) {
    const double angle = i * kFullTurn / n;
    tree.vertices[i - 1].x = (r + kLeftX) - static_cast<int32_t>(r * std::cos(angle));
    tree.vertices[i - 1].y = (r + kTopY) + static_cast<int32_t>(r * std::sin(angle));
  }
}

PictureExtent RingExtent(int32_t vertexCount) {
  const int64_t r = RingRadius(vertexCount);
  return {ClampToInt(2 * r + 2 * kLeftX), ClampToInt(2 * r + 2 * kTopY)};
}
