#!/usr/bin/python3
"""The properties of count-bench.sh by networkx, for graph6 lines on standard input (networkx has
no girth: it is left out; the orbits come from the same enumeration as the group order); prints
how many graphs it did."""
import sys

import networkx as nx
from networkx.algorithms.isomorphism import GraphMatcher



def orbits_and_order(g):
    seen, order = {v: {v} for v in g}, 0
    for m in GraphMatcher(g, g).isomorphisms_iter():
        order += 1
        for v, w in m.items():
            seen[v].add(w)
    return len({frozenset(o) for o in seen.values()}), order


done = 0
for line in sys.stdin.buffer:
    g = nx.from_graph6_bytes(line.strip())
    degrees = [d for _, d in g.degree()]
    key = (min(degrees), max(degrees), nx.radius(g), nx.diameter(g), nx.is_bipartite(g), nx.is_eulerian(g),
           sum(nx.triangles(g).values()) // 3, max(len(c) for c in nx.find_cliques(g)),
           max(len(c) for c in nx.find_cliques(nx.complement(g))),
           orbits_and_order(g))
    done += 1
print(done)
