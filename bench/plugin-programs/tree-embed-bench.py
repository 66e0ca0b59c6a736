#!/usr/bin/env python3
"""tree-embed against Boost's VF2 (tree-embed-vf2) and networkx's GraphMatcher (networkx-embed.py),
all as whole processes on the same input files, counting and listing (at most 1000000 lines), plus
the cost of writing tree-embed's lines alone (embedding-lines-baseline).

Times are processor seconds (user + system) of the whole process; tree-embed's runs and the
baseline are the best of three; the competitors run once, with a
timeout (default 3 s), and a competitor that timed out is not run on larger patterns of the same
row. Grid: patterns of the families random, path, star, caterpillar, complete binary and spider with
5, 10, 20, 40 vertices in hosts of the same family with 100, 1000, 10000 vertices, and a random
subtree of the host (renumbered at random) as a second pattern for every host.

usage: bench/plugin-programs/tree-embed-bench.py [BUILD_DIR] [--timeout S] [--quick]
BUILD_DIR is a Release build configured with -DQUENLOR_BENCH=ON (default: build)."""
import math
import os
import random
import subprocess
import sys
import resource
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def path(n):
    return [(i, i + 1) for i in range(1, n)]


def star(n):
    return [(1, i) for i in range(2, n + 1)]


def caterpillar(n):
    spine = (n + 1) // 2
    return path(spine) + [(1 + (v - spine - 1) % spine, v) for v in range(spine + 1, n + 1)]


