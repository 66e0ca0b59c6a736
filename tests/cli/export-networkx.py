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

# --width CM is the width of the picture's box, marks included, measured by TeX; a drawing too tall
# for TeX's lengths at that width (a path of 2000 vertices) is made narrower, with a warning, and
# still compiles.
path = os.path.join(work, "path.edges")
with open(path, "w") as out:
    out.write("2000 1999\n" + "".join(f"{v} {v + 1}\n" for v in range(1999)))
subprocess.run([cli, "convert", path, os.path.join(work, "path.drg")], check=True, capture_output=True)
sized = {}
for name, library, k, width in [("spider", "trees.drg", 4, 12), ("star", "trees.drg", 3, 12),
                                ("wide", "trees.drg", 6, 12), ("deep", "trees.drg", 5, 3.5),
                                ("path", os.path.join(work, "path.drg"), 1, 12)]:
    picture = os.path.join(work, f"sized-{name}.tex")
    rendered = run("render", os.path.join(data, library), str(k), picture, "--width", str(width))
    check(f"render {name}: {rendered.stderr}", rendered.returncode == 0)
    sized[name] = (picture, width, rendered.stderr)
check("the tall path's warning: " + sized["path"][2], "narrower" in sized["path"][2])
check("a warning for a picture that fits: " + sized["star"][2], sized["star"][2] == "")
with open(os.path.join(work, "sizes.tex"), "w") as out:
    out.write("\\documentclass{article}\n\\usepackage{tikz}\n\\newsavebox\\pic\n\\begin{document}\n")
    for name, (picture, _, _) in sized.items():
        out.write(f"\\sbox\\pic{{\\input{{{picture}}}}}\\typeout{{SIZE {name} \\the\\wd\\pic\\space"
                  f"\\the\\ht\\pic\\space\\the\\dp\\pic}}\n")
    out.write("\\end{document}\n")
latex = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "sizes.tex"], cwd=work,
                       capture_output=True, text=True)
check("pdflatex sizes: " + latex.stdout[-2000:], latex.returncode == 0)
points_per_cm = 72.27 / 2.54
measured = {name: [float(v) for v in (w, h, d)] for name, w, h, d in
            re.findall(r"SIZE (\w+) ([\d.]+)pt ([\d.]+)pt ([\d.]+)pt", latex.stdout)}
for name, (_, width, _) in sized.items():
    if name not in measured:
        check(f"{name}: no size measured", False)
        continue
    w, h, d = measured[name]
    if name == "path":
        check(f"path: {w / points_per_cm:.2f} cm wide", w < width * points_per_cm)
        check(f"path: {(h + d) / points_per_cm:.1f} cm tall", h + d <= 576 * points_per_cm)
    else:
        # TeX's arithmetic rounds the scaled coordinates within a third of a point.
        check(f"{name}: {w / points_per_cm:.3f} cm wide for --width {width}", abs(w - width * points_per_cm) < 0.3)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(pictures)} graphs exported and read back")
