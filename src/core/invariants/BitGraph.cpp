/*
 * Builds neighbour masks from plain lists and complements them; All() clears the bits from n
 * upward that ~ sets.
 */
#include "invariants/BitGraph.h"

bool MakeBits(const SimpleGraph& g, BitGraph& out) {
  if (g.n > BitGraph::kMaxVertices) return false;
  out.n = g.n;
  for (int v = 0; v < g.n; ++v) {
    uint64_t mask = 0;
    for (int32_t w : g.Neighbours(v)) mask |= Bit(w);
    out.adj[v] = mask;
  }
  return true;
}

BitGraph Complement(const BitGraph& g) {
  BitGraph c;
  c.n = g.n;
  for (int v = 0; v < g.n; ++v) c.adj[v] = g.All() & ~g.adj[v] & ~Bit(v);
  return c;
}
