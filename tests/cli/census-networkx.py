#!/usr/bin/python3
"""quenlor-cli census against networkx on every tree of 1..12 vertices: counts, histograms,
extremes and their witnesses of every column, a joint histogram and a condition (the automorphism
counts against nauty-countg); and the counts up to 20 vertices against nauty-gentreeg.
Arguments: the quenlor-cli program and a scratch folder."""
import itertools
import json
import subprocess
import sys
from collections import Counter

import networkx as nx

cli, scratch = sys.argv[1], sys.argv[2]
COLUMNS = ["order", "size", "number_of_components", "min_degree", "max_degree", "cyclomatic_number", "is_tree",
           "leaves", "diameter", "radius", "center_size", "centroid_size", "automorphisms", "wiener_index",
           "independence_number", "matching_number", "domination_number"]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def domination_number(t):
    nodes = list(t.nodes)
    closed = {v: (1 << v) | sum(1 << u for u in t[v]) for v in nodes}
    everything = (1 << len(nodes)) - 1
    for k in range(1, len(nodes) + 1):
        for chosen in itertools.combinations(nodes, k):
            covered = 0
            for v in chosen:
                covered |= closed[v]
            if covered == everything:
                return k


def invariants(t):
    n = t.number_of_nodes()
    degrees = [d for _, d in t.degree()]
    single = n == 1
    return {
        "order": n,
        "size": t.number_of_edges(),
        "number_of_components": nx.number_connected_components(t),
        "min_degree": min(degrees),
        "cyclomatic_number": t.number_of_edges() - n + nx.number_connected_components(t),
        "is_tree": int(nx.is_tree(t)),
        "center_size": len(nx.center(t)),
        # In a tree the centroid is the vertex set of least total distance.
        "centroid_size": len(nx.barycenter(t)),
        "leaves": sum(1 for d in degrees if d == 1),
        "max_degree": max(degrees),
        "diameter": 0 if single else nx.diameter(t),
        "radius": 0 if single else nx.radius(t),
        "wiener_index": int(nx.wiener_index(t)),
        "independence_number": max(len(c) for c in nx.find_cliques(nx.complement(t))),
        "matching_number": len(nx.max_weight_matching(t, maxcardinality=True)),
        "domination_number": domination_number(t),
    }


def trees(n):
    if n == 1:
        g = nx.Graph()
        g.add_node(0)
        return [g]
    return list(nx.nonisomorphic_trees(n))


def automorphism_counts(n, graph6=None):
    """Group size -> number of trees, from nauty: of all trees of order n, or of one graph6 tree."""
    if graph6 is None:
        trees_text = subprocess.run(["nauty-gentreeg", "-q", str(n)], capture_output=True, text=True).stdout
    else:
        trees_text = graph6 + "\n"
    out = subprocess.run(["nauty-countg", "--a", "-q"], input=trees_text, capture_output=True, text=True).stdout
    sizes = {}
    for line in out.splitlines():
        words = line.split()
        if len(words) >= 4 and words[1] == "graphs" and words[3].startswith("groupsize="):
            sizes[int(words[3].split("=")[1])] = int(words[0])
        elif len(words) >= 3 and words[1] == "graph" and words[3].startswith("groupsize="):
            sizes[int(words[3].split("=")[1])] = int(words[0])
    return sizes


def from_graph6(text):
    return nx.from_graph6_bytes(text.encode())


WHERE = "leaves >= diameter and not (max_degree == 3 or wiener_index < 50)"


def holds(v):
    return v["leaves"] >= v["diameter"] and not (v["max_degree"] == 3 or v["wiener_index"] < 50)


out = f"{scratch}/census-1-12.json"
subprocess.run([cli, "census", "1", "12", "--columns", ",".join(COLUMNS), "--pair", "diameter,wiener_index",
                "--where", WHERE, "--threads", "3", "--out", out, "--matches", f"{scratch}/matches.txt"], check=True)
result = json.load(open(out))
# Every match, one line each: graph6 and the columns' values, order after order in the census's order.
matched = {}
for line in open(f"{scratch}/matches.txt"):
    text, *values = line.rstrip("\n").split("\t")
    matched.setdefault(ord(text[0]) - 63, []).append((text, values))
