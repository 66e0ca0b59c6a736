#!/usr/bin/python3
"""quenlor-cli render to GraphML, DOT and TikZ, read back: networkx reads the GraphML and (through
pydot) the DOT file as the graph that `show` lists, with the vertex numbers, the drawing's places
and the graph's name; pdflatex compiles every TikZ picture, whose nodes and lines are the graph's.
Arguments: the quenlor-cli program and the folder of sample libraries."""
import json
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter

import networkx as nx

cli, data = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
failures = []


def run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def edges_of(document):
    found = Counter()
    for vertex in document["vertices"]:
        for u in vertex["neighbours"]:
            if u >= vertex["v"]:
                found[(vertex["v"], u)] += 1
    return found


def places_of(document):
    return {v["v"]: (v["x"] if v["x"] is not None else 30, v["y"] if v["y"] is not None else 20)
            for v in document["vertices"]}


def check(label, condition):
    if not condition:
        failures.append(label)


libraries = [os.path.join(data, "trees.drg"), os.path.join(data, "non-trees.drg")]
trees = os.path.join(work, "trees.s6")
with open(trees, "w") as out:
    for n in range(1, 9):
        out.write(subprocess.run(["nauty-gentreeg", "-q", str(n)], capture_output=True, text=True).stdout)
libraries.append(trees)

pictures = []
for library in libraries:
    count = json.loads(run("index", library).stdout)["count"]
    for k in range(1, count + 1):
        shown = run("show", library, str(k))
        document = json.loads(shown.stdout)
        if not document["symmetric"]:
            continue
        label = f"{os.path.basename(library)} {k}"
        base = os.path.join(work, f"g{len(pictures)}")
        for extension in ("graphml", "dot", "tex"):
            rendered = run("render", library, str(k), f"{base}.{extension}")
            check(f"{label}: render .{extension}: {rendered.stderr}", rendered.returncode == 0)
        pictures.append(base + ".tex")
        edges, places, n = edges_of(document), places_of(document), document["vertexCount"]

        g = nx.read_graphml(base + ".graphml")
        check(f"{label}: GraphML name", g.graph.get("name") == document["name"])
        check(f"{label}: GraphML nodes", sorted(g.nodes) == sorted(str(v) for v in range(1, n + 1)))
        check(f"{label}: GraphML numbers and places",
              all(g.nodes[str(v)]["number"] == v and (g.nodes[str(v)]["x"], g.nodes[str(v)]["y"]) == places[v]
                  for v in range(1, n + 1)))
        check(f"{label}: GraphML edges",
              Counter(tuple(sorted((int(a), int(b)))) for a, b in g.edges()) == edges)

        d = nx.nx_pydot.read_dot(base + ".dot")
        check(f"{label}: DOT name", d.name == document["name"])
        check(f"{label}: DOT nodes", sorted(d.nodes) == sorted(str(v) for v in range(1, n + 1)))
        check(f"{label}: DOT places",
              all((int(d.nodes[str(v)]["x"]), int(d.nodes[str(v)]["y"])) == places[v] for v in range(1, n + 1)))
        check(f"{label}: DOT edges", Counter(tuple(sorted((int(a), int(b)))) for a, b in d.edges()) == edges)

        tikz = open(base + ".tex").read()
        nodes = {int(v): (int(x), int(y)) for v, x, y in
                 re.findall(r"\\node\[vertex[^\]]*\] \(v(\d+)\) at \((-?\d+),(-?\d+)\)", tikz)}
        check(f"{label}: TikZ nodes at the drawing's places", nodes == places)
        lines = Counter(tuple(sorted((int(a), int(b)))) for a, b in
                        re.findall(r"\\draw\[\w+\] \(v(\d+)\) (?:--|to\[loop above\]) \(v(\d+)\)", tikz))
        check(f"{label}: TikZ lines", lines == edges)

# All pictures in one document: each must compile.
document = os.path.join(work, "all.tex")
with open(document, "w") as out:
    out.write("\\documentclass{article}\n\\usepackage{tikz}\n\\begin{document}\n")
    for picture in pictures:
        out.write(f"\\input{{{picture}}}\\par\n")
    out.write("\\end{document}\n")
latex = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "all.tex"], cwd=work,
                       capture_output=True, text=True)
check("pdflatex: " + latex.stdout[-2000:], latex.returncode == 0)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(pictures)} graphs exported and read back")
