#!/usr/bin/python3
"""Invariants computed by networkx (and by brute force where networkx has none), one JSON
object a line, as the oracle of the invariants tests: every tree of 1..12 vertices, every graph
of networkx's atlas (up to 7 vertices), and random trees of 100..1000 vertices. The command
line's table test imports the functions."""
import itertools
import json
import random
import sys

import networkx as nx
from networkx.algorithms.isomorphism import GraphMatcher


def automorphisms(g):
    return sum(1 for _ in GraphMatcher(g, g).isomorphisms_iter())


def centroid_size(t):
    n = t.number_of_nodes()
    heaviest = {}
    for v in t:
        rest = t.copy()
        rest.remove_node(v)
        heaviest[v] = max((len(c) for c in nx.connected_components(rest)), default=0)
    best = min(heaviest.values())
    return sum(1 for v in t if heaviest[v] == best)


def domination_brute(t):
    nodes = list(t)
    for k in range(1, len(nodes) + 1):
        for s in itertools.combinations(nodes, k):
            if nx.is_dominating_set(t, s):
                return k


def domination_dp(t):
    # Three states per rooted subtree: v in the set; v out but dominated by a child; v out and
    # not yet dominated (its parent must take it).
    root = next(iter(t))
    order = list(nx.dfs_preorder_nodes(t, root))
    parent = {root: None}
    for v in order:
        for w in t[v]:
            if w not in parent:
                parent[w] = v
    inf = float("inf")
    take, covered, open_ = {}, {}, {}
    for v in reversed(order):
        kids = [w for w in t[v] if parent.get(w) == v]
        take[v] = 1 + sum(min(take[c], covered[c], open_[c]) for c in kids)
        open_[v] = sum(covered[c] for c in kids) if kids else 0
        if kids:
            base = sum(min(take[c], covered[c]) for c in kids)
            extra = min(max(0, take[c] - covered[c]) for c in kids)
            covered[v] = base + extra
        else:
            covered[v] = inf
    return min(take[root], covered[root])


def independence_brute(t):
    comp = nx.complement(t)
    return max(len(c) for c in nx.find_cliques(comp)) if t.number_of_nodes() else 0


def graph_record(g, kind):
    n = g.number_of_nodes()
    g = nx.convert_node_labels_to_integers(g)
    rec = {"kind": kind, "n": n, "edges": [list(e) for e in g.edges()]}
    rec["order"] = n
    rec["size"] = g.number_of_edges()
    rec["number_of_components"] = nx.number_connected_components(g)
    degrees = [d for _, d in g.degree()]
    rec["min_degree"] = min(degrees) if degrees else None
    rec["max_degree"] = max(degrees) if degrees else None
    rec["cyclomatic_number"] = rec["size"] - n + rec["number_of_components"]
    rec["is_tree"] = n > 0 and nx.is_tree(g)
    return g, rec


def tree_record(t, kind, small):
    t, rec = graph_record(t, kind)
    rec["leaves"] = sum(1 for _, d in t.degree() if d == 1)
    rec["diameter"] = nx.diameter(t)
    rec["radius"] = nx.radius(t)
    rec["center_size"] = len(nx.center(t))
    rec["centroid_size"] = centroid_size(t)
    rec["wiener_index"] = int(nx.wiener_index(t))
    rec["matching_number"] = len(nx.max_weight_matching(t, maxcardinality=True))
    if small:
        rec["independence_number"] = independence_brute(t)
        rec["domination_number"] = domination_brute(t)
    else:
        # Koenig: in a bipartite graph a largest independent set leaves a smallest cover.
        rec["independence_number"] = t.number_of_nodes() - rec["matching_number"]
        rec["domination_number"] = domination_dp(t)
    if t.number_of_nodes() <= 8:
        rec["automorphisms"] = automorphisms(t)
    return rec


def all_trees(n):
    return nx.nonisomorphic_trees(n) if n > 1 else [nx.empty_graph(1)]


def random_trees(seed=13):
    rnd = random.Random(seed)
    for n in (100, 250, 500, 1000):
        for _ in range(2):
            yield nx.from_prufer_sequence([rnd.randrange(n) for _ in range(n - 2)])


def main():
    out = sys.stdout
    for n in range(1, 13):
        for t in all_trees(n):
            out.write(json.dumps(tree_record(t, "tree", True)) + "\n")
    for g in nx.graph_atlas_g():
        g, rec = graph_record(g, "atlas")
        rec["automorphisms"] = automorphisms(g)
        out.write(json.dumps(rec) + "\n")
    for t in random_trees():
        out.write(json.dumps(tree_record(t, "random", False)) + "\n")


if __name__ == "__main__":
    main()
