// random-trees: a generator plug-in that writes uniformly random trees of each size min,
// min+step, ... up to max, labelled or (with --unlabelled) unlabelled.
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

#include "GeneratorArguments.h"
#include "TreeSamplers.h"
#include "formats/LibraryWriter.h"

namespace {

// Draws a fixed number of trees for each requested size and appends them to one library. main
// checks the arguments in turn, keeps the first failure in args.error, and opens the library only
// when there is none. One random generator, seeded once per run, is advanced by every draw, so a
// tree depends on those drawn before it. The unlabelled writer is a template over the number type,
// which main picks by the largest size.
const char kUsage[] = "random-trees [--seed S] [--count C] [--unlabelled] LIBRARY MIN MAX STEP";
// The labelled trees are written whole from memory; beyond this size a tree takes too much of it.
constexpr int64_t kLabelledSizeLimit = 1000000;
// The unlabelled tables grow with the square of the size and hold numbers of ~1.6 bits per vertex.
constexpr int64_t kUnlabelledSizeLimit = 500;

// All trees of one size share this line, for example "T12 random tree, seed 7". The seed lets a
// run seeded from the clock be repeated, given the same sizes, count and kind of tree.
std::string NameLine(int32_t n, bool unlabelled, uint64_t seed) {
  std::string line = "T";
  line += std::to_string(n);
  line += unlabelled ? " random unlabelled tree, seed " : " random tree, seed ";
  line += std::to_string(seed);
  return line;
}

// The count was checked against what a library holds, so only a failed write refuses a tree;
// it ends the run at once.
template <typename Num>
void WriteUnlabelled(const GeneratorArguments& args, int64_t count, uint64_t seed, LibraryWriter& writer) {
  Xoshiro256 rng(seed);
  // Built once for the largest size and used for the smaller ones too, so the tables are not made
  // again per size.
  UnlabelledTreeSampler<Num> sampler(static_cast<int32_t>(args.maxSize));
  std::vector<int32_t> parents;
  for (int32_t n : args.Sizes()) {
    const std::string name = NameLine(n, true, seed);
    for (int64_t i = 0; i < count; ++i) {
      sampler.Draw(n, rng, parents);
      if (!writer.WriteTree(name, parents.data(), n)) return;
    }
  }
}

void WriteLabelled(const GeneratorArguments& args, int64_t count, uint64_t seed, LibraryWriter& writer) {
  Xoshiro256 rng(seed);
  LabelledTree tree;
  std::vector<int32_t> scratch;
  for (int32_t n : args.Sizes()) {
    const std::string name = NameLine(n, false, seed);
    for (int64_t i = 0; i < count; ++i) {
      DrawLabelledTree(n, rng, tree, scratch);
      if (!writer.WriteGraph(name, n, tree.offsets.data(), tree.neighbours.data())) return;
    }
  }
}

uint64_t SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<OptionSpec> specs = {
      {"--seed", OptionValue::Whole}, {"--count", OptionValue::Whole}, {"--unlabelled", OptionValue::None}};
  GeneratorArguments args = ParseGeneratorArguments(argc, argv, specs, kLabelledSizeLimit);
  const bool unlabelled = args.Has("--unlabelled");
  uint64_t seed = SeedFromClock();
  int64_t count = 1;
  // The parser was given the labelled limit for both kinds, so the tighter unlabelled one is
  // applied here.
  if (args.error.empty() && unlabelled && args.maxSize > kUnlabelledSizeLimit) {
    args.error =
        "unlabelled trees above " + std::to_string(kUnlabelledSizeLimit) + " vertices are not supported";
  }
  if (const std::string* s = args.Option("--seed"); s && args.error.empty()) {
    auto value = ParseInteger<uint64_t>(*s);
    if (!value) args.error = "--seed needs a whole number from 0 to 18446744073709551615";
    // After a failed parse the 0 is never used, since the error ends the run before any drawing.
    seed = value.value_or(0);
  }
  if (const std::string* c = args.Option("--count"); c && args.error.empty()) {
    auto value = ParseInteger<int64_t>(*c);
    if (!value || *value < 1) args.error = "--count needs a whole number of at least 1";
    count = value.value_or(1);
  }
  // Dividing avoids the overflow that count times sizes could cause. With 3 sizes the quotient is
  // 715827882, so that count passes and 715827883 is refused. The error test comes first so that
  // only accepted arguments are asked for their sizes.
  if (args.error.empty() &&
      count > std::numeric_limits<int32_t>::max() / static_cast<int64_t>(args.Sizes().size())) {
    args.error = "more trees than one library can hold";
  }
  if (!args.error.empty()) return RejectArguments("random-trees", args.error, kUsage);

  LibraryWriter writer;
  if (!writer.Open(args.libraryPath)) {
    std::fprintf(stderr, "random-trees: cannot write %s\n", args.libraryPath.c_str());
    return 1;
  }
  if (unlabelled && args.maxSize <= LargestSizeFor64Bits()) {
    WriteUnlabelled<uint64_t>(args, count, seed, writer);
  } else if (unlabelled && args.maxSize <= LargestSizeFor128Bits()) {
    WriteUnlabelled<unsigned __int128>(args, count, seed, writer);
  } else if (unlabelled) {
    // A width without its own case takes the next wider one: 7 words run as Words<8>, 9 as
    // Words<10>.
    const int32_t words = WordsForSize(static_cast<int32_t>(args.maxSize));
    if (words <= 3) {
      WriteUnlabelled<Words<3>>(args, count, seed, writer);
    } else if (words <= 4) {
      WriteUnlabelled<Words<4>>(args, count, seed, writer);
    } else if (words <= 5) {
      WriteUnlabelled<Words<5>>(args, count, seed, writer);
    } else if (words <= 6) {
      WriteUnlabelled<Words<6>>(args, count, seed, writer);
    } else if (words <= 8) {
      WriteUnlabelled<Words<8>>(args, count, seed, writer);
    } else if (words <= 10) {
      WriteUnlabelled<Words<10>>(args, count, seed, writer);
    } else {
      // Nothing is tested here, so WordsForSize must stay within 13 up to kUnlabelledSizeLimit;
      // raising that limit may need a wider case.
      WriteUnlabelled<Words<13>>(args, count, seed, writer);
    }
  } else {
    WriteLabelled(args, count, seed, writer);
  }
  // The writing functions return nothing, so a write that stopped them early can show only here.
  if (!writer.Close()) {
    std::fprintf(stderr, "random-trees: writing %s failed\n", args.libraryPath.c_str());
    return 1;
  }
  return 0;
}
