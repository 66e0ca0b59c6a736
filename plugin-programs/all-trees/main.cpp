// all-trees: a generator plug-in that writes every non-isomorphic free tree of each size
// min, min+step, ... up to max.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "GeneratorArguments.h"
#include "census/FreeTrees.h"
#include "formats/LibraryWriter.h"

namespace {

const char kUsage[] =
    "all-trees [--max-degree D] [--diameter LO:HI] [--min-degree-non-leaf D] [--leaves L1:L2] "
    "[--degree-sequence d1,d2,...] [--caterpillar] [--lobster] [--part R/M | --res-mod r/m] [--count-only] "
    "LIBRARY MIN MAX STEP";
// Whole runs end only up to about 25 vertices; larger sizes are for tight --diameter bounds.
constexpr int64_t kSizeLimit = 1000;

struct Filter {
  TreeBounds bounds;
  int64_t part = 0;  // 0-based
  int64_t parts = 1;
};

// "A:B" with both whole numbers; the separator is given.
bool ParsePair(const std::string& text, char separator, int64_t& a, int64_t& b) {
  size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  auto first = ParseInteger<int64_t>(std::string_view(text).substr(0, at));
  auto second = ParseInteger<int64_t>(std::string_view(text).substr(at + 1));
  if (!first || !second) return false;
  a = *first;
  b = *second;
  return true;
}

std::string ParseFilter(const GeneratorArguments& args, Filter& f) {
  for (const auto& [name, value] : args.options) {
    for (const TreeBoundOption& option : TreeBoundOptions()) {
      if (option.name != name) continue;
      if (std::string error = ParseTreeBound(name, value, f.bounds); !error.empty()) return error;
    }
  }
  if (std::string conflict = TreeBoundsConflict(f.bounds, args.Sizes()); !conflict.empty()) return conflict;
  if (const std::string* p = args.Option("--part")) {
    int64_t r = 0, m = 0;
    if (!ParsePair(*p, '/', r, m) || m < 1 || r < 1 || r > m) return "--part needs R/M with 1 <= R <= M";
    f.part = r - 1;
    f.parts = m;
  }
  // nauty's form of the same split, counted from 0, so that shard scripts written for it carry over.
  if (const std::string* p = args.Option("--res-mod")) {
    if (args.Has("--part")) return "--part and --res-mod name the same split: give one of them";
    int64_t r = 0, m = 0;
    if (!ParsePair(*p, '/', r, m) || m < 1 || r < 0 || r >= m) return "--res-mod needs r/m with 0 <= r < m";
    f.part = r;
    f.parts = m;
  }
  return "";
}

// Walks all trees of size n that pass the filter and calls emit(tree, k) for the k-th of them
// (1-based) that falls into the chosen part: the part-th of every parts trees. Stops early when
// emit returns false, and then returns false.
template <typename Emit>
bool ForEachTree(int32_t n, const Filter& f, Emit emit) {
  // The bounds prune inside the enumerator.
  FreeTrees t(n, f.bounds);
  if (t.Empty()) return true;
  int64_t k = 0;
  int64_t skip = f.part;  // trees to pass over before the next one of this part
  do {
    ++k;
    if (skip > 0) {
      --skip;
      continue;
    }
    skip = f.parts - 1;
    if (!emit(t, k)) return false;
  } while (t.Next());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<OptionSpec> specs = {{"--max-degree", OptionValue::Whole},
                                         {"--diameter", OptionValue::WholePair},
                                         {"--min-degree-non-leaf", OptionValue::Whole},
                                         {"--leaves", OptionValue::Range},
                                         {"--degree-sequence", OptionValue::WholeList},
                                         {"--caterpillar", OptionValue::None},
                                         {"--lobster", OptionValue::None},
                                         {"--part", OptionValue::WholePair},
                                         {"--res-mod", OptionValue::WholePair},
                                         {"--count-only", OptionValue::None}};
  GeneratorArguments args = ParseGeneratorArguments(argc, argv, specs, kSizeLimit);
  Filter filter;
  if (args.error.empty()) args.error = ParseFilter(args, filter);
  if (!args.error.empty()) return RejectArguments("all-trees", args.error, kUsage);

  LibraryWriter writer;
  if (!writer.Open(args.libraryPath)) {
    std::fprintf(stderr, "all-trees: cannot write %s\n", args.libraryPath.c_str());
    return 1;
  }
  bool stopped = false;
  for (int32_t n : args.Sizes()) {
    if (args.Has("--count-only")) {
      int64_t count = 0;
      ForEachTree(n, filter, [&](const FreeTrees&, int64_t) { return ++count > 0; });
      std::printf("%d %lld\n", n, static_cast<long long>(count));
      continue;
    }
    // "T<n>_<k>", the number written in place for each tree.
    char name[48] = "T";
    char* const afterSize = std::to_chars(name + 1, name + 16, n).ptr;
    *afterSize = '_';
    char* const number = afterSize + 1;
    // A failed write or a full library ends the run at once.
    stopped = !ForEachTree(n, filter, [&](const FreeTrees& t, int64_t k) {
      char* end = std::to_chars(number, name + sizeof name, k).ptr;
      return writer.WriteTree(std::string_view(name, static_cast<size_t>(end - name)), t.Parents(), n);
    });
    if (stopped) break;
  }
  if (!writer.Close() || writer.Failed()) {
    std::fprintf(stderr, "all-trees: writing %s failed\n", args.libraryPath.c_str());
    return 1;
  }
  if (stopped) {
    std::fprintf(stderr, "all-trees: the library is full; the trees after graph %lld were left out\n",
                 static_cast<long long>(writer.GraphCount()));
    return 1;
  }
  return 0;
}
