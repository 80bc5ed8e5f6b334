#!/usr/bin/env python3
"""Times two commands side by side and prints how long the first takes
against the second.

    pair_timer.py [--pairs 30] [--batch 1] [--pin CPU] [--helper PATH]
                  -- COMMAND A... -- COMMAND B...

A sample is a batch of --batch calls of one command, started one after the
other by bench_helper's `spawn` mode (a small C program, so that no
interpreter's cost is in the figures), its time the mean of one call. The
two commands run in turn, A B A B ..., after one uncounted sample of each;
the ratio A/B is taken pair by pair, so that a slow minute of the machine
weighs on both sides of a ratio alike. It prints each command's median
sample and the ratio's median, quartiles, smallest and largest.

With --pin CPU the timer, and so every command it starts, runs on that one
processor only (Linux's sched_setaffinity, as `taskset -c CPU` would).
The commands run in the current directory, their standard output to
/dev/null; a call that does not end with status 0 stops the timer. The
helper is compiled with `cc` into a temporary directory for each run,
unless --helper names one already built (`cc -O2 -o PATH bench/bench_helper.c`).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def build_helper(directory):
    """Compiles bench_helper.c into directory; returns its path."""
    helper = os.path.join(directory, "bench_helper")
    subprocess.run(["cc", "-O2", "-o", helper, os.path.join(HERE, "bench_helper.c")], check=True)
    return helper


def interleaved(pairs, a, b):
    """Runs a and b once each uncounted, then pairs times in turn; returns
    (median of a, median of b, ratios a/b pair by pair)."""
    a()
    b()
    times_a, times_b = [], []
    for _ in range(pairs):
        times_a.append(a())
        times_b.append(b())
    ratios = [x / y for x, y in zip(times_a, times_b)]
    return statistics.median(times_a), statistics.median(times_b), ratios


def ratio_text(ratios):
    return (f"ratio {statistics.median(ratios):.2f} (median of {len(ratios)} pairs;"
            f" {min(ratios):.2f} to {max(ratios):.2f})")


def spread_text(ratios):
    """Median, quartiles and extremes of the ratios."""
    if len(ratios) >= 2:
        low, _, high = statistics.quantiles(ratios, n=4, method="inclusive")
    else:
        low = high = ratios[0]
    return (f"{statistics.median(ratios):.3f} (median of {len(ratios)} pairs;"
            f" quartiles {low:.3f} to {high:.3f}; {min(ratios):.3f} to {max(ratios):.3f})")


def spawned(helper, count, command):
    """Mean seconds of one call of command, over count calls."""
    done = subprocess.run([helper, "spawn", str(count)] + command,
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(done.stderr.strip() or f"bench_helper ended with status {done.returncode}")
    return float(done.stdout) / 1e6


def program_path(command):
    """The command with its program found along PATH, as a shell would
    (bench_helper's spawn mode does not search)."""
    if os.sep in command[0]:
        return command
    found = shutil.which(command[0])
    if not found:
        sys.exit(f"pair_timer.py: {command[0]}: not found")
    return [found] + command[1:]


def split_commands(argv):
    """The options before the first "--", and the two commands after it."""
    if argv.count("--") < 2:
        sys.exit("usage: pair_timer.py [options] -- COMMAND A... -- COMMAND B...")
    first = argv.index("--")
    second = argv.index("--", first + 1)
    options, a, b = argv[:first], argv[first + 1:second], argv[second + 1:]
    if not a or not b:
        sys.exit("pair_timer.py: each of the two commands needs a program")
    return options, a, b


def arguments(argv):
    options, a, b = split_commands(argv)
    parser = argparse.ArgumentParser(
        prog="pair_timer.py", usage="%(prog)s [options] -- COMMAND A... -- COMMAND B...",
        description="Times command A against command B in interleaved pairs.")
    parser.add_argument("--pairs", type=int, default=30, help="pairs of samples (default 30)")
    parser.add_argument("--batch", type=int, default=1, help="calls per sample (default 1)")
    parser.add_argument("--pin", type=int, metavar="CPU", help="run everything on this processor")
    parser.add_argument("--helper", help="an already built bench_helper")
    args = parser.parse_args(options)
    if args.pairs < 1 or args.batch < 1:
        parser.error("--pairs and --batch take a number above 0")
    return args, program_path(a), program_path(b)


def pin(cpu):
    if not hasattr(os, "sched_setaffinity"):
        sys.exit("pair_timer.py: --pin needs sched_setaffinity, which this host lacks")
    try:
        os.sched_setaffinity(0, {cpu})
    except (OSError, ValueError) as error:
        sys.exit(f"pair_timer.py: cannot run on processor {cpu}: {error}")


def time_unit(seconds):
    return f"{seconds * 1e6:.0f} us" if seconds < 0.01 else f"{seconds * 1e3:.1f} ms"


def main(argv=None):
    args, a, b = arguments(sys.argv[1:] if argv is None else argv)
    if args.pin is not None:
        pin(args.pin)
    scratch = None if args.helper else tempfile.mkdtemp(prefix="vdxpairs-")
    try:
        helper = args.helper or build_helper(scratch)
        time_a, time_b, ratios = interleaved(
            args.pairs,
            lambda: spawned(helper, args.batch, a),
            lambda: spawned(helper, args.batch, b))
    finally:
        if scratch:
            shutil.rmtree(scratch)
    where = f", on processor {args.pin}" if args.pin is not None else ""
    print(f"A: {' '.join(a)}: {time_unit(time_a)} a call (median sample)")
    print(f"B: {' '.join(b)}: {time_unit(time_b)} a call (median sample)")
    calls = "1 call" if args.batch == 1 else f"{args.batch} calls"
    print(f"A/B: {spread_text(ratios)}, {calls} a sample{where}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
