#!/usr/bin/python3
"""quenlor-cli's commands on graph6/sparse6 streams (FILE `-`): table and duplicates give what
they give for the same graphs in a file, count gives nauty-countg's joint counts, lines that hold
no graph and a stream cut inside a line are reported, Ctrl+C leaves whole rows.
Usage: streams.py QUENLOR_CLI"""
import collections
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

CLI = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def cli(*args, stdin=b"", status=0):
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True)
    check(done.returncode == status, f"{args}: exit {done.returncode}, stderr {done.stderr[-500:]}")
    return done


def geng(*args):
    return subprocess.run(["nauty-geng", "-q", *args], capture_output=True, check=True).stdout


COLUMNS = "order,size,diameter,girth,density,chromatic_number,spectral_radius,degree_sequence,is_planar"


def table_equals_file_table(folder):
    graphs = geng("-c", "6")
    path = os.path.join(folder, "c6.g6")
    with open(path, "wb") as f:
        f.write(graphs)
    for args in ([], ["--columns", COLUMNS], ["--columns", COLUMNS, "--format", "csv"],
                 ["--columns", COLUMNS, "--format", "json"],
                 ["--columns", "girth", "--where", "is_planar and chromatic_number == 4"],
                 ["--where", "false", "--format", "json"]):
        streamed = cli("table", "-", *args, stdin=graphs).stdout
        filed = cli("table", path, *args).stdout
        check(streamed == filed, f"table - {args} differs from the file's table")
    rows = cli("table", "-", "--columns", "chromatic_number", "--where", "chromatic_number == 4", stdin=graphs)
    check(len(rows.stdout.splitlines()) > 1, "some connected graphs of 6 vertices need four colours")
    cli("table", "-", "--sort", "girth", stdin=graphs, status=1)


# countg's names for our columns, and how it writes their values.
KEYS = [("max_degree", "D", "maxdeg"), ("min_degree", "d", "mindeg"), ("radius", "z", "radius"),
        ("diameter", "Z", "diameter"), ("girth", "g", "girth"), ("is_bipartite", "b", "bipartite"),
        ("is_regular", "r", "regular"), ("number_of_triangles", "T", "triang"),
        ("clique_number", "k", "maxclique"), ("independence_number", "h", "maxindset"),
        ("automorphisms", "a", "groupsize"), ("number_of_vertex_orbits", "o", "orbits")]


def countg_counts(graphs, letters):
    out = subprocess.run(["nauty-countg", "-q", "--" + letters], input=graphs, capture_output=True,
                         check=True).stdout.decode()
    counts = {}
    for line in out.splitlines():
        m = re.match(r"\s*(\d+) graphs : (.*)", line)
        if not m:
            continue
        values = []
        for part in m.group(2).split("; "):
            if "=" in part:
                values.append(part.split("=")[1])
            else:
                values.append("false" if part.startswith("not ") else "true")
        counts[tuple(values)] = int(m.group(1))
    return counts


def our_counts(source, names, stdin=b""):
    out = cli("count", source, "--by", ",".join(names), stdin=stdin).stdout.decode()
    counts, total = {}, None
    for line in out.splitlines():
        m = re.match(r"\s*(\d+) graphs : (.*)", line)
        if m:
            # countg's girth of a forest is 0, its radius and diameter of a disconnected graph -1.
            pairs = [p.split("=", 1) for p in m.group(2).split("; ")]
            values = tuple(("0" if k == "girth" else "-1") if v == "none" else v for k, v in pairs)
            counts[values] = int(m.group(1))
        elif line.endswith("altogether"):
            total = int(line.split()[0])
    return counts, total