def binary(n):
    return [(v // 2, v) for v in range(2, n + 1)]


def spider(n):
    legs = math.isqrt(n)
    edges, nxt = [], 2
    for leg in range(legs):
        last = 1
        for _ in range((n - 1) // legs + (1 if leg < (n - 1) % legs else 0)):
            edges.append((last, nxt))
            last, nxt = nxt, nxt + 1
    return edges


def random_tree(n, rng):
    if n < 2:
        return []
    code = [rng.randint(1, n) for _ in range(n - 2)]
    degree = [1] * (n + 1)
    for x in code:
        degree[x] += 1
    import heapq
    leaves = [v for v in range(1, n + 1) if degree[v] == 1]
    heapq.heapify(leaves)
    edges = []
    for x in code:
        leaf = heapq.heappop(leaves)
        edges.append((leaf, x))
        degree[x] -= 1
        if degree[x] == 1:
            heapq.heappush(leaves, x)
    edges.append((heapq.heappop(leaves), heapq.heappop(leaves)))
    return edges


def random_subtree(n, edges, k, rng):
    adj = [[] for _ in range(n + 1)]
    for a, b in edges:
        adj[a].append(b)
        adj[b].append(a)
    start = rng.randint(1, n)
    chosen, frontier, inside = [start], list(adj[start]), {start}
    sub = []
    while len(chosen) < k and frontier:
        i = rng.randrange(len(frontier))
        frontier[i], frontier[-1] = frontier[-1], frontier[i]
        v = frontier.pop()
        if v in inside:
            continue
        parent = next(w for w in adj[v] if w in inside)
        inside.add(v)
        chosen.append(v)
        sub.append((parent, v))
        frontier.extend(w for w in adj[v] if w not in inside)
    order = chosen[:]
    rng.shuffle(order)
    number = {v: i + 1 for i, v in enumerate(order)}
    return len(chosen), [(number[a], number[b]) for a, b in sub]


def graph_text(name, n, edges):
    lists = [[] for _ in range(n + 1)]
    for a, b in edges:
        lists[a].append(b)
        lists[b].append(a)
    return name + "\r\n%d\r\n" % n + "".join(
        "".join("%d " % w for w in sorted(lists[v])) + "0 \r\n" for v in range(1, n + 1)) + "*\r\n"


def child_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(command, timeout, repeat=1):
    """Best processor seconds (user + system) of the whole process over repeat runs, or None
    after the timeout (in wall seconds). Processor time, not wall time: it does not grow when
    other work shares the machine."""
    best = None
    for _ in range(repeat):
        start = child_seconds()
        try:
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout, check=True)
        except subprocess.TimeoutExpired:
            return None
        took = child_seconds() - start
        best = took if best is None else min(best, took)
    return best


def first_line(path):
    with open(path, newline="") as f:
        return f.readline().strip()


def last_line(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    return lines[-2].decode() if len(lines) > 1 else ""


def main():
    args = sys.argv[1:]
    timeout = 3.0
    if "--timeout" in args:
        timeout = float(args[args.index("--timeout") + 1])
    quick = "--quick" in args
    positional = [a for i, a in enumerate(args) if not a.startswith("--") and (i == 0 or args[i - 1] != "--timeout")]
    build = positional[0] if positional else "build"
    embed = os.path.join(build, "workspace/Plugins/Search/tree-embed")
    vf2 = os.path.join(build, "bench/plugin-programs/tree-embed-vf2")
    baseline = os.path.join(build, "bench/plugin-programs/embedding-lines-baseline")
    nxembed = [sys.executable, os.path.join(HERE, "networkx-embed.py")]
    for program in (embed, vf2, baseline):
        if not os.access(program, os.X_OK):
            sys.exit("no %s: configure with -DQUENLOR_BENCH=ON and build first" % program)

    rng = random.Random(2026)
    families = {"random": lambda n: random_tree(n, rng), "path": path, "star": star,
                "caterpillar": caterpillar, "binary": binary, "spider": spider}
    pattern_sizes = [5, 10, 20, 40]
    host_sizes = [100, 1000] if quick else [100, 1000, 10000]
    work = tempfile.mkdtemp(prefix="quenlor-embed-bench-")
    given_up = set()  # (competitor, kind, family, host size): timed out at a smaller pattern
    rows = []
    print("%-11s %-7s %3s %6s %12s | %8s %8s %8s | %8s %8s %5s %8s %8s" % (
        "family", "pattern", "k", "n", "count", "embed", "vf2", "nx", "list", "write", "ratio", "vf2", "nx"))
    for family, make in families.items():
        for n in host_sizes:
            host_edges = make(n)
            for kind in ("family", "subtree"):
                for k in pattern_sizes:
                    if kind == "family":
                        pattern_edges = make(k)
                        pk = k
                    else:
                        pk, pattern_edges = random_subtree(n, host_edges, k, rng)
                    name = "%s-%s-%d-%d" % (family, kind, k, n)
                    inp = os.path.join(work, name + ".in")
                    with open(inp, "w", newline="") as f:
                        f.write(graph_text("P", pk, pattern_edges) + graph_text("H", n, host_edges))
                    rep = os.path.join(work, "r.rep")
                    t_count = run([embed, "--count-only", inp, rep], 600, 3)
                    count = first_line(rep)
                    t_list = run([embed, inp, rep], 600, 3)
                    t_write = min(float(subprocess.run([baseline, rep, os.path.join(work, "w.rep")],
                                                       capture_output=True, text=True).stdout) for _ in range(3))
                    results = {}
                    for competitor, command in (("vf2", [vf2]), ("nx", nxembed)):
                        for mode, options in (("count", ["--count-only"]), ("list", [])):
                            key = (competitor, mode, family, kind, n)
                            if key in given_up or (mode == "list" and results.get((competitor, "count")) is None):
                                results[(competitor, mode)] = None
                                continue
                            t = run(command + options + [inp, rep], timeout)
                            if t is None:
                                given_up.add(key)
                            elif mode == "count" and last_line(rep) != count:
                                sys.exit("%s disagrees on %s: %s, tree-embed %s" % (competitor, name, last_line(rep), count))
                            results[(competitor, mode)] = t
                    ratio = (t_list - t_count) / t_write if t_write > 0 else float("nan")

                    def shown(t):
                        return "%8.3f" % t if t is not None else "%8s" % (">%gs" % timeout)

                    shown_count = count if len(count) <= 12 else "%.3e" % float(count)
                    print("%-11s %-7s %3d %6d %12s | %s %s %s | %s %8.3f %5.2f %s %s" % (
                        family, kind, pk, n, shown_count, shown(t_count), shown(results[("vf2", "count")]),
                        shown(results[("nx", "count")]), shown(t_list), t_write, ratio,
                        shown(results[("vf2", "list")]), shown(results[("nx", "list")])), flush=True)
                    rows.append((family, kind, pk, n, count, t_count, results, t_list, t_write))
    print()
    print("slowest count: %.3f s" % max(r[5] for r in rows))
    big = [r for r in rows if r[3] == max(host_sizes) and r[6][("vf2", "count")] is not None]
    if big:
        print("smallest speed-up over VF2 counting at n = %d (where VF2 finished): %.1fx" % (
            max(host_sizes), min(r[6][("vf2", "count")] / r[5] for r in big)))
    listed = [r for r in rows if r[8] > 0.01]
    if listed:
        print("largest listing overhead (list - count) / write-alone, over runs writing > 10 ms: %.2f" % max(
            (r[7] - r[5]) / r[8] for r in listed))


main()
