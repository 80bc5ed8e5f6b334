#!/usr/bin/env python3
"""Benchmark of vdx2make and vdxcmd (a measurement, not a test).

For each size it writes a synthetic project tree (gen_tree.py), runs
vdx2make on its root project and prints wall time, CPU time, the program's
own peak memory, input lines and Makefiles written; beside them, in the same
run, the I/O floor (reading every project file and writing files of the
sizes of the Makefiles, by a small C helper) and the ratio of the two. A
shallow tree of 5,000 projects stands beside the deep one. Then three shapes
of bad input at n and 4n, and GNU make reading the Makefiles of some trees
(plainly, with -r, and with a toolset fragment that declares the Makefiles
as targets of their own). A tree named with a trailing c is a plain import chain of that many
projects: make's time on two chains shows how it grows with include depth.
The three figures of run_ratios.py (system calls per project, vdx2make
against the I/O floor, a vdxcmd call against a /bin/true call, each pair
of commands interleaved) come before make's readings.

Every program is started by the C helper, so that its peak memory is its
own and not the interpreter's.

usage: run_bench.py [--build DIR] [--sizes 10,100,1000,5000,20000]
                    [--repeat N] [--make-trees 1000,5000,5000s,151c,601c]
                    [--work DIR] [--keep]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import run_ratios
from pair_timer import build_helper, spawned

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def arguments():
    parser = argparse.ArgumentParser(description="vdx2make benchmark")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"),
                        help="build directory holding makegen/vdx2make and vdxcmd/vdxcmd")
    parser.add_argument("--sizes", default="10,100,1000,5000,20000")
    parser.add_argument("--repeat", type=int, default=3, help="runs per figure; the median is shown")
    parser.add_argument("--make-trees", default="1000,5000,5000s,151c,601c",
                        help="trees GNU make reads; a trailing s names the shallow tree, "
                             "a trailing c the import chain")
    parser.add_argument("--work", help="directory for the trees (default: a temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the trees")
    parser.add_argument("--spawns", type=int, default=2000, help="calls per process-start figure")
    return parser.parse_args()


HELPER = None  # the C helper, built by main


def run_measured(command, cwd, env=None):
    """Runs command through the helper; returns (seconds, peak resident
    kilobytes of the command itself, status, CPU seconds)."""
    out = subprocess.run([HELPER, "run"] + command, cwd=cwd, env=env, check=True,
                         capture_output=True, text=True).stdout.split()
    return float(out[0]), int(out[1]), int(out[2]), float(out[3])


def makefiles_of(tree):
    found = []
    for directory, _, names in os.walk(tree):
        found += [os.path.join(directory, n) for n in names if n.startswith("Makefile.")]
    return found


def inputs_of(tree):
    found = []
    for directory, _, names in os.walk(tree):
        found += [os.path.join(directory, n) for n in names if n.endswith(".vdx")]
    return sorted(found)


def remove(paths):
    for path in paths:
        os.unlink(path)


# The shapes of gen_tree.py: the letter ending a tree's name, its option.
SHAPES = {"deep": ("", []), "shallow": ("s", ["--shallow"]), "chain": ("c", ["--chain"])}


def tree_key(text):
    """"5000s" -> (5000, "shallow"): the shallow tree of 5,000 projects."""
    for shape, (letter, _) in SHAPES.items():
        if letter and text.endswith(letter):
            return (int(text[:-1]), shape)
    return (int(text), "deep")


def tree_title(size, shape):
    return f"{size} {shape}"


def measure_tree(size, work, vdx2make, helper, repeat, shape="deep"):
    letter, option = SHAPES[shape]
    tree = os.path.join(work, f"tree{size}{letter}")
    shutil.rmtree(tree, ignore_errors=True)
    subprocess.run([sys.executable, os.path.join(HERE, "gen_tree.py")] + option + [str(size), tree],
                   check=True)
    inputs = inputs_of(tree)
    lines = 0
    for path in inputs:
        with open(path, "rb") as f:
            lines += f.read().count(b"\n")
    root_dir = os.path.join(tree, "p00000")

    times, peaks, cpus = [], [], []
    for _ in range(repeat):
        remove(makefiles_of(tree))
        seconds, peak, status, cpu = run_measured([vdx2make, "-q", "p00000.vdx"], root_dir)
        if status != 0:
            sys.exit(f"vdx2make failed on the {size}-project tree (status {status})")
        times.append(seconds)
        peaks.append(peak)
        cpus.append(cpu)
    outputs = makefiles_of(tree)

    # The floor reads the same files and writes the same number of bytes,
    # file by file, beside the Makefiles.
    listing = os.path.join(work, f"floor{size}.list")
    floor_files = []
    with open(listing, "w") as f:
        for path in inputs:
            f.write(f"in {path}\n")
        for path in outputs:
            target = os.path.join(os.path.dirname(path), "floor." + os.path.basename(path))
            floor_files.append(target)
            f.write(f"out {os.path.getsize(path)} {target}\n")
    floor_times, rename_times = [], []
    for _ in range(repeat):
        for mode, found in (("floor", floor_times), ("rename", rename_times)):
            seconds, _, status, _ = run_measured([helper, mode, listing], work)
            if status != 0:
                sys.exit("the I/O floor helper failed")
            found.append(seconds)
            remove(floor_files)
    return {
        "size": size, "shape": shape, "tree": tree, "lines": lines, "makefiles": len(outputs),
        "output_bytes": sum(os.path.getsize(p) for p in outputs),
        "time": statistics.median(times), "peak_kb": max(peaks), "cpu": statistics.median(cpus),
        "floor": statistics.median(floor_times), "floor_rename": statistics.median(rename_times),
    }


def make_root_for(work, remake_check):
    """Stand-ins for the toolset's two fragments that define nothing but an
    empty goal; with remake_check, the generic fragment also declares every
    Makefile read so far as a target without a recipe, so that make does not
    look for a way to remake each of them."""
    make_root = os.path.join(work, "make_root_remake" if remake_check else "make_root")
    fragments = os.path.join(make_root, "share", "keva")
    os.makedirs(fragments, exist_ok=True)
    with open(os.path.join(fragments, "Makefile.prolog"), "w") as f:
        f.write("# stand-in: nothing to set up\n")
    with open(os.path.join(fragments, "Makefile.generic"), "w") as f:
        f.write(".PHONY: all\nall:\n\t@:\n")
        if remake_check:
            f.write("$(MAKEFILE_LIST): ;\n")
    return make_root


def make_reading(tree, vdxcmd_dir, work, flags=(), remake_check=False):
    """Times GNU make reading the Makefiles of a tree with vdxcmd on PATH."""
    env = dict(os.environ, PATH=vdxcmd_dir + os.pathsep + os.environ.get("PATH", ""))
    env.pop("MAKEFLAGS", None)
    seconds, peak, status, _ = run_measured(
        ["make", "-s"] + list(flags) +
        ["-f", "Makefile.p00000", f"MAKE_ROOT={make_root_for(work, remake_check)}", "all"],
        os.path.join(tree, "p00000"), env)
    if status != 0:
        sys.exit(f"make failed reading the generated Makefiles (status {status})")
    return seconds, peak


def shell_calls(tree):
    """The $(shell ...) calls written in the Makefiles of a tree."""
    count = 0
    for path in makefiles_of(tree):
        with open(path) as f:
            count += f.read().count("$(shell ")
    return count


# Bad input: each shape at n and 4n; the name, n, and the text of size n.
BAD_INPUTS = [
    ("NUL bytes ending a file", 250000,
     lambda n: b"project Nul is\nend Nul;\n" + b"\0" * n),
    ("lines with an error each", 40000,
     lambda n: b"project Lines is\n" + b"X;\n" * n + b"end Lines;\n"),
    ("digits of one literal", 1000000,
     lambda n: b"project Nines is\n   A := " + b"9" * n + b";\nend Nines;\n"),
]


def measure_bad_input(work, vdx2make, repeat):
    rows = []
    directory = os.path.join(work, "bad")
    os.makedirs(directory, exist_ok=True)
    for title, n, text in BAD_INPUTS:
        times = []
        for size in (n, 4 * n):
            path = os.path.join(directory, "bad.vdx")
            with open(path, "wb") as f:
                f.write(text(size))
            runs = []
            for _ in range(repeat):
                seconds, peak, status, _ = run_measured([vdx2make, "-q", "bad.vdx"], directory)
                if status not in (0, 4):
                    sys.exit(f"vdx2make failed on bad input (status {status})")
                runs.append((seconds, peak))
            times.append((size, statistics.median(r[0] for r in runs), max(r[1] for r in runs)))
        rows.append((title, times))
    return rows


def main():
    global HELPER
    args = arguments()
    build = os.path.abspath(args.build)
    vdx2make = os.path.join(build, "makegen", "vdx2make")
    vdxcmd = os.path.join(build, "vdxcmd", "vdxcmd")
    for program in (vdx2make, vdxcmd):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} not built; see BENCHMARKS.md")
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="vdxbench-")
    os.makedirs(work, exist_ok=True)
    helper = build_helper(work)
    HELPER = helper

    sizes = [tree_key(s) for s in args.sizes.split(",")]
    make_trees = [tree_key(s) for s in args.make_trees.split(",") if s]
    for key in make_trees:
        if key not in sizes:
            sizes.append(key)
    print(f"vdx2make: {vdx2make}   runs per figure: {args.repeat} (median)")
    print()
    one = measure_tree(1, work, vdx2make, helper, args.repeat)
    print(f"peak memory of a one-project run (the program's own): {one['peak_kb']} KB")
    header = ("projects", "input lines", "Makefiles", "output KB", "wall ms", "CPU ms", "peak KB",
              "B/line", "floor ms", "ratio", "+rename ms")
    print(" ".join(f"{h:>11}" for h in header))
    results = []
    for size, shape in sizes:
        r = measure_tree(size, work, vdx2make, helper, args.repeat, shape)
        results.append(r)
        row = (str(size) if shape == "deep" else tree_title(size, shape), r["lines"], r["makefiles"],
               r["output_bytes"] // 1024,
               f"{r['time'] * 1000:.1f}", f"{r['cpu'] * 1000:.0f}", r["peak_kb"],
               f"{r['peak_kb'] * 1024 / r['lines']:.0f}",
               f"{r['floor'] * 1000:.1f}", f"{r['time'] / r['floor']:.2f}",
               f"{r['floor_rename'] * 1000:.1f}")
        print(" ".join(f"{str(c):>11}" for c in row), flush=True)
    print()
    by_size = {(r["size"], r["shape"]): r for r in results}
    deep = [r for r in results if r["shape"] == "deep"]
    for big in (5000, 20000):
        if (1000, "deep") in by_size and (big, "deep") in by_size:
            a, b = by_size[(1000, "deep")], by_size[(big, "deep")]
            print(f"time {big} / time 1000: {b['time'] / a['time']:.2f} wall, {b['cpu'] / a['cpu']:.2f} CPU")
    if len(deep) >= 2:
        a, b = deep[-2], deep[-1]
        slope = (b["peak_kb"] - a["peak_kb"]) * 1024 / (b["lines"] - a["lines"])
        print(f"peak memory from {a['size']} to {b['size']} projects: {slope:.0f} bytes per added input line")
    if (1000, "deep") in by_size:
        r = by_size[(1000, "deep")]
        print(f"1000 projects, vdx2make / I/O floor: {r['time'] / r['floor']:.2f} wall,"
              f" {r['cpu'] / r['floor']:.2f} CPU")
    print()

    print("bad input, n and 4n:")
    for title, times in measure_bad_input(work, vdx2make, args.repeat):
        (n, t1, p1), (n4, t4, p4) = times
        print(f"  {title:26} {n:>7}: {t1 * 1000:8.1f} ms {p1:>7} KB   {n4:>7}: {t4 * 1000:8.1f} ms {p4:>7} KB"
              f"   ratio {t4 / t1:.2f}", flush=True)
    print()

    print("against the floors, each pair of commands in turn:")
    run_ratios.main(["--build", build, "--helper", helper, "--work", os.path.join(work, "ratios")])
    vdxcmd_cost = spawned(helper, args.spawns, [vdxcmd, "to_absolute", "/work/demo", "obj"])
    print(f"one vdxcmd to_absolute call: {vdxcmd_cost * 1e6:.0f} us, the mean of {args.spawns}"
          f" (the column x one call below)")
    print()

    print("GNU make reading the Makefiles (s: seconds, peak KB):")
    print(f"  {'tree':>14} {'depth':>6} {'shell calls':>12} {'x one call':>11} {'make':>16} {'make -r':>16}"
          f" {'remake check':>16}")
    chain_times = []
    for key in make_trees:
        r = by_size[key]
        calls = shell_calls(r["tree"])
        figures = [make_reading(r["tree"], os.path.dirname(vdxcmd), work),
                   make_reading(r["tree"], os.path.dirname(vdxcmd), work, flags=("-r",)),
                   make_reading(r["tree"], os.path.dirname(vdxcmd), work, remake_check=True)]
        if r["shape"] == "chain":
            chain_times.append((r["size"], figures[0][0]))
        print(f"  {tree_title(r['size'], r['shape']):>14} {import_depth(r['tree']):>6} {calls:>12}"
              f" {calls * vdxcmd_cost:>10.2f}s" + "".join(f" {s:>7.2f}s {p:>7}" for s, p in figures),
              flush=True)
    if len(chain_times) >= 2:
        (small, t_small), (big, t_big) = min(chain_times), max(chain_times)
        print(f"make on the {big}-project chain / on the {small}-project chain: {t_big / t_small:.2f}"
              f" (linear would be {big / small:.2f})")

    if not args.keep and not args.work:
        shutil.rmtree(work)
    return 0


def import_depth(tree):
    """Projects on the longest import chain from the root."""
    imports = {}
    for path in inputs_of(tree):
        with open(path) as f:
            text = f.read()
        me = os.path.basename(path)[:-4]
        imports[me] = re.findall(r'"\.\./(p\d+)/', text)
    depth = {}
    for project in sorted(imports, reverse=True):  # imports go to higher numbers
        depth[project] = 1 + max((depth[i] for i in imports[project]), default=0)
    return depth.get("p00000", 0)


if __name__ == "__main__":
    sys.exit(main())
