#!/usr/bin/python3
"""The columns for every graph as networkx, numpy and brute force over vertex sets give them,
one JSON object a line, as the oracle of the graph invariants test: every graph of 1..7
vertices (nauty-geng), the Petersen graph (which needs a fourth colour for its edges without
having too many of them) and random graphs of 8..12 vertices. null where a column does not apply."""
import itertools
import json
import random
import subprocess
import sys
from fractions import Fraction

import networkx as nx
import numpy as np
from networkx.algorithms.isomorphism import GraphMatcher


def exact_rank(rows):
    m = [[Fraction(x) for x in r] for r in rows]
    rank, cols = 0, len(m[0]) if m else 0
    for c in range(cols):
        pivot = next((r for r in range(rank, len(m)) if m[r][c] != 0), None)
        if pivot is None:
            continue
        m[rank], m[pivot] = m[pivot], m[rank]
        for r in range(len(m)):
            if r != rank and m[r][c] != 0:
                f = m[r][c] / m[rank][c]
                m[r] = [a - f * b for a, b in zip(m[r], m[rank])]
        rank += 1
    return rank


def determinant(rows):
    m = [[Fraction(x) for x in r] for r in rows]
    det = Fraction(1)
    for c in range(len(m)):
        pivot = next((r for r in range(c, len(m)) if m[r][c] != 0), None)
        if pivot is None:
            return Fraction(0)
        if pivot != c:
            m[c], m[pivot] = m[pivot], m[c]
            det = -det
        det *= m[c][c]
        for r in range(c + 1, len(m)):
            f = m[r][c] / m[c][c]
            m[r] = [a - f * b for a, b in zip(m[r], m[c])]
    return det


def girth(g):
    # A shortest cycle through edge uv is a shortest u-v path without that edge, plus the edge.
    best = None
    for u, v in g.edges():
        h = g.copy()
        h.remove_edge(u, v)
        if nx.has_path(h, u, v):
            length = nx.shortest_path_length(h, u, v) + 1
            best = length if best is None else min(best, length)
    return best


def longest_cycle(g):
    # Paths by vertex sets: ends[mask] = the ends of paths from the set's least vertex over mask.
    n, best = g.number_of_nodes(), 0
    adj = [sum(1 << w for w in g[v]) for v in range(n)]
    for s in range(n):
        ends = {1 << s: 1 << s}
        for mask in sorted(range(1 << n), key=lambda m: bin(m).count("1")):
            if mask not in ends or mask & ((1 << s) - 1):
                continue
            size = bin(mask).count("1")
            for v in range(n):
                if not ends[mask] >> v & 1:
                    continue
                if size >= 3 and adj[v] >> s & 1:
                    best = max(best, size)
                for w in range(s + 1, n):
                    if adj[v] >> w & 1 and not mask >> w & 1:
                        ends[mask | 1 << w] = ends.get(mask | 1 << w, 0) | 1 << w
    return best


def colourable(g, k):
    nodes = sorted(g, key=lambda v: -g.degree(v))
    colour = {}

    def place(i):
        if i == len(nodes):
            return True
        v = nodes[i]
        for c in range(k):
            if all(colour.get(w) != c for w in g[v]):
                colour[v] = c
                if place(i + 1):
                    return True
                del colour[v]
        return False

    return place(0)


def chromatic_number(g):
    return next(k for k in range(g.number_of_nodes() + 1) if colourable(g, k))


