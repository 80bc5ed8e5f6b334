#!/usr/bin/env python3
"""Configures the probe project beside this file, in a fresh temporary
directory, with a stand-in compiler that warns about, refuses or mislinks
some link flags, and checks which flags the link checks take and the reason
CMakeError.log gives for each refusal; then that a flag's check given empty
on the command line leaves the flag out unchecked. The stand-in and the
programs the checks link run from that directory, which is chosen by the
case runner's rule for a case that runs a program from its directory; when
none serves, the test is skipped (status 77) with the reason.

Usage: check_link_checks.py CMAKE CXX GENERATOR MAKE_PROGRAM"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The case runner is imported from the source tree, which gets no compiled copy.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(HERE))
import run_case  # noqa: E402

REFUSALS = [
    "Linking with -Wl,--gc-sections was refused: a warning names it: "
    "/usr/bin/ld: warning: --gc-sections ignored\n",
    "Linking with -Wl,-z,now was refused: a warning names it: "
    "LD: WARNING: option -z now is not known\n",
    "Linking with -static-pie was refused: it linked, but the program did "
    "not run: FAILED_TO_RUN",
    "Linking with -Wl,-O1 was refused: it linked, but the program exited "
    "with status 3\n",
    "Linking with -Wl,-O3 was refused: the link failed\n",
    "Linking with -Wl,-O4 was refused: a warning names it: "
    "/usr/bin/ld: warning: -O4 ignored\n",
]


def configure(tools, tmp, build, *options):
    """Gives configure's output; the environment's compiler and linker
    flags are left out, so that only the stand-in speaks."""
    cmake, cxx, generator, make_program = tools
    env = dict(os.environ)
    for name in ("CXXFLAGS", "LDFLAGS"):
        env.pop(name, None)
    env["VDX_STAND_IN_CXX"] = cxx
    done = subprocess.run(
        [cmake, "-S", HERE, "-B", os.path.join(tmp, build), "-G", generator,
         "-DCMAKE_MAKE_PROGRAM=" + make_program,
         "-DCMAKE_CXX_COMPILER=" + os.path.join(tmp, "stand_in_cxx"), *options],
        env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"configure failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def expect(failures, what, condition):
    if not condition:
        failures.append(what)


def main():
    tools = sys.argv[1:5]
    failures = []
    where = run_case.temporary_directory(runs_programs=True)
    if where is None:
        return run_case.SKIPPED
    with tempfile.TemporaryDirectory(prefix="vdx-link-checks-", dir=where) as tmp:
        shutil.copy(os.path.join(HERE, "stand_in_cxx"), tmp)
        os.chmod(os.path.join(tmp, "stand_in_cxx"), 0o755)

        output = configure(tools, tmp, "checked")
        expect(failures, "first taken -Wl,-O2, and -static linked",
               "probe: first taken [-Wl,-O2], link options [-static;-Wl,-O2]" in output)
        with open(os.path.join(tmp, "checked", "CMakeFiles", "CMakeError.log")) as f:
            log = f.read()
        for refusal in REFUSALS:
            expect(failures, "CMakeError.log holds: " + refusal, refusal in log)
        for taken in ("-static ", "-Wl,-O2 "):
            expect(failures, "no refusal of " + taken, "Linking with " + taken not in log)

        output = configure(tools, tmp, "given", "-DVDX_LINK_CHECK_TAKES_static=",
                           "-DVDX_LINK_CHECK_RUNS_WITH_Wl__O2=")
        expect(failures, "with both checks given empty, no flag taken",
               "probe: first taken [], link options [options-NOTFOUND]" in output)
        for check in ("VDX_LINK_CHECK_TAKES_static\n", "VDX_LINK_CHECK_RUNS_WITH_Wl__O2\n"):
            expect(failures, "not performed: " + check, "Performing Test " + check not in output)
        if failures:
            sys.stdout.write(log)
    for failure in failures:
        print("expected: " + failure.rstrip("\n"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