def count_agrees_with_countg(folder):
    for graphs, what in ((geng("7"), "all graphs of 7 vertices"), (geng("-c", "8"), "connected of 8")):
        for start in range(0, len(KEYS), 4):
            keys = KEYS[start:start + 4]
            want = countg_counts(graphs, "".join(k[1] for k in keys))
            got, total = our_counts("-", [k[0] for k in keys], graphs)
            check(got == want, f"count --by {[k[0] for k in keys]} of {what}: {sorted(got.items())[:3]}... "
                               f"against {sorted(want.items())[:3]}...")
            check(total == graphs.count(b"\n"), f"the total of {what}")
    # A file counts as its stream does; a condition counts only the graphs it keeps.
    graphs = geng("-c", "7")
    path = os.path.join(folder, "c7.g6")
    with open(path, "wb") as f:
        f.write(graphs)
    check(our_counts(path, ["chromatic_number", "girth"]) == our_counts("-", ["chromatic_number", "girth"], graphs),
          "count of a file and of its stream")
    out = cli("count", "-", "--where", "is_planar", stdin=graphs).stdout.decode()
    planar = len([1 for line in cli("table", "-", "--columns", "is_planar", stdin=graphs).stdout.decode()
                  .splitlines()[1:] if line.split("\t")[2] == "true"])
    check(out == f"{planar} graphs altogether\n", f"count --where is_planar: {out}")


def duplicates_equal_file_duplicates(folder):
    # Each graph twice, the second time relabelled by nauty's canonical labelling.
    graphs = geng("-c", "5")
    labelled = subprocess.run(["nauty-labelg", "-q"], input=graphs, capture_output=True, check=True).stdout
    stream = graphs + labelled
    path = os.path.join(folder, "twice.g6")
    with open(path, "wb") as f:
        f.write(stream)
    streamed = cli("duplicates", "-", stdin=stream).stdout.decode()
    filed = cli("duplicates", path).stdout.decode()
    check(streamed == filed.replace(path, "-"), "duplicates - differs from the file's duplicates")
    check('"classes": 21' in streamed, "21 classes of connected graphs of 5 vertices")


def bad_lines_and_cut_streams():
    good = geng("-c", "4").splitlines()
    stream = b"\n".join([good[0], b"not a graph!", good[1], b"", b"&Cxx", good[2]]) + b"\n"
    done = cli("table", "-", "--columns", "order", stdin=stream)
    rows = done.stdout.decode().splitlines()[1:]
    check([r.split("\t")[0] for r in rows] == ["1", "2", "3"], f"graphs numbered from 1 in order: {rows}")
    err = done.stderr.decode()
    check("-: line 2:" in err and "-: line 5:" in err and "line 4" not in err,
          f"the lines that hold no graph by number: {err}")
    # A stream that ends inside a line counts what came before and says where it stopped.
    cut = b"\n".join(good[:3]) + b"\n" + good[3][:2]
    done = cli("count", "-", "--by", "order", stdin=cut, status=1)
    check(done.stdout.decode().endswith("3 graphs altogether\n"), f"counted before the cut: {done.stdout}")
    check("ends inside line 4" in done.stderr.decode(), f"where it stopped: {done.stderr}")
    done = cli("table", "-", stdin=cut, status=1)
    check(len(done.stdout.decode().splitlines()) == 4, "the three whole lines' rows and the header")
    empty = cli("count", "-", "--by", "girth", stdin=b"")
    check(empty.stdout == b"0 graphs altogether\n", f"an empty stream: {empty.stdout}")


def interrupt_leaves_whole_rows():
    # A stream that keeps coming: the rows written before Ctrl+C are whole.
    table = subprocess.Popen([CLI, "table", "-", "--columns", COLUMNS], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    graphs = geng("-c", "7")
    for _ in range(3):
        table.stdin.write(graphs)
    table.stdin.flush()
    time.sleep(2)
    table.send_signal(signal.SIGINT)
    out, err = table.communicate(timeout=60)
    check(table.returncode == 130, f"stopped by Ctrl+C: exit {table.returncode}, {err[-300:]}")
    lines = out.decode().split("\n")
    check(lines[-1] == "", "the output ends with a whole line")
    fields = {len(line.split("\t")) for line in lines[:-1]}
    check(fields == {len(COLUMNS.split(",")) + 3}, f"every row whole: {fields}")
    check(len(lines) > 2, "rows were written before the interrupt")


with tempfile.TemporaryDirectory() as folder:
    table_equals_file_table(folder)
    count_agrees_with_countg(folder)
    duplicates_equal_file_duplicates(folder)
    bad_lines_and_cut_streams()
    interrupt_leaves_whole_rows()

print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