def edge_colourable(g, k):
    # Each colour is a matching of at most n/2 edges; colours not used yet are interchangeable,
    # so an edge takes at most one new colour.
    rank = {v: i for i, v in enumerate(sorted(g, key=lambda v: -g.degree(v)))}
    edges = sorted((tuple(sorted(e, key=rank.get)) for e in g.edges()), key=lambda e: (rank[e[0]], rank[e[1]]))
    if len(edges) > k * (g.number_of_nodes() // 2):
        return False
    at = {v: set() for v in g}

    def place(i, used):
        if i == len(edges):
            return True
        u, v = edges[i]
        for c in range(min(used + 1, k)):
            if c not in at[u] and c not in at[v]:
                at[u].add(c)
                at[v].add(c)
                if place(i + 1, max(used, c + 1)):
                    return True
                at[u].discard(c)
                at[v].discard(c)
        return False

    return place(0, 0)


def chromatic_index(g):
    return next(k for k in range(g.number_of_edges() + 1) if edge_colourable(g, k))


def induced(g, kind):
    best = None
    for size in range(1, g.number_of_nodes() + 1):
        for s in itertools.combinations(g, size):
            h = g.subgraph(s)
            degrees = [d for _, d in h.degree()]
            if not nx.is_connected(h):
                continue
            if kind == "path" and max(degrees) <= 2 and h.number_of_edges() == size - 1:
                best = size - 1
            if kind == "cycle" and size >= 3 and all(d == 2 for d in degrees):
                best = size
    return best


def domination(g):
    nodes = list(g)
    for k in range(1, len(nodes) + 1):
        for s in itertools.combinations(nodes, k):
            if nx.is_dominating_set(g, s):
                return k


def claw_free(g):
    for v in g:
        for a, b, c in itertools.combinations(g[v], 3):
            if not (g.has_edge(a, b) or g.has_edge(a, c) or g.has_edge(b, c)):
                return False
    return True


def orbits(g):
    seen = {v: {v} for v in g}
    for m in GraphMatcher(g, g).isomorphisms_iter():
        for v, w in m.items():
            seen[v].add(w)
    return len({frozenset(o) for o in seen.values()})


def record(g, kind):
    g = nx.convert_node_labels_to_integers(g)
    n, m = g.number_of_nodes(), g.number_of_edges()
    connected = nx.is_connected(g)
    forest = nx.is_forest(g)
    rec = {"kind": kind, "n": n, "edges": [list(e) for e in g.edges()]}
    rec["density"] = str(Fraction(2 * m, n * (n - 1))) if n > 1 else "0"
    rec["average_degree"] = str(Fraction(2 * m, n))
    rec["is_regular"] = nx.is_regular(g)
    rec["number_of_triangles"] = sum(nx.triangles(g).values()) // 3
    rec["degree_sequence"] = " ".join(str(d) for d in sorted((d for _, d in g.degree()), reverse=True))
    rec["diameter"] = nx.diameter(g) if connected else None
    rec["radius"] = nx.radius(g) if connected else None
    rec["wiener_index"] = int(nx.wiener_index(g)) if connected else None
    rec["girth"] = girth(g)
    cycle = longest_cycle(g)
    rec["circumference"] = cycle or None
    rec["is_bipartite"] = nx.is_bipartite(g)
    rec["is_planar"] = nx.check_planarity(g)[0]
    rec["is_eulerian"] = nx.is_eulerian(g)
    rec["is_hamiltonian"] = cycle == n
    rec["is_claw_free"] = claw_free(g)
    rec["is_chordal"] = nx.is_chordal(g)
    rec["vertex_connectivity"] = nx.node_connectivity(g)
    rec["edge_connectivity"] = nx.edge_connectivity(g)
    adjacency = nx.to_numpy_array(g, nodelist=range(n))
    laplacian = np.diag(adjacency.sum(axis=1)) - adjacency
    rec["number_of_spanning_trees"] = str(determinant(laplacian[1:, 1:].astype(int).tolist()).numerator)
    rec["clique_number"] = max(len(c) for c in nx.find_cliques(g))
    rec["independence_number"] = max(len(c) for c in nx.find_cliques(nx.complement(g)))
    rec["chromatic_number"] = chromatic_number(g)
    rec["chromatic_index"] = chromatic_index(g)
    rec["domination_number"] = domination(g)
    rec["matching_number"] = len(nx.max_weight_matching(g, maxcardinality=True))
    rec["longest_induced_path"] = induced(g, "path")
    rec["longest_induced_cycle"] = None if forest else induced(g, "cycle")
    spectrum = np.linalg.eigvalsh(adjacency)
    rec["spectral_radius"] = float(spectrum[-1])
    rec["second_largest_eigenvalue"] = float(spectrum[-2]) if n > 1 else None
    rec["smallest_eigenvalue"] = float(spectrum[0])
    rec["energy"] = float(np.abs(spectrum).sum())
    lap = np.linalg.eigvalsh(laplacian)
    rec["algebraic_connectivity"] = float(lap[1]) if n > 1 else None
    rec["laplacian_spectral_radius"] = float(lap[-1])
    rec["number_of_zero_eigenvalues"] = n - exact_rank(adjacency.astype(int).tolist())
    rec["number_of_vertex_orbits"] = orbits(g)
    return rec


def main():
    out = sys.stdout
    for n in range(1, 8):
        lines = subprocess.run(["nauty-geng", "-q", str(n)], capture_output=True, check=True).stdout
        for line in lines.split():
            out.write(json.dumps(record(nx.from_graph6_bytes(line), "geng")) + "\n")
    out.write(json.dumps(record(nx.petersen_graph(), "named")) + "\n")
    rnd = random.Random(26)
    for n in range(8, 13):
        for p in (0.2, 0.35, 0.5, 0.7, 0.9):
            for _ in range(2):
                out.write(json.dumps(record(nx.gnp_random_graph(n, p, seed=rnd.randrange(1 << 30)), "random")) + "\n")


if __name__ == "__main__":
    main()
