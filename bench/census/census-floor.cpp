// The floor of an in-process census: the census's own enumerator and, for each tree, the five
// benchmark columns (diameter, leaves, maximum degree, Wiener index, independence number) in one
// pass over its parent array, summed up per order as histograms. Prints what census-pipeline
// prints, so census-bench.sh checks both against quenlor-cli census.
//   census-floor N1 N2
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "census/FreeTrees.h"

namespace {

struct Vertex {
  int32_t children = 0, height = 0, below = 0;
  bool blocked = false;
};

// Children come after their parent, so walking back finishes every subtree before its root.
void Measure(const int32_t* parent, int32_t n, std::vector<Vertex>& at, int64_t* out) {
  at.assign(static_cast<size_t>(n) + 1, Vertex{});
  int64_t leaves = 0, wiener = 0, independent = 0;
  int32_t maxDegree = 0, longest = 0;
  for (int32_t v = n; v >= 2; --v) {
    const Vertex me = at[v];
    Vertex& up = at[parent[v]];
    const int32_t degree = me.children + 1;
    leaves += degree == 1;
    maxDegree = std::max(maxDegree, degree);
    ++up.children;
    const int32_t reach = me.height + 1;
    longest = std::max(longest, up.height + reach);
    up.height = std::max(up.height, reach);
    const int32_t side = me.below + 1;
    wiener += static_cast<int64_t>(side) * (n - side);
    up.below += side;
    independent += !me.blocked;
    up.blocked |= !me.blocked;
  }
  leaves += at[1].children == 1;
  maxDegree = std::max(maxDegree, at[1].children);
  independent += !at[1].blocked;
  const int64_t values[] = {longest, leaves, maxDegree, wiener, independent};
  std::copy(values, values + 5, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: census-floor N1 N2\n");
    return 2;
  }
  const int lo = std::atoi(argv[1]), hi = std::atoi(argv[2]);
  if (lo < 1 || hi < lo || hi > 40) return 2;
  const char* names[] = {"diameter", "leaves", "max_degree", "wiener_index", "independence_number"};
  std::vector<Vertex> scratch;
  for (int n = lo; n <= hi; ++n) {
    std::vector<std::vector<int64_t>> histogram(5);
    FreeTrees t(n);
    int64_t row[5];
    do {
      Measure(t.Parents(), n, scratch, row);
      for (int c = 0; c < 5; ++c) {
        if (static_cast<size_t>(row[c]) >= histogram[c].size()) histogram[c].resize(row[c] + 1);
        ++histogram[c][row[c]];
      }
    } while (t.Next());
    for (int c = 0; c < 5; ++c) {
      std::printf("%d %s", n, names[c]);
      for (size_t v = 0; v < histogram[c].size(); ++v)
        if (histogram[c][v]) std::printf(" %zu:%lld", v, static_cast<long long>(histogram[c][v]));
      std::printf("\n");
    }
  }
  return 0;
}
