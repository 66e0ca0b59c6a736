// The pipeline a researcher would write to check the independence polynomials of all trees:
// nauty-gentreeg's sparse6 on standard input, and for each tree the polynomial by the plain
// dynamic programme (rooted at vertex 0, each vertex's pair of polynomials without and with it,
// multiplied over its children), then whether it is unimodal and log-concave. Prints one line per
// order, "n trees not-unimodal not-log-concave", for comparing with quenlor-cli census.
//   nauty-gentreeg -q 26 | independence-pipeline
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Sparse6.h"

namespace {

using Poly = std::vector<uint64_t>;

Poly Times(const Poly& p, const Poly& q) {
  Poly r(p.size() + q.size() - 1, 0);
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
  return r;
}

Poly Plus(Poly p, const Poly& q) {
  if (q.size() > p.size()) p.resize(q.size(), 0);
  for (size_t i = 0; i < q.size(); ++i) p[i] += q[i];
  return p;
}

}  // namespace

int main() {
  char line[4096];
  Tree t;
  std::map<int, std::vector<int64_t>> counts;  // trees, not unimodal, not log-concave
  std::vector<std::vector<int>> adj;
  std::vector<int> order, parent;
  std::vector<Poly> without, with;
  while (std::fgets(line, sizeof line, stdin)) {
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    if (!DecodeSparse6(line, length, t)) continue;
    const int n = t.n;
    adj.assign(n, {});
    for (const auto& [a, b] : t.edges) {
      adj[a].push_back(b);
      adj[b].push_back(a);
    }
    order.assign(1, 0);
    parent.assign(n, -1);
    for (size_t h = 0; h < order.size(); ++h)
      for (int w : adj[order[h]])
        if (w != parent[order[h]]) {
          parent[w] = order[h];
          order.push_back(w);
        }
    without.assign(n, Poly{1});
    with.assign(n, Poly{0, 1});
    for (int i = n - 1; i > 0; --i) {
      const int v = order[i], p = parent[v];
      without[p] = Times(without[p], Plus(without[v], with[v]));
      with[p] = Times(with[p], without[v]);
    }
    Poly s = Plus(without[0], with[0]);
    while (s.size() > 1 && s.back() == 0) s.pop_back();
    size_t k = 1;
    while (k < s.size() && s[k - 1] <= s[k]) ++k;
    while (k < s.size() && s[k - 1] >= s[k]) ++k;
    bool concave = true;
    for (size_t i = 1; i + 1 < s.size(); ++i)
      concave &=
          static_cast<unsigned __int128>(s[i]) * s[i] >= static_cast<unsigned __int128>(s[i - 1]) * s[i + 1];
    auto& c = counts[n];
    c.resize(3, 0);
    ++c[0];
    c[1] += k < s.size();
    c[2] += !concave;
  }
  for (const auto& [n, c] : counts)
    std::printf("%d %lld %lld %lld\n", n, static_cast<long long>(c[0]), static_cast<long long>(c[1]),
                static_cast<long long>(c[2]));
  return 0;
}
