// The walk that each shard repeats: the first tree of every piece of an order, passed by one jump
// each, against the trees it measures, for M shards. By count, since a jump costs about what
// the successor of one tree costs.
//   census-pieces N M...
#include <cstdio>
#include <cstdlib>

#include "census/Census.h"
#include "census/FreeTreeCounts.h"
#include "census/FreeTrees.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: census-pieces N M...\n");
    return 2;
  }
  const int32_t n = std::atoi(argv[1]);
  if (n < 1 || n > kMaxCensusOrder) return 2;
  std::printf(
      "| order | shards | depth | pieces | trees a shard measures | pieces passed, as share of its work |\n");
  std::printf("| --- | --- | --- | --- | --- | --- |\n");
  for (int i = 2; i < argc; ++i) {
    const int64_t m = std::atoll(argv[i]);
    const int32_t depth = SplitDepth(n, m);
    FreeTrees t(n);
    int64_t pieces = 1;
    while (t.NextPiece(depth)) ++pieces;
    const double share = static_cast<double>(kFreeTreeCounts[n]) / static_cast<double>(m);
    // A shard jumps over the others' pieces.
    const double passed = static_cast<double>(pieces) * (1.0 - 1.0 / static_cast<double>(m));
    std::printf("| %d | %lld | %d | %lld | %.0f | %.2f%% |\n", n, static_cast<long long>(m), depth,
                static_cast<long long>(pieces), share, 100.0 * passed / (passed + share));
  }
  return 0;
}
