// The search plug-ins' input reader takes any bytes; what it accepts, the facts and the searches
// take too. Where both searches apply (a tree in a forest) their counts must agree.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GeneralEmbeddings.h"
#include "GraphText.h"
#include "GraphTools.h"
#include "TreeEmbeddings.h"
#include "TreeFacts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader takes a file, as the plug-ins get one: the bytes go into one in memory.
  const int fd = memfd_create("graph-text", 0);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  const GraphTexts parsed = ReadGraphTexts("/proc/self/fd/" + std::to_string(fd));
  close(fd);
  for (size_t i = 0; i < parsed.graphs.size(); ++i)
    if (parsed.graphs[i].n <= 1000) (void)DescribeGraph(parsed.names[i], parsed.graphs[i]);
  if (parsed.graphs.size() != 2 || parsed.graphs[0].n > 6 || parsed.graphs[1].n > 9) return 0;
  const SimpleGraph& pattern = parsed.graphs[0];
  const SimpleGraph& host = parsed.graphs[1];
  ReportWriter out;
  if (!out.Open("/dev/null")) return 0;
  EmbeddingLines lines(out, pattern.n, host.n, 1000, 0);
  GeneralEmbeddings general(pattern, host);
  const mpz_class count = general.Count();
  general.List(lines);
  if (IsTree(pattern) && IsForestIgnoringLoops(host)) {
    TreeEmbeddings tree(pattern, host, true);
    if (tree.Counted() && tree.Count() != count) std::abort();
    tree.List(lines);
  }
  return 0;
}