check(sorted(matched) == sorted(matched, key=lambda n: list(matched).index(n)), "matches out of order")
check(result["manifest"]["part"] == "1/1", "the part of a whole run")
for order in result["orders"]:
    n = order["order"]
    rows = [invariants(t) for t in trees(n)]
    check(order["trees"] == len(rows), f"order {n}: {order['trees']} trees, networkx has {len(rows)}")
    check(result["manifest"]["trees"][str(n)] == len(rows), f"order {n}: the manifest's count")
    group_sizes = automorphism_counts(n)
    for name in COLUMNS:
        values = [r[name] if name != "automorphisms" else None for r in rows]
        if name == "automorphisms":
            values = [size for size, count in group_sizes.items() for _ in range(count)]
        col = order["columns"][name]
        want = sorted(Counter(values).items())
        check([tuple(e) for e in col["histogram"]] == want, f"order {n} {name}: histogram {col['histogram']} != {want}")
        check(col["min"] == min(values) and col["max"] == max(values), f"order {n} {name}: extremes")
        for side in ("min", "max"):
            index, text = col[side + "_tree"]
            witness = from_graph6(text)
            check(nx.is_tree(witness) and witness.number_of_nodes() == n, f"order {n} {name}: {side} witness is no tree")
            value = automorphism_counts(n, text).popitem()[0] if name == "automorphisms" else invariants(witness)[name]
            check(value == col[side], f"order {n} {name}: the {side} witness has another value")
            check(1 <= index <= len(rows), f"order {n} {name}: witness number {index}")
    joint = Counter((r["diameter"], r["wiener_index"]) for r in rows)
    cells = order["pair"]["cells"]
    check({(a, b): c for a, b, c, _, _ in cells} == dict(joint), f"order {n}: joint histogram")
    for a, b, _, _, text in cells:
        v = invariants(from_graph6(text))
        check((v["diameter"], v["wiener_index"]) == (a, b), f"order {n}: the witness of cell {a},{b}")
    matching = [r for r in rows if holds(r)]
    where = order["where"]
    check(where["count"] == len(matching), f"order {n}: {where['count']} trees meet the condition, networkx has {len(matching)}")
    check(len(where["first"]) == min(100, len(matching)), f"order {n}: the listed trees")
    for index, text in where["first"]:
        g = from_graph6(text)
        check(holds(invariants(g)), f"order {n}: listed tree {index} does not meet the condition")
    indices = [e[0] for e in where["first"]]
    check(indices == sorted(set(indices)), f"order {n}: listed trees out of order")
    lines = matched.get(n, [])
    check(len(lines) == len(matching), f"order {n}: {len(lines)} lines of matches, networkx has {len(matching)}")
    check(len({t for t, _ in lines}) == len(lines), f"order {n}: a match listed twice")
    check([t for t, _ in lines[:100]] == [t for _, t in where["first"]], f"order {n}: the matches begin otherwise than the listed trees")
    for text, values in lines:
        v = invariants(from_graph6(text))
        check(holds(v), f"order {n}: match {text} does not meet the condition")
        want = [("true" if v[name] else "false") if name == "is_tree" else str(v[name])
                for name in COLUMNS if name != "automorphisms"]
        got = [x for name, x in zip(COLUMNS, values) if name != "automorphisms"]
        check(len(values) == len(COLUMNS) and got == want, f"order {n}: match {text} has values {values}")

# The counts further up, against nauty's generator (each run checks them against its own table).
out = f"{scratch}/census-1-20.json"
subprocess.run([cli, "census", "1", "20", "--columns", "leaves", "--out", out], check=True)
counts = json.load(open(out))["manifest"]["trees"]
for n in range(1, 21):
    nauty = subprocess.run(["nauty-gentreeg", "-u", str(n)], capture_output=True, text=True).stderr
    check(f" {counts[str(n)]} trees" in nauty, f"order {n}: {counts[str(n)]} trees, nauty says {nauty.strip()}")

for f in failures[:30]:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
