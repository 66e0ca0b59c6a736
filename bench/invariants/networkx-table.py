#!/usr/bin/python3
"""The default table columns computed with networkx for every STEP-th graph of a graph6 file:
prints the graphs done and the seconds taken. networkx has no automorphism count and no exact
domination number; the tree DP of the tests' oracle stands in for the second, the first is left
out (the figure flatters networkx).
usage: networkx-table.py FILE.g6 STEP"""
import runpy
import types
import os
import sys
import time

import networkx as nx

HERE = os.path.dirname(os.path.abspath(__file__))
oracle = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "..", "..", "tests", "core", "invariants", "networkx-invariants.py")))


def row(g):
    n = g.number_of_nodes()
    degrees = [d for _, d in g.degree()]
    components = nx.number_connected_components(g)
    values = [n, g.number_of_edges(), components, min(degrees), max(degrees),
              g.number_of_edges() - n + components, nx.is_tree(g)]
    if values[-1]:
        matching = len(nx.max_weight_matching(g, maxcardinality=True))
        values += [sum(1 for d in degrees if d == 1), nx.diameter(g), nx.radius(g), len(nx.center(g)),
                   oracle.centroid_size(g), nx.wiener_index(g), n - matching, matching,
                   oracle.domination_dp(g)]
    return values


def main():
    path, step = sys.argv[1], int(sys.argv[2])
    with open(path, "rb") as f:
        lines = [line.strip() for i, line in enumerate(f) if i % step == 0]
    start = time.perf_counter()
    for line in lines:
        row(nx.from_graph6_bytes(line))
    print(len(lines), time.perf_counter() - start)


main()
