// The competitor of tree-embed: Boost's VF2 monomorphism search on the same input file, counting
// or listing (at most --max-lines lines, default 1000000; in VF2's own order) into the report.
// usage: tree-embed-vf2 [--count-only] [--max-lines N] INPUT REPORT
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/vf2_sub_graph_iso.hpp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GraphText.h"
#include "ReportWriter.h"

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

Graph ToBoost(const SimpleGraph& g) {
  Graph b(g.n);
  for (int32_t v = 0; v < g.n; ++v)
    for (int32_t w : g.Neighbours(v))
      if (v < w) boost::add_edge(v, w, b);
  return b;
}

struct Search {
  ReportWriter* out = nullptr;  // null: count only
  uint64_t maxLines = 0;
  uint64_t found = 0;
  int32_t k = 0;
};

struct Callback {
  Search* search;
  template <typename Map1To2, typename Map2To1>
  bool operator()(Map1To2 f, Map2To1) const {
    ++search->found;
    if (!search->out) return true;
    for (int32_t v = 0; v < search->k; ++v) {
      if (v > 0) search->out->Put(" ");
      search->out->PutNumber(v + 1);
      search->out->Put("->");
      search->out->PutNumber(static_cast<int64_t>(boost::get(f, v)) + 1);
    }
    search->out->EndLine();
    return search->found < search->maxLines;
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool countOnly = false;
  uint64_t maxLines = 1000000;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--count-only"))
      countOnly = true;
    else if (!std::strcmp(argv[i], "--max-lines") && i + 1 < argc)
      maxLines = std::stoull(argv[++i]);
    else
      files.push_back(argv[i]);
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "usage: tree-embed-vf2 [--count-only] [--max-lines N] INPUT REPORT\n");
    return 2;
  }
  const GraphTexts parsed = ReadGraphTexts(files[0]);
  if (!parsed.error.empty() || parsed.graphs.size() != 2) {
    std::fprintf(stderr, "tree-embed-vf2: bad input\n");
    return 1;
  }
  const Graph pattern = ToBoost(parsed.graphs[0]);
  const Graph host = ToBoost(parsed.graphs[1]);
  ReportWriter out;
  if (!out.Open(files[1])) return 3;
  Search search;
  search.out = countOnly ? nullptr : &out;
  search.maxLines = maxLines == 0 ? UINT64_MAX : maxLines;
  search.k = parsed.graphs[0].n;
  boost::vf2_subgraph_mono(pattern, host, Callback{&search});
  // The count goes last: it is known only at the end.
  out.PutNumber(static_cast<int64_t>(search.found));
  out.EndLine();
  return out.Close() ? 0 : 3;
}
