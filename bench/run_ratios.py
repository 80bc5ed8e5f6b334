#!/usr/bin/env python3
"""Three figures of what a run costs beyond its work, measured in one run:

  1. the system calls of a re-run of `vdx2make -q` on the deep tree of
     --projects projects (its Makefiles present), counted with
     `strace -f -c`, per project (skipped, with a note, without strace);
  2. the wall time of that re-run against the I/O floor: bench_helper's
     `rename` mode reads the same project files and writes files of the
     sizes of the Makefiles, each under a temporary name renamed into place;
  3. the cost of one `vdxcmd to_absolute /a/b ../c` call against one
     `/bin/true` call (given the same arguments), each sample the mean of
     --spawns calls started one after the other by bench_helper's `spawn`
     mode.

The two commands of a ratio run in turn, A B A B ..., after one run of each
that is not counted; the ratio is taken pair by pair and the median of the
pairs is printed, with the smallest and largest (bench/pair_timer.py times
any two commands this way).

With --before BUILD it first checks that the vdx2make of BUILD writes the
same Makefiles, byte for byte, as the one measured: the deep and the
shallow tree of --projects projects are generated at one path, once for each
program.

usage: run_ratios.py [--build DIR] [--work DIR] [--projects 1000]
                     [--pairs 15] [--spawn-pairs 30] [--spawns 100]
                     [--before BUILD]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from pair_timer import build_helper, interleaved, ratio_text, spawned

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def arguments(argv=None):
    parser = argparse.ArgumentParser(description="vdx2make and vdxcmd against their floors")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"),
                        help="build directory holding makegen/vdx2make and vdxcmd/vdxcmd")
    parser.add_argument("--work", help="directory for the trees (default: a temporary one, removed)")
    parser.add_argument("--projects", type=int, default=1000, help="projects in the tree")
    parser.add_argument("--pairs", type=int, default=15, help="pairs of vdx2make and floor runs")
    parser.add_argument("--spawn-pairs", type=int, default=30, help="pairs of vdxcmd and /bin/true samples")
    parser.add_argument("--spawns", type=int, default=100, help="calls per vdxcmd or /bin/true sample")
    parser.add_argument("--before", metavar="BUILD",
                        help="build directory of another vdx2make whose Makefiles are compared")
    parser.add_argument("--helper", help=argparse.SUPPRESS)  # an already built bench_helper
    return parser.parse_args(argv)


def generate(tree, projects, shallow=False):
    shutil.rmtree(tree, ignore_errors=True)
    subprocess.run([sys.executable, os.path.join(HERE, "gen_tree.py")] +
                   (["--shallow"] if shallow else []) + [str(projects), tree], check=True)


def files_of(tree, test):
    found = []
    for directory, _, names in os.walk(tree):
        found += [os.path.join(directory, n) for n in names if test(n)]
    return sorted(found)


def run_vdx2make(vdx2make, tree):
    subprocess.run([vdx2make, "-q", "p00000.vdx"], cwd=os.path.join(tree, "p00000"), check=True)


def compare_makefiles(before, after, work, projects):
    """Writes each bench tree at one path with both programs; returns the
    lines to print and whether every Makefile was the same."""
    lines, same = [], True
    tree = os.path.join(work, "compared")
    for shallow in (False, True):
        written = []
        for vdx2make in (before, after):
            generate(tree, projects, shallow)
            run_vdx2make(vdx2make, tree)
            makefiles = {}
            for path in files_of(tree, lambda n: n.startswith("Makefile.")):
                with open(path, "rb") as f:
                    makefiles[os.path.relpath(path, tree)] = f.read()
            written.append(makefiles)
        differ = sorted(n for n in set(written[0]) | set(written[1])
                        if written[0].get(n) != written[1].get(n))
        shape = "shallow" if shallow else "deep"
        if differ:
            same = False
            lines.append(f"  {shape} tree: {len(differ)} of {len(written[1])} Makefiles differ,"
                         f" first {differ[0]}")
        else:
            size = sum(len(t) for t in written[1].values())
            lines.append(f"  {shape} tree: {len(written[1])} Makefiles the same ({size} bytes)")
    shutil.rmtree(tree)
    return lines, same


def system_calls(vdx2make, tree, work):
    """strace -f -c of one re-run: (total calls, {name: calls})."""
    summary = os.path.join(work, "strace.txt")
    subprocess.run(["strace", "-f", "-c", "-o", summary, vdx2make, "-q", "p00000.vdx"],
                   cwd=os.path.join(tree, "p00000"), check=True)
    counts, total = {}, None
    with open(summary) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 5 and fields[3].isdigit():
                if fields[-1] == "total":
                    total = int(fields[3])
                else:
                    counts[fields[-1]] = int(fields[3])
    if total is None:
        sys.exit(f"no total in {summary}")
    return total, counts


def timed(helper, command, cwd):
    """Wall seconds of command, started by the helper; fails on a non-zero status."""
    out = subprocess.run([helper, "run"] + command, cwd=cwd, check=True,
                         capture_output=True, text=True).stdout.split()
    if out[2] != "0":
        sys.exit(f"{command[0]} ended with status {out[2]}")
    return float(out[0])


def main(argv=None):
    args = arguments(argv)
    build = os.path.abspath(args.build)
    vdx2make = os.path.join(build, "makegen", "vdx2make")
    vdxcmd = os.path.join(build, "vdxcmd", "vdxcmd")
    before = os.path.join(os.path.abspath(args.before), "makegen", "vdx2make") if args.before else None
    for program in (vdx2make, vdxcmd) + ((before,) if before else ()):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} not built; see BENCHMARKS.md")
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="vdxratios-")
    os.makedirs(work, exist_ok=True)
    helper = args.helper or build_helper(work)
    n = args.projects
    status = 0

    if before:
        lines, same = compare_makefiles(before, vdx2make, work, n)
        print(f"Makefiles of {before} against {vdx2make}:")
        print("\n".join(lines), flush=True)
        status = 0 if same else 1

    tree = os.path.join(work, f"ratios{n}")
    generate(tree, n)
    root = os.path.join(tree, "p00000")
    run_vdx2make(vdx2make, tree)  # every later run replaces the Makefiles
    inputs = files_of(tree, lambda name: name.endswith(".vdx"))
    outputs = files_of(tree, lambda name: name.startswith("Makefile."))

    if shutil.which("strace"):
        total, counts = system_calls(vdx2make, tree, work)
        common = sorted(((c, name) for name, c in counts.items() if c >= n // 2), reverse=True)
        print(f"re-run of vdx2make -q, {n} projects: {total} system calls (strace -f -c),"
              f" {total / n:.1f} per project")
        print("  per project: " + ", ".join(f"{name} {c / n:.2f}" for c, name in common), flush=True)
    else:
        print("system calls: not counted, strace is not installed")

    # The floor writes beside the Makefiles; its files stay from run to
    # run, as the Makefiles do, so that both replace existing files.
    listing = os.path.join(work, f"floor{n}.list")
    with open(listing, "w") as f:
        for path in inputs:
            f.write(f"in {path}\n")
        for path in outputs:
            target = os.path.join(os.path.dirname(path), "floor." + os.path.basename(path))
            f.write(f"out {os.path.getsize(path)} {target}\n")
    generator, floor, ratios = interleaved(
        args.pairs,
        lambda: timed(helper, [vdx2make, "-q", "p00000.vdx"], root),
        lambda: timed(helper, [helper, "rename", listing], work))
    print(f"re-run of vdx2make -q, {n} projects: {generator * 1000:.1f} ms; I/O floor with renames:"
          f" {floor * 1000:.1f} ms; " + ratio_text(ratios), flush=True)

    call = ["to_absolute", "/a/b", "../c"]
    answer = subprocess.run([vdxcmd] + call, check=True, capture_output=True, text=True).stdout
    if answer.strip() != "/a/c":
        sys.exit(f"vdxcmd {' '.join(call)} answered {answer!r}")
    command, true, ratios = interleaved(
        args.spawn_pairs,
        lambda: spawned(helper, args.spawns, [vdxcmd] + call),
        lambda: spawned(helper, args.spawns, ["/bin/true"] + call))
    print(f"one vdxcmd {' '.join(call)} call: {command * 1e6:.0f} us; one /bin/true call:"
          f" {true * 1e6:.0f} us; " + ratio_text(ratios) + f", {args.spawns} calls a sample",
          flush=True)

    if not args.work:
        shutil.rmtree(work)
    else:
        shutil.rmtree(tree)
    return status


if __name__ == "__main__":
    sys.exit(main())
