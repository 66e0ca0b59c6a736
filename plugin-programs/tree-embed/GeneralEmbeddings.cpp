#include "GeneralEmbeddings.h"

#include <algorithm>

namespace {

// first * (first - 1) * ... * (first - count + 1), halves multiplied together so that the
// numbers multiplied stay of like size: near-linear in the digits of the result.
mpz_class FallingProduct(int64_t first, int64_t count) {
  // The empty product, which is what a pattern without isolated vertices needs. Otherwise (5, 3)
  // splits into 5 and (4, 2), giving 5 * (4 * 3) = 60.
  if (count <= 0) return 1;
  if (count == 1) return mpz_class(static_cast<unsigned long>(first));
  const int64_t half = count / 2;
  return FallingProduct(first, half) * FallingProduct(first - half, count - half);
}

}  // namespace

GeneralEmbeddings::GeneralEmbeddings(const SimpleGraph& pattern, const SimpleGraph& host)
    : pattern_(pattern), host_(host), image_(pattern.n, -1), owner_(host.n, -1), free_(host.n) {}

GeneralEmbeddings::FreeVertices::FreeVertices(int32_t n) {
  // Every vertex free; each level a bit per word of the one below, up to a single word.
  int64_t count = n;
  do {
    std::vector<uint64_t> level(static_cast<size_t>((count + 63) / 64), ~uint64_t{0});
    if (count % 64 != 0) level.back() = (uint64_t{1} << (count % 64)) - 1;
    count = static_cast<int64_t>(level.size());
    levels_.push_back(std::move(level));
  } while (count > 1);
}

int64_t GeneralEmbeddings::FreeVertices::Next(size_t level, int64_t x) const {
  const std::vector<uint64_t>& bits = levels_[level];
  int64_t word = x >> 6;
  if (word >= static_cast<int64_t>(bits.size())) return -1;
  uint64_t rest = bits[word] & (~uint64_t{0} << (x & 63));
  if (rest == 0) {
    if (level + 1 == levels_.size()) return -1;
    word = Next(level + 1, word + 1);
    if (word < 0) return -1;
    rest = bits[word];
  }
  return (word << 6) | __builtin_ctzll(rest);
}

int32_t GeneralEmbeddings::FreeVertices::NextFrom(int32_t x) const {
  return static_cast<int32_t>(Next(0, x));
}

void GeneralEmbeddings::FreeVertices::Set(int32_t h, bool free) {
  int64_t at = h;
  for (std::vector<uint64_t>& bits : levels_) {
    uint64_t& word = bits[at >> 6];
    const bool wasEmpty = word == 0;
    const uint64_t bit = uint64_t{1} << (at & 63);
    word = free ? word | bit : word & ~bit;
    // The level above changes only where this word became empty or stopped being so.
    if (wasEmpty == (word == 0)) break;
    at >>= 6;
  }
}

void GeneralEmbeddings::Place(int32_t v, int32_t h) {
  image_[v] = h;
  owner_[h] = v;
  free_.Set(h, false);
}

void GeneralEmbeddings::Free(int32_t v) {
  if (image_[v] < 0) return;
  owner_[image_[v]] = -1;
  free_.Set(image_[v], true);
  image_[v] = -1;
}

bool GeneralEmbeddings::CannotFit() const {
  return pattern_.n > host_.n || pattern_.neighbours.size() > host_.neighbours.size() ||
         pattern_.loopCount > host_.loopCount;
}

bool GeneralEmbeddings::Fits(int32_t v, int32_t h, std::span<const int32_t> placedNeighbours) const {
  if (owner_[h] >= 0 || host_.Degree(h) < pattern_.Degree(v) || (pattern_.loop[v] && !host_.loop[h]))
    return false;
  // Binary search relies on ascending host lists.
  for (int32_t w : placedNeighbours) {
    auto list = host_.Neighbours(image_[w]);
    if (!std::binary_search(list.begin(), list.end(), h)) return false;
  }
  return true;
}

