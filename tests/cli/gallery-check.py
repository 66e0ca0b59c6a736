#!/usr/bin/python3
"""quenlor-cli gallery, read back with other tools: pdfinfo counts the PDF's pages and pdftotext
finds every label in order; an XML parser finds one group per graph on each SVG page, each
holding a picture; pdflatex compiles a TikZ page. The graphs are nauty's trees (an independent
list), and --where is checked against networkx's diameters.
Arguments: the quenlor-cli program and the folder of sample libraries."""
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import networkx as nx

cli, data = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


# All trees of 10 vertices (106), from nauty, as a library.
trees = os.path.join(work, "trees10.s6")
with open(trees, "w") as f:
    f.write(subprocess.run(["nauty-gentreeg", "-q", "10"], capture_output=True, text=True, check=True).stdout)
library = os.path.join(work, "trees10.drg")
check(run("convert", trees, library).returncode == 0, "convert")
graphs = [nx.from_sparse6_bytes(line.encode()) for line in open(trees).read().split()]
check(len(graphs) == 106, "106 trees of 10 vertices")

# PDF: pages as the command says, every label in order.
pdf = os.path.join(work, "all.pdf")
r = run("gallery", library, pdf, "--columns-per-row", "6")
check(r.returncode == 0, "gallery pdf: " + r.stderr)
summary = json.loads(r.stdout)
per_page = summary["columns"] * summary["rows"]
check(summary["graphs"] == 106 and summary["columns"] == 6, "summary " + r.stdout)
check(summary["pages"] == -(-106 // per_page), "page count " + r.stdout)
info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
check(pages == summary["pages"], f"pdfinfo pages {pages} vs {summary['pages']}")
check(re.search(r"^Page size:\s+595(\.\d+)? x 842(\.\d+)? pts", info, re.M) is not None, "A4: " + info)
text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
labels = re.findall(r"\b(\d+)\s+G(\d+)\b", text)
check([int(a) for a, b in labels] == list(range(1, 107)) and all(a == b for a, b in labels),
      f"labels in order: {labels[:8]}... ({len(labels)})")
# Each page holds exactly its share of labels.
for p in range(1, pages + 1):
    page_text = subprocess.run(["pdftotext", "-f", str(p), "-l", str(p), pdf, "-"], capture_output=True,
                               text=True).stdout
    expected = min(per_page, 106 - (p - 1) * per_page)
    check(len(re.findall(r"\bG\d+\b", page_text)) == expected, f"labels on page {p}")

# --where and a column in the label, against networkx's diameters.
kept = [k + 1 for k, g in enumerate(graphs) if nx.diameter(g) <= 4]
where = os.path.join(work, "where.pdf")
r = run("gallery", library, where, "--where", "diameter <= 4", "--label", "number,diameter")
check(r.returncode == 0, "gallery --where: " + r.stderr)
check(json.loads(r.stdout)["graphs"] == len(kept), "kept count")
text = subprocess.run(["pdftotext", "-layout", where, "-"], capture_output=True, text=True).stdout
found = [(int(a), int(b)) for a, b in re.findall(r"\b(\d+)\s+diameter=(\d+)", text)]
check([a for a, b in found] == kept, "the graphs the condition keeps, in order")
check(all(b == nx.diameter(graphs[a - 1]) for a, b in found), "diameters in the labels")

# SVG: one file a page, one group per graph holding its picture and its label.
svg = os.path.join(work, "all.svg")
r = run("gallery", library, svg, "--columns-per-row", "4")
check(r.returncode == 0, "gallery svg: " + r.stderr)
summary = json.loads(r.stdout)
files = summary["files"]
check(len(files) == summary["pages"] > 1, "a file a page")
check(all(os.path.basename(f).startswith("all-") and f.endswith(".svg") for f in files), str(files))
ns = {"s": "http://www.w3.org/2000/svg"}
seen = []
for f in files:
    root = ET.parse(f).getroot()
    groups = root.findall("s:g[@class='graph']", ns)
    check(0 < len(groups) <= summary["columns"] * summary["rows"], f"groups on {f}")
    for g in groups:
        seen.append(int(g.get("id").split("-")[1]))
        check(g.find("s:g", ns) is not None and len(list(g.find("s:g", ns))) > 0, "a picture in " + g.get("id"))
        check(g.find("s:text", ns).text.startswith(g.get("id").split("-")[1] + " "), "label of " + g.get("id"))
check(seen == list(range(1, 107)), "one group per graph, in order")

# TikZ: a page compiles.
tex = os.path.join(work, "page.tex")
r = run("gallery", library, tex, "--where", "diameter == 3")
check(r.returncode == 0 and len(json.loads(r.stdout)["files"]) == 1, "gallery tex: " + r.stderr)
doc = os.path.join(work, "doc.tex")
with open(doc, "w") as f:
    f.write("\\documentclass{article}\\usepackage[margin=1cm]{geometry}\\usepackage{tikz}\\begin{document}"
            "\\input{page.tex}\\end{document}\n")
latex = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "doc.tex"], cwd=work,
                       capture_output=True, text=True)
check(latex.returncode == 0, "pdflatex: " + latex.stdout[-600:])

# Names that TeX or XML would act on, and graphs that are not trees, draw and label safely.
mixed = os.path.join(data, "non-trees.drg")
for out in ("mixed.svg", "mixed.tex", "mixed.pdf"):
    r = run("gallery", mixed, os.path.join(work, out), "--label", "number,name,is_tree")
    check(r.returncode == 0, out + ": " + r.stderr)
ET.parse(os.path.join(work, "mixed.svg"))

# Mistakes are refused with a message and write nothing.
for args, what in ((["--label", "number,diamter"], "unknown label part"), (["--where", "diameter <"], "bad condition"),
                   (["--columns-per-row", "0"], "no columns"), (["--where", "order > 99"], "nothing kept")):
    out = os.path.join(work, "refused.pdf")
    r = run("gallery", library, out, *args)
    check(r.returncode == 1 and r.stderr and not os.path.exists(out), what + ": " + r.stderr)
r = run("gallery", library, os.path.join(work, "x.png"))
check(r.returncode == 1 and ".pdf" in r.stderr, "png refused")

print("gallery-check:", "FAILED" if failures else "ok")
sys.exit(1 if failures else 0)
