#include "invariants/NautyForm.h"

#include <gmpxx.h>
#include <nausparse.h>
#include <schreier.h>

#include <vector>

#include "formats/GraphFormats.h"

namespace {

// nauty reports each level of its search without a user argument, so the group order being
// built is reached through a pointer of the calling thread, set only while nauty runs.
thread_local mpz_class* tGroupOrder = nullptr;

// The product of the indices of the stabilisers over all levels is the group order.
void OnLevel(int*, int*, int, int*, statsblk*, int, int index, int, int, int, int) {
  if (index > 1) *tGroupOrder *= index;
}

// nauty keeps its work space per thread, and a thread's ends with it: a worker of a pool leaves
// nothing behind.
struct NautyWorkSpace {
  ~NautyWorkSpace() {
    nauty_freedyn();
    nautil_freedyn();
    nausparse_freedyn();
    schreier_freedyn();
  }
};
thread_local NautyWorkSpace tWorkSpace;

}  // namespace

void RunNauty(const SimpleGraph& g, bool wantForm, NautyResult& out) {
  const int n = g.n;
  TreeTag canonical;
  mpz_class order = 1;
  if (n > 0) {
    [[maybe_unused]] const NautyWorkSpace& workSpace = tWorkSpace;  // made on the thread's first use
    nauty_check(WORDSIZE, SETWORDSNEEDED(n), n, NAUTYVERSIONID);
    std::vector<size_t> starts(n);
    std::vector<int> degrees(n);
    std::vector<int> edges;
    edges.reserve(g.neighbours.size() + static_cast<size_t>(g.loopCount));
    for (int v = 0; v < n; ++v) {
      starts[v] = edges.size();
      if (g.loop[v]) edges.push_back(v);
      for (int32_t w : g.Neighbours(v)) edges.push_back(w);
      degrees[v] = static_cast<int>(edges.size() - starts[v]);
    }
    sparsegraph sg;
    SG_INIT(sg);
    sg.nv = n;
    sg.nde = edges.size();
    sg.v = starts.data();
    sg.d = degrees.data();
    sg.e = edges.data();
    sg.vlen = starts.size();
    sg.dlen = degrees.size();
    sg.elen = edges.size();
    sparsegraph canon;
    SG_INIT(canon);
    std::vector<int> lab(n), ptn(n), orbits(n);
    DEFAULTOPTIONS_SPARSEGRAPH(options);
    options.getcanon = wantForm ? TRUE : FALSE;
    options.digraph = g.loopCount > 0 ? TRUE : FALSE;  // nauty needs this for loops
    options.userlevelproc = OnLevel;
    statsblk stats;
    tGroupOrder = &order;
    sparsenauty(&sg, lab.data(), ptn.data(), orbits.data(), &options, &stats, wantForm ? &canon : nullptr);
    tGroupOrder = nullptr;
    out.orbits = stats.numorbits;
    if (wantForm) {
      FillLists(n, canonical, [&](auto add) {
        for (int v = 0; v < n; ++v)
          for (size_t p = canon.v[v]; p < canon.v[v] + static_cast<size_t>(canon.d[v]); ++p)
            if (canon.e[p] >= v) add(v, canon.e[p]);
      });
      SG_FREE(canon);
    }
  }
  if (n == 0) out.orbits = 0;
  out.automorphisms = order.get_str();
  out.canonicalForm.clear();
  if (!wantForm) return;
  std::string error;
  if (g.loopCount > 0 || !EncodeGraph6(canonical, out.canonicalForm, error))
    EncodeSparse6(canonical, out.canonicalForm);
}
