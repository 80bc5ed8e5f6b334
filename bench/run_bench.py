#!/usr/bin/env python3
"""Benchmark of vdx2make and vdxcmd (a measurement, not a test).

For each size it writes a synthetic project tree (gen_tree.py), runs
vdx2make on its root project and prints wall time, peak memory, input lines
and Makefiles written; beside them, in the same run, the I/O floor (reading
every project file and writing files of the sizes of the Makefiles, by a
small C helper) and the ratio of the two. Then GNU make reads the Makefiles
of the largest tree with vdxcmd on PATH, and one vdxcmd call is timed
against one /bin/true call.

usage: run_bench.py [--build DIR] [--sizes 10,100,1000,5000] [--repeat N]
                    [--work DIR] [--keep]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def arguments():
    parser = argparse.ArgumentParser(description="vdx2make benchmark")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"),
                        help="build directory holding makegen/vdx2make and vdxcmd/vdxcmd")
    parser.add_argument("--sizes", default="10,100,1000,5000")
    parser.add_argument("--repeat", type=int, default=5, help="runs per figure; the median is shown")
    parser.add_argument("--work", help="directory for the trees (default: a temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the trees")
    parser.add_argument("--spawns", type=int, default=2000, help="calls per process-start figure")
    return parser.parse_args()


def run_measured(command, cwd, env=None):
    """Runs command; returns (seconds, peak resident kilobytes, status, CPU
    seconds in user and system mode)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.stderr.close()
    return (seconds, usage.ru_maxrss, os.waitstatus_to_exitcode(status),
            usage.ru_utime + usage.ru_stime)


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


def measure_tree(size, work, vdx2make, helper, repeat):
    tree = os.path.join(work, f"tree{size}")
    shutil.rmtree(tree, ignore_errors=True)
    subprocess.run([sys.executable, os.path.join(HERE, "gen_tree.py"), str(size), tree], check=True)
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
        "size": size, "tree": tree, "lines": lines, "makefiles": len(outputs),
        "output_bytes": sum(os.path.getsize(p) for p in outputs),
        "time": statistics.median(times), "peak_kb": max(peaks), "cpu": statistics.median(cpus),
        "floor": statistics.median(floor_times), "floor_rename": statistics.median(rename_times),
    }


def make_reading(tree, vdxcmd_dir, work):
    """Times GNU make reading the Makefiles of a tree, with stand-ins for
    the toolset's two fragments that define nothing but an empty goal."""
    make_root = os.path.join(work, "make_root")
    fragments = os.path.join(make_root, "share", "keva")
    os.makedirs(fragments, exist_ok=True)
    with open(os.path.join(fragments, "Makefile.prolog"), "w") as f:
        f.write("# stand-in: nothing to set up\n")
    with open(os.path.join(fragments, "Makefile.generic"), "w") as f:
        f.write(".PHONY: all\nall:\n\t@:\n")
    env = dict(os.environ, PATH=vdxcmd_dir + os.pathsep + os.environ.get("PATH", ""))
    env.pop("MAKEFLAGS", None)
    seconds, peak, status, _ = run_measured(
        ["make", "-s", "-f", "Makefile.p00000", f"MAKE_ROOT={make_root}", "all"],
        os.path.join(tree, "p00000"), env)
    if status != 0:
        sys.exit(f"make failed reading the generated Makefiles (status {status})")
    return seconds, peak


def spawn_cost(helper, count, command):
    out = subprocess.run([helper, "spawn", str(count)] + command,
                         check=True, capture_output=True, text=True).stdout
    return float(out) / 1e6


def main():
    args = arguments()
    build = os.path.abspath(args.build)
    vdx2make = os.path.join(build, "makegen", "vdx2make")
    vdxcmd = os.path.join(build, "vdxcmd", "vdxcmd")
    for program in (vdx2make, vdxcmd):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} not built; see BENCHMARKS.md")
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="vdxbench-")
    os.makedirs(work, exist_ok=True)
    helper = os.path.join(work, "bench_helper")
    subprocess.run(["cc", "-O2", "-o", helper, os.path.join(HERE, "bench_helper.c")], check=True)

    sizes = [int(s) for s in args.sizes.split(",")]
    print(f"vdx2make: {vdx2make}   runs per figure: {args.repeat} (median)")
    print()
    # The one-project run shows the fixed start-up cost (first table
    # storage); the growth between the two largest trees shows the cost of
    # one more input line.
    base_kb = measure_tree(1, work, vdx2make, helper, args.repeat)["peak_kb"]
    print(f"peak memory of a one-project run: {base_kb} KB")
    header = ("projects", "input lines", "Makefiles", "output KB", "wall ms", "CPU ms", "peak KB",
              "B/line", "floor ms", "ratio", "+rename ms")
    print(" ".join(f"{h:>11}" for h in header))
    results = []
    for size in sizes:
        r = measure_tree(size, work, vdx2make, helper, args.repeat)
        results.append(r)
        row = (r["size"], r["lines"], r["makefiles"], r["output_bytes"] // 1024,
               f"{r['time'] * 1000:.1f}", f"{r['cpu'] * 1000:.0f}", r["peak_kb"],
               f"{r['peak_kb'] * 1024 / r['lines']:.0f}",
               f"{r['floor'] * 1000:.1f}", f"{r['time'] / r['floor']:.2f}",
               f"{r['floor_rename'] * 1000:.1f}")
        print(" ".join(f"{str(c):>11}" for c in row), flush=True)
    print()
    by_size = {r["size"]: r for r in results}
    if 1000 in by_size and 5000 in by_size:
        growth = by_size[5000]["time"] / by_size[1000]["time"]
        cpu_growth = by_size[5000]["cpu"] / by_size[1000]["cpu"]
        print(f"time 5000 / time 1000: {growth:.2f} wall, {cpu_growth:.2f} CPU (target at most 5.5)")
    if len(results) >= 2:
        a, b = results[-2], results[-1]
        slope = (b["peak_kb"] - a["peak_kb"]) * 1024 / (b["lines"] - a["lines"])
        print(f"peak memory from {a['size']} to {b['size']} projects: {slope:.0f} bytes per added input line")
    if 1000 in by_size:
        print(f"1000 projects, vdx2make / I/O floor: {by_size[1000]['time'] / by_size[1000]['floor']:.2f}"
              " (target at most 5)")

    largest = results[-1]
    seconds, peak = make_reading(largest["tree"], os.path.dirname(vdxcmd), work)
    print(f"GNU make reading the {largest['makefiles']} Makefiles of the {largest['size']}-project tree: "
          f"{seconds:.2f} s, peak {peak} KB")

    call = [vdxcmd, "to_absolute", "/work/demo", "obj"]
    true_cost = spawn_cost(helper, args.spawns, ["/bin/true", "to_absolute", "/work/demo", "obj"])
    vdxcmd_cost = spawn_cost(helper, args.spawns, call)
    print(f"one call: /bin/true {true_cost * 1e6:.0f} us, vdxcmd to_absolute {vdxcmd_cost * 1e6:.0f} us, "
          f"ratio {vdxcmd_cost / true_cost:.2f} (target at most 1.5)")

    if not args.keep and not args.work:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
