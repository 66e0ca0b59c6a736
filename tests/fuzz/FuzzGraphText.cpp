// The search plug-ins' input reader takes any bytes; what it accepts, the facts and the searches
// take too. Where both searches apply (a tree in a forest) their counts must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "GeneralEmbeddings.h"
#include "GraphText.h"
#include "GraphTools.h"
#include "TreeEmbeddings.h"
#include "TreeFacts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const GraphTextResult parsed = ParseGraphTexts(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const PluginGraph& g : parsed.graphs)
    if (g.n <= 1000) (void)DescribeGraph(g);
  if (parsed.graphs.size() != 2 || parsed.graphs[0].n > 6 || parsed.graphs[1].n > 9) return 0;
  const PluginGraph& pattern = parsed.graphs[0];
  const PluginGraph& host = parsed.graphs[1];
  ReportWriter out;
  if (!out.Open("/dev/null")) return 0;
  EmbeddingLines lines(out, pattern.n, host.n, 1000);
  GeneralEmbeddings general(pattern, host);
  const mpz_class count = general.Count();
  general.List(lines);
  if (IsTree(pattern) && IsForestIgnoringLoops(host)) {
    TreeEmbeddings tree(pattern, host);
    if (tree.Counted() && tree.Count() != count) std::abort();
    tree.List(lines);
  }
  return 0;
}
