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
//
// Vertices are renumbered in post-order (0 .. n-1, the root last): settling runs
// forwards through the tables, the top-down passes backwards, and a subtree is
// the range of its size ending at its root.
class LayeredLayout {
 public:
  explicit LayeredLayout(TreeTag& tree) : t_(tree), n_(tree.vertexCount), shiftSums_(tree.vertexCount) {
    const size_t n = static_cast<size_t>(n_);
    vertexAt_.reserve(n);
    childBegin_.assign(n + 1, 0);
    children_.reserve(n);
    height_.assign(n, 0);
    depth_.assign(n, 0);
    size_.assign(n, 1);
    before_.assign(n, -1);
    column_.assign(n, 0);
    shift_.assign(n, 0);
    offset_.assign(n, 0);
    bufferStart_.assign(n, 0);
    tallest_.assign(n, -1);
    gap_.assign(n, kNoGap);
    minGap_.assign(n, kNoGap);
  }

  PictureExtent Run() {
    Renumber();
    Spread();
    AssignBuffers();
    for (int32_t i = 0; i < n_; ++i) Settle(i);
    return Place();
  }

 private:
  int32_t FirstChild(int32_t v) const { return t_.offsets[v - 1] + (v == t_.root ? 0 : 1); }

  // Post-order numbers in one walk over the neighbour lists (the only reads of
  // the tree apart from writing the positions): children in order, depth,
  // height and subtree size, and the vertex before each one on its level,
  // which is the one that came last at that depth.
  void Renumber() {
    struct Frame {
      int32_t vertex;
      int32_t next;
      size_t firstChild;  // where its children will stand in `finished`
    };
    std::vector<Frame> stack{{t_.root, FirstChild(t_.root), 0}};
    std::vector<int32_t> finished;  // done, parent still open
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < t_.offsets[top.vertex]) {
        const int32_t u = t_.neighbours[top.next++];
        // The walk jumps around the lists; fetching the next sibling's entry
        // early hides most of the wait on a tree numbered at random.
        if (top.next < t_.offsets[top.vertex]) __builtin_prefetch(&t_.offsets[t_.neighbours[top.next] - 1]);
        stack.push_back({u, FirstChild(u), finished.size()});
        __builtin_prefetch(&t_.neighbours[stack.back().next]);
        continue;
      }
      const int32_t i = static_cast<int32_t>(vertexAt_.size());
      vertexAt_.push_back(top.vertex);
      int32_t height = 0;
      for (size_t k = top.firstChild; k < finished.size(); ++k) {
        const int32_t c = finished[k];
        children_.push_back(c);
        height = std::max(height, height_[c]);
        size_[i] += size_[c];
      }
      childBegin_[i + 1] = static_cast<int32_t>(children_.size());
      height_[i] = height + 1;
      finished.resize(top.firstChild);
      finished.push_back(i);
      const size_t depth = stack.size() - 1;
      depth_[i] = static_cast<int32_t>(depth);
      if (depth >= levelFirst_.size()) {
        levelFirst_.resize(depth + 1, -1);
        levelLast_.resize(depth + 1, -1);
      }
      if (levelFirst_[depth] < 0) levelFirst_[depth] = i;
      before_[i] = levelLast_[depth];
      levelLast_[depth] = i;
      stack.pop_back();
    }
  }

  // Initial columns, top-down: children spread symmetrically under the parent,
  // an even number of them leaving the parent's own column free.
  void Spread() {
    for (int32_t i = n_ - 1; i >= 0; --i) {
      const int32_t first = childBegin_[i], k = childBegin_[i + 1] - first, h = k / 2;
      for (int32_t j = 1; j <= k; ++j) {
        const int64_t place = (k % 2 == 1 || j <= h) ? (j - 1) - h : j - h;
        column_[children_[first + j - 1]] = column_[i] + place;
      }
    }
  }

  // Long-path buffers: the first tallest child shares its parent's buffer one
  // depth further on; every other child starts a buffer of its own height.
  void AssignBuffers() {
    int32_t next = height_[n_ - 1];
    for (int32_t i = n_ - 1; i >= 0; --i) {
      int32_t tallest = -1;
      for (int32_t p = childBegin_[i]; p < childBegin_[i + 1]; ++p) {
        const int32_t c = children_[p];
        if (tallest < 0 || height_[c] > height_[tallest]) tallest = c;
      }
      tallest_[i] = tallest;
      for (int32_t p = childBegin_[i]; p < childBegin_[i + 1]; ++p) {
        const int32_t c = children_[p];
        if (c == tallest) {
          bufferStart_[c] = bufferStart_[i] + 1;
        } else {
          bufferStart_[c] = next;
          next += height_[c];
        }
      }
    }
  }

  int64_t CurrentColumn(int32_t i) const { return column_[i] + shiftSums_.At(i); }

  void Settle(int32_t v) {
    const int32_t first = childBegin_[v], end = childBegin_[v + 1];
    reach_.clear();
    int32_t reached = 0;
    for (int32_t p = first; p < end; ++p) {
      const int32_t u = children_[p];
      const int32_t h = height_[u], base = bufferStart_[u];
      int64_t need = 0;
      // Levels shared with earlier siblings: the vertex before lies in the last
      // sibling reaching that level, which moved after the gap was taken.
      const int32_t shared = std::min(h, reached);
      size_t owner = reach_.size();
      for (int32_t level = 0; level < shared; ++level) {
        while (reach_[owner - 1].height <= level) --owner;
        need = std::max(need, 1 - (gap_[base + level] + offset_[u] - reach_[owner - 1].shift));
      }
      // Deeper levels face vertices outside v, which have not moved since.
      if (h > reached && minGap_[base + reached] < kNoGap / 2) {
        need = std::max(need, 1 - (minGap_[base + reached] + offset_[u]));
      }
      if (need > 0) {
        shift_[u] = need;
        offset_[u] += need;
        shiftSums_.AddRange(u + 1 - size_[u], u + 1, need);
      }
      while (!reach_.empty() && reach_.back().height <= h) reach_.pop_back();
      reach_.push_back({h, need});
      reached = std::max(reached, h);
    }
    if (first < end) {
      const int32_t a = children_[first], b = children_[end - 1];
      // Truncating division (towards zero, also for negative columns), as the tests' direct form does.
      column_[v] = ((column_[a] + shift_[a]) + (column_[b] + shift_[b])) / 2;
    }
    BuildGaps(v);
  }

  // v's buffer: its own gap, then per deeper level the gap of the first child
  // reaching it. The tallest child's entries are already in place.
  void BuildGaps(int32_t v) {
    const int32_t base = bufferStart_[v], tallest = tallest_[v];
    const int64_t own = before_[v] < 0 ? kNoGap : column_[v] - CurrentColumn(before_[v]);
    if (tallest < 0) {
      offset_[v] = 0;
      gap_[base] = minGap_[base] = own;
      return;
    }
    const int64_t offset = offset_[tallest];
    offset_[v] = offset;
    int32_t filled = 0;
    for (int32_t p = childBegin_[v]; children_[p] != tallest; ++p) {
      const int32_t u = children_[p];
      for (; filled < height_[u]; ++filled) {
        const int64_t g = gap_[bufferStart_[u] + filled];
        gap_[base + 1 + filled] = g < kNoGap / 2 ? g + offset_[u] - offset : kNoGap;
      }
    }
    for (int32_t i = base + filled; i > base; --i) minGap_[i] = std::min(gap_[i], minGap_[i + 1]);
    gap_[base] = own < kNoGap / 2 ? own - offset : kNoGap;
    minGap_[base] = std::min(gap_[base], minGap_[base + 1]);
  }

  PictureExtent Place() {
    // Final columns: each vertex's own column plus the shifts of its ancestors.
    for (int32_t i = n_ - 1; i >= 0; --i) {
      column_[i] += shift_[i];
      for (int32_t p = childBegin_[i]; p < childBegin_[i + 1]; ++p) shift_[children_[p]] += shift_[i];
    }
    int64_t minColumn = 0, maxColumn = 0;
    for (size_t d = 0; d < levelFirst_.size(); ++d) {
      minColumn = std::min(minColumn, column_[levelFirst_[d]]);
      maxColumn = std::max(maxColumn, column_[levelLast_[d]]);
    }
    for (int32_t i = 0; i < n_; ++i) {
      VertexTag& vertex = t_.vertices[vertexAt_[i] - 1];
      vertex.column = ClampToInt(column_[i]);
      vertex.x = ClampToInt((column_[i] - minColumn + 1) * kColumnPitch);
      vertex.y = ClampToInt((int64_t{depth_[i]} + 1) * kLevelPitch);
    }
    const int64_t levels = static_cast<int64_t>(levelFirst_.size());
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
  // Per vertex in post-order:
  std::vector<int32_t> vertexAt_;    // its vertex number
  std::vector<int32_t> childBegin_;  // its children are children_[childBegin_[i] .. childBegin_[i+1])
  std::vector<int32_t> children_;
  std::vector<int32_t> height_;
  std::vector<int32_t> depth_;
  std::vector<int32_t> size_;         // of its subtree
  std::vector<int32_t> before_;       // the vertex before it on its level, or -1
  std::vector<int64_t> column_;       // own column; after settling, before the ancestors' shifts
  std::vector<int64_t> shift_;        // how far its subtree was pushed right
  std::vector<int64_t> offset_;       // lazy offset of its gap buffer
  std::vector<int32_t> bufferStart_;  // its slot in gap_ and minGap_
  std::vector<int32_t> tallest_;      // its first tallest child, or -1
  std::vector<int32_t> levelFirst_;   // per depth, its first and last vertex
  std::vector<int32_t> levelLast_;
  std::vector<int64_t> gap_;     // gap buffers, one slot per depth along a long path
  std::vector<int64_t> minGap_;  // suffix minimum of gap_ along the same path
  std::vector<Reach> reach_;
};

}  // namespace

PictureExtent LayoutLayered(TreeTag& tree) {
  if (tree.vertexCount <= 0 || tree.root < 1 || tree.root > tree.vertexCount) return {};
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
