#!/usr/bin/python3
"""quenlor-cli table and duplicates against networkx: every tree of 1..12 vertices and random
trees of 100..1000 vertices, each row's columns recomputed by networkx from the row's graph6;
--where, --sort and the three formats; duplicates on a library of shuffled relabelled copies.
Usage: table-networkx.py QUENLOR_CLI"""
import csv
import runpy
import types
import io
import json
import os
import random
import subprocess
import sys
import tempfile

import networkx as nx

HERE = os.path.dirname(os.path.abspath(__file__))
oracle = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "..", "core", "invariants", "networkx-invariants.py")))

CLI = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def run(*args, status=0):
    done = subprocess.run([CLI, *args], capture_output=True, text=True)
    check(done.returncode == status, f"{args}: exit {done.returncode}, stderr {done.stderr}")
    return done


def library(folder, name, graphs):
    g6 = os.path.join(folder, name + ".g6")
    with open(g6, "wb") as f:
        for g in graphs:
            f.write(nx.to_graph6_bytes(g, header=False))
    drg = os.path.join(folder, name + ".drg")
    run("convert", g6, drg)
    return drg


def tsv(text):
    lines = text.rstrip("\n").split("\n")
    header = lines[0].split("\t")
    return header, [dict(zip(header, line.split("\t"))) for line in lines[1:]]


def expected_text(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    return str(value)


def table_against_networkx(folder):
    trees = [t for n in range(1, 13) for t in oracle.all_trees(n)] + list(oracle.random_trees(29))
    lib = library(folder, "trees", trees)
    columns = "order,size,number_of_components,min_degree,max_degree,cyclomatic_number,is_tree,leaves," \
              "diameter,radius,center_size,centroid_size,automorphisms,wiener_index,independence_number," \
              "matching_number,domination_number,canonical_form"
    header, rows = tsv(run("table", lib, "--columns", columns).stdout)
    check(header == ["number", "name"] + columns.split(",") + ["graph6"], f"header {header}")
    check(len(rows) == len(trees), f"{len(rows)} rows for {len(trees)} trees")
    records = []
    for k, (row, tree) in enumerate(zip(rows, trees), start=1):
        check(row["number"] == str(k) and row["name"] == f"G{k}", f"row {k} is {row['number']} {row['name']}")
        g = nx.from_graph6_bytes(row["graph6"].encode())
        check(nx.utils.graphs_equal(g, nx.convert_node_labels_to_integers(tree)), f"graph6 of row {k}")
        rec = oracle.tree_record(g, "tree", False)
        records.append(rec)
        for name, value in rec.items():
            if name in row:
                check(row[name] == expected_text(value), f"row {k} {name}: {row[name]} != {value}")
    forms = [row["canonical_form"] for row in rows]
    check(len(set(forms)) == len(forms), "canonical forms of non-isomorphic trees repeat")

    where = "diameter <= 4 and leaves == 5 or max_degree >= 9"
    _, chosen = tsv(run("table", lib, "--columns", "diameter", "--where", where).stdout)
    wanted = [str(k) for k, r in enumerate(records, start=1)
              if (r["diameter"] <= 4 and r["leaves"] == 5) or r["max_degree"] >= 9]
    check([r["number"] for r in chosen] == wanted, "--where chose other rows")
    check(list(chosen[0].keys()) == ["number", "name", "diameter", "graph6"], "--where added shown columns")

    _, by_wiener = tsv(run("table", lib, "--columns", "order", "--sort", "-wiener_index").stdout)
    order = sorted(range(len(records)), key=lambda i: -records[i]["wiener_index"])
    check([r["number"] for r in by_wiener] == [str(i + 1) for i in order], "--sort -wiener_index")

    small = run("table", lib, "--where", "order <= 6").stdout
    as_json = json.loads(run("table", lib, "--where", "order <= 6", "--format", "json").stdout)
    as_csv = list(csv.DictReader(io.StringIO(run("table", lib, "--where", "order <= 6", "--format", "csv").stdout)))
    _, as_tsv = tsv(small)
    check(len(as_json) == len(as_tsv) == len(as_csv) == 14, "formats differ in rows")
    for j, c, t in zip(as_json, as_csv, as_tsv):
        check(c == t, f"csv {c} != tsv {t}")
        check({k: expected_text(v) for k, v in j.items()} == t, f"json {j} != tsv {t}")


def duplicates_against_networkx(folder):
    rnd = random.Random(3)
    originals = [g for g in nx.graph_atlas_g() if 4 <= g.number_of_nodes() <= 6]
    originals += list(oracle.all_trees(10))
    entries = []  # (original index, graph)
    for i, g in enumerate(originals):
        for _ in range(rnd.choice([1, 1, 2, 3])):
            nodes = list(g)
            shuffled = nodes[:]
            rnd.shuffle(shuffled)
            entries.append((i, nx.relabel_nodes(g, dict(zip(nodes, shuffled)))))
    rnd.shuffle(entries)
    lib = library(folder, "copies", [g for _, g in entries])
    found = json.loads(run("duplicates", lib).stdout)
    by_original = {}
    for k, (i, _) in enumerate(entries, start=1):
        by_original.setdefault(i, []).append(k)
    wanted = sorted(members for members in by_original.values() if len(members) > 1)
    got = sorted([m["number"] for m in group] for group in found["groups"])
    check(got == wanted, "duplicates grouped other graphs than networkx's classes")
    check(found["classes"] == len(originals) and found["count"] == len(entries), "class count")
    check(all(m["name"] == f"G{m['number']}" for group in found["groups"] for m in group), "names")


def refusals(folder):
    lib = library(folder, "one", [nx.path_graph(3)])
    check(run("table", lib, "--where", "diamter < 3", status=1).stderr ==
          "quenlor-cli: --where: position 1: unknown column 'diamter'\n", "unknown column message")
    check(run("table", lib, "--columns", "order,wiener", status=1).stderr ==
          "quenlor-cli: --columns: unknown column 'wiener'\n", "unknown --columns message")
    check(run("table", lib, "--format", "xml", status=1).returncode == 1, "--format xml accepted")
    check(run("table", lib, "--where", status=1).returncode == 1, "--where without a value")
    check(run("table", os.path.join(folder, "missing.drg"), status=1).returncode == 1, "missing library")
    check(json.loads(run("table", lib, "--where", "false", "--format", "json").stdout) == [], "empty json")


def sample_non_trees():
    lib = os.path.join(HERE, "..", "..", "workspace", "data", "non-trees.drg")
    _, rows = tsv(run("table", lib, "--columns", "order,size,is_tree,diameter,automorphisms").stdout)
    got = {r["name"]: (r["order"], r["size"], r["is_tree"], r["diameter"], r["automorphisms"], r["graph6"])
           for r in rows}
    check(got["Cycle"] == ("5", "5", "false", "2", "10", "Dhc"), f"Cycle {got['Cycle']}")
    check(got["OneWay"] == ("3", "", "", "", "", ""), f"asymmetric lists give more than the order: {got['OneWay']}")
    check(got["NoVertices"] == ("0", "0", "false", "", "1", "?"), f"NoVertices {got['NoVertices']}")
    check(got["SelfListed"][5].startswith(":"), "a loop is written as sparse6")


with tempfile.TemporaryDirectory() as folder:
    sample_non_trees()
    table_against_networkx(folder)
    duplicates_against_networkx(folder)
    refusals(folder)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
