#!/usr/bin/env python3
"""The second competitor of tree-embed: networkx's GraphMatcher monomorphism search on the same
input file, counting or listing (at most --max-lines lines, default 1000000) into the report.
usage: networkx-embed.py [--count-only] [--max-lines N] INPUT REPORT"""
import sys

import networkx as nx
from networkx.algorithms import isomorphism


def read_graphs(path):
    words = open(path, encoding="latin-1").read().split()
    graphs, at = [], 0
    while at < len(words):
        at += 1  # name
        n = int(words[at])
        at += 1
        g = nx.Graph()
        g.add_nodes_from(range(1, n + 1))
        for v in range(1, n + 1):
            while words[at] != "0":
                g.add_edge(v, int(words[at]))
                at += 1
            at += 1
        at += 1  # the * line
        graphs.append(g)
    return graphs


def main():
    args = sys.argv[1:]
    count_only = "--count-only" in args
    max_lines = 1000000
    if "--max-lines" in args:
        max_lines = int(args[args.index("--max-lines") + 1])
    files = [a for i, a in enumerate(args) if not a.startswith("--") and (i == 0 or args[i - 1] != "--max-lines")]
    pattern, host = read_graphs(files[0])
    matcher = isomorphism.GraphMatcher(host, pattern)
    found = 0
    with open(files[1], "w", newline="") as out:
        k = pattern.number_of_nodes()
        for mapping in matcher.subgraph_monomorphisms_iter():
            found += 1
            if not count_only:
                inverse = {p: h for h, p in mapping.items()}
                out.write(" ".join("%d->%d" % (v, inverse[v]) for v in range(1, k + 1)) + "\r\n")
                if max_lines and found >= max_lines:
                    break
        out.write("%d\r\n" % found)


main()