template <typename Complete>
void GeneralEmbeddings::Search(const std::vector<int32_t>& order, Complete complete) {
  const size_t levels = order.size();
  if (levels == 0) {
    complete();
    return;
  }
  // Per level: the pattern neighbours placed at earlier levels, placed[from[p] .. from[p+1]-1];
  // the first of them (if any) gives the candidates, the neighbours of its image.
  std::vector<int32_t> placed, from{0};
  std::vector<int32_t> level(pattern_.n, -1);
  for (size_t p = 0; p < levels; ++p) {
    for (int32_t w : pattern_.Neighbours(order[p]))
      if (level[w] >= 0) placed.push_back(w);
    from.push_back(static_cast<int32_t>(placed.size()));
    level[order[p]] = static_cast<int32_t>(p);
  }
  auto placedNeighbours = [&](size_t p) {
    return std::span<const int32_t>(placed.data() + from[p], placed.data() + from[p + 1]);
  };
  std::vector<int32_t> cursor(levels, 0);
  size_t p = 0;
  for (;;) {
    const int32_t v = order[p];
    Free(v);
    const std::span<const int32_t> earlier = placedNeighbours(p);
    const bool anchored = !earlier.empty();
    std::span<const int32_t> around;
    if (anchored) around = host_.Neighbours(image_[earlier.front()]);
    const int32_t end = anchored ? static_cast<int32_t>(around.size()) : host_.n;
    int32_t h = -1;
    while (cursor[p] < end) {
      // Without a placed neighbour, the candidates are the free host vertices in turn.
      const int32_t c = anchored ? around[cursor[p]] : free_.NextFrom(cursor[p]);
      if (c < 0) break;
      cursor[p] = anchored ? cursor[p] + 1 : c + 1;
      if (Fits(v, c, earlier)) {
        h = c;
        break;
      }
    }
    if (h < 0) {
      if (p == 0) return;
      --p;
      continue;
    }
    Place(v, h);
    if (p + 1 < levels) {
      cursor[++p] = 0;
    } else if (!complete()) {
      break;
    }
  }
  for (int32_t v : order) Free(v);
}

mpz_class GeneralEmbeddings::Count() {
  if (CannotFit()) return 0;
  // Components by size, largest first, each breadth-first from a vertex of highest degree.
  std::vector<int32_t> order;
  std::vector<int32_t> isolated;
  std::vector<uint8_t> seen(pattern_.n, 0);
  std::vector<std::vector<int32_t>> components;
  std::vector<uint8_t> inBfs(pattern_.n, 0);
  for (int32_t s = 0; s < pattern_.n; ++s) {
    if (seen[s]) continue;
    // A lone vertex with a loop is not free to go anywhere, so it is searched as a component of
    // its own.
    if (pattern_.Degree(s) == 0 && !pattern_.loop[s]) {
      seen[s] = 1;
      isolated.push_back(s);
      continue;
    }
    std::vector<int32_t> component{s};
    seen[s] = 1;
    for (size_t head = 0; head < component.size(); ++head)
      for (int32_t w : pattern_.Neighbours(component[head]))
        if (!seen[w]) {
          seen[w] = 1;
          component.push_back(w);
        }
    // Equal degrees go to the lowest number.
    int32_t start = *std::max_element(component.begin(), component.end(), [&](int32_t a, int32_t b) {
      return pattern_.Degree(a) < pattern_.Degree(b) || (pattern_.Degree(a) == pattern_.Degree(b) && a > b);
    });
    // Breadth-first again, from the chosen start; one table serves every component.
    std::vector<int32_t> bfs{start};
    // Every vertex after the start follows a neighbour, so Search draws its candidates from one
    // host list instead of all host vertices.
    inBfs[start] = 1;
    for (size_t head = 0; head < bfs.size(); ++head)
      for (int32_t w : pattern_.Neighbours(bfs[head]))
        if (!inBfs[w]) {
          inBfs[w] = 1;
          bfs.push_back(w);
        }
    components.push_back(std::move(bfs));
  }
  std::stable_sort(components.begin(), components.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const auto& c : components) order.insert(order.end(), c.begin(), c.end());

  uint64_t placements = 0;
  Search(order, [&] {
    ++placements;
    return true;
  });
  // Each full placement leaves the same number of free host vertices for the isolated ones.
  const int64_t free = host_.n - static_cast<int64_t>(order.size());
  // With 6 host vertices, an edge and two isolated vertices leave 4 free, so each placement counts
  // 4 * 3 = 12 times.
  const int64_t isolatedCount = static_cast<int64_t>(isolated.size());
  if (placements == 0 || isolatedCount > free) return 0;
  return mpz_class(static_cast<unsigned long>(placements)) * FallingProduct(free, isolatedCount);
}

void GeneralEmbeddings::List(EmbeddingLines& lines) {
  if (CannotFit()) return;
  std::vector<int32_t> order(pattern_.n);
  // Isolated vertices are searched here too, since a line names every image.
  for (int32_t v = 0; v < pattern_.n; ++v) order[v] = v;
  Search(order, [&] { return lines.Write(image_.data()); });
}
