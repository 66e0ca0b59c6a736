#!/usr/bin/env python3
"""tree-embed on inputs that grow: processor seconds and peak memory (resident set) of the whole
process against the size of its input file, for the counting of long patterns (a path in
itself), for many isolated vertices (the general search) and for small patterns in large
hosts (the common case). With a second build the same runs are measured there too and each row
shows the ratios of its time and of its peak memory to ours.

usage: bench/plugin-programs/tree-embed-scaling.py BUILD [BASELINE_BUILD] [--quick]
BUILD is a Release build (tree-embed in BUILD/workspace/Plugins/Search)."""
import os
import random
import resource
import sys
import tempfile
import subprocess
import time


def graph_text(name, n, edges):
    lists = [[] for _ in range(n + 1)]
    for a, b in edges:
        lists[a].append(b)
        lists[b].append(a)
    out = [name, "\r\n%d\r\n" % n]
    for v in range(1, n + 1):
        out.append("".join("%d " % w for w in sorted(lists[v])) + "0 \r\n")
    out.append("*\r\n")
    return "".join(out)


def path(n):
    return [(i, i + 1) for i in range(1, n)]


def random_tree(n, rng):
    return [(v, rng.randint(1, v - 1)) for v in range(2, n + 1)]


# Peak memory is taken from the process's resource usage, which counts what the forking process
# held; so each run is started from a small process of its own instead of from this script.
LAUNCHER = r"""
import os, sys, time
program, inp, rep, timeout = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
start = time.monotonic()
pid = os.fork()
if pid == 0:
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 1)
    os.dup2(devnull, 2)
    os.execv(program, [program, "--count-only", inp, rep])
while True:
    done, status, usage = os.wait4(pid, os.WNOHANG)
    if done:
        print(usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024)
        break
    if time.monotonic() - start > timeout:
        os.kill(pid, 9)
        os.wait4(pid, 0)
        print("timeout")
        break
    time.sleep(0.002)
"""


def run(program, inp, rep, timeout):
    """(processor seconds, peak resident MiB) of one run, or None after the timeout."""
    out = subprocess.run([sys.executable, "-c", LAUNCHER, program, inp, rep, str(timeout)],
                         capture_output=True, text=True).stdout.split()
    return None if out == ["timeout"] else (float(out[0]), float(out[1]))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    quick = "--quick" in sys.argv
    if not args:
        sys.exit(__doc__)
    programs = [os.path.join(b, "workspace/Plugins/Search/tree-embed") for b in args[:2]]
    timeout = 60
    rng = random.Random(2026)
    work = tempfile.mkdtemp(prefix="quenlor-embed-scaling-")
    def rows():  # made one at a time, so that this script stays small
        yield "one vertex in itself", 1, graph_text("P", 1, []) * 2
        for n in ([1000, 10000, 20000] if quick else [1000, 10000, 20000, 100000, 1000000]):
            yield "path in itself", n, graph_text("P", n, path(n)) * 2
        for n in ([10000, 100000] if quick else [10000, 100000, 1000000]):
            yield "isolated in themselves", n, graph_text("E", n, []) * 2
        for n in ([100000] if quick else [100000, 1000000]):
            host = graph_text("H", n, random_tree(n, rng))
            for k in (10, 40):
                yield "random %d in random" % k, n, graph_text("P", k, random_tree(k, rng)) + host
            yield "path 40 in path", n, graph_text("P", 40, path(40)) + graph_text("H", n, path(n))
    print("%-24s %8s %9s | %9s %9s %7s" % ("input", "n", "input MiB", "seconds", "peak MiB", "peak/in") +
          (" | %9s %9s %7s %7s" % ("baseline", "peak MiB", "time", "peak") if len(programs) > 1 else ""))
    for label, n, text in rows():
        inp = os.path.join(work, "in.drg")
        rep = os.path.join(work, "out.rep")
        with open(inp, "w", newline="") as f:
            f.write(text)
        size = os.path.getsize(inp) / 2**20
        cells = []
        for program in programs:
            got = run(program, inp, rep, timeout)
            cells.append(got)
        def shown(got):
            return "%9s %9s" % ("> %ds" % timeout, "-") if got is None else "%9.3f %9.1f" % got
        line = "%-24s %8d %9.1f | %s %7.1f" % (label, n, size, shown(cells[0]),
                                                (cells[0][1] / size) if cells[0] else float("nan"))
        if len(programs) > 1:
            both = cells[0] and cells[1]
            ratio = (cells[1][0] / max(cells[0][0], 1e-3)) if both else float("nan")
            peak = (cells[1][1] / cells[0][1]) if both else float("nan")
            line += " | %s %7.2f %7.2f" % (shown(cells[1]), ratio, peak)
        print(line, flush=True)


main()
