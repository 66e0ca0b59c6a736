// The floor for random-trees --unlabelled: draws with the sampler on one number type and writes
// the library, with nothing else (no arguments to check, no choice of type).
// usage: unlabelled-floor uint64|int128|gmp OUT N COUNT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TreeSamplers.h"
#include "formats/LibraryWriter.h"

namespace {

template <typename Num>
bool Write(const char* out, int32_t n, long count) {
  LibraryWriter writer;
  if (!writer.Open(out)) return false;
  Xoshiro256 rng(1);
  UnlabelledTreeSampler<Num> sampler(n);
  std::vector<int32_t> parents;
  const std::string name = "T" + std::to_string(n) + " random unlabelled tree, seed 1";
  for (long i = 0; i < count; ++i) {
    sampler.Draw(n, rng, parents);
    writer.WriteTree(name, parents.data(), n);
  }
  return writer.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const int32_t n = std::atoi(argv[3]);
  const long count = std::atol(argv[4]);
  if (n < 1 || count < 1) return 2;
  if (std::strcmp(argv[1], "uint64") == 0 && n <= LargestSizeFor64Bits())
    return Write<uint64_t>(argv[2], n, count) ? 0 : 1;
  if (std::strcmp(argv[1], "int128") == 0 && n <= LargestSizeFor128Bits())
    return Write<unsigned __int128>(argv[2], n, count) ? 0 : 1;
  if (std::strcmp(argv[1], "gmp") == 0) return Write<mpz_class>(argv[2], n, count) ? 0 : 1;
  return 2;
}
