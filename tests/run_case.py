#!/usr/bin/env python3
"""Runs one whole-program case: copies its inputs into a fresh temporary
directory, runs its command there and compares status, output and files."""

import os
import shutil
import subprocess
import sys
import tempfile


# The status that ctest counts as a skipped test.
SKIPPED = 77


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def show(label, expected, actual):
    sys.stdout.write(f"--- {label}: expected\n")
    sys.stdout.write(expected.decode("utf-8", "replace"))
    sys.stdout.write(f"\n--- {label}: actual\n")
    sys.stdout.write(actual.decode("utf-8", "replace"))
    sys.stdout.write("\n")


def requirement_met(case_dir):
    """A case may need what not every machine gives (a debugger, user
    namespaces): its "requires" command, run by sh in a directory of its own,
    tells whether this machine can run it."""
    requirement = read(os.path.join(case_dir, "requires"))
    if requirement is None:
        return True
    with tempfile.TemporaryDirectory(prefix="vdxcase-requires-") as tmp:
        done = subprocess.run(["sh", "-c", requirement.decode()], cwd=tmp,
                              capture_output=True, timeout=120)
    if done.returncode == 0:
        return True
    sys.stdout.write(f"skipped: requires \"{requirement.decode().strip()}\" failed\n")
    return False


def run(case_dir, vdx2make, vdxcmd):
    failures = 0
    with tempfile.TemporaryDirectory(prefix="vdxcase-") as tmp:
        tmp = os.path.realpath(tmp)
        inputs = os.path.join(case_dir, "in")
        if os.path.isdir(inputs):
            shutil.copytree(inputs, tmp, dirs_exist_ok=True, symlinks=True)
        env = dict(os.environ)
        env.update(VDX2MAKE=vdx2make, VDXCMD=vdxcmd, TESTDIR=tmp, TESTSRC=case_dir)
        command = read(os.path.join(case_dir, "cmd")).decode()
        done = subprocess.run(["sh", "-c", command], cwd=tmp, env=env,
                              capture_output=True, timeout=120)
        placeholder = tmp.encode()

        def expected(name):
            text = read(os.path.join(case_dir, name), b"")
            return text.replace(b"@TMP@", placeholder)

        want_status = int(read(os.path.join(case_dir, "status"), b"0").strip() or 0)
        if done.returncode != want_status:
            sys.stdout.write(f"status: expected {want_status}, got {done.returncode}\n")
            failures += 1
        for name, actual in (("stdout", done.stdout), ("stderr", done.stderr)):
            if expected(name) != actual:
                show(name, expected(name), actual)
                failures += 1
        files = os.path.join(case_dir, "files")
        for root, _, names in os.walk(files):
            for name in names:
                rel = os.path.relpath(os.path.join(root, name), files)
                want = expected(os.path.join("files", rel))
                got = read(os.path.join(tmp, rel))
                if got is None:
                    sys.stdout.write(f"file {rel}: missing\n")
                    failures += 1
                elif got != want:
                    show(f"file {rel}", want, got)
                    failures += 1
        for rel in read(os.path.join(case_dir, "absent"), b"").decode().split():
            if os.path.lexists(os.path.join(tmp, rel)):
                sys.stdout.write(f"file {rel}: should not exist\n")
                failures += 1
        # A case may leave read-only directories behind; make them removable.
        for root, dirs, _ in os.walk(tmp):
            for d in dirs:
                path = os.path.join(root, d)
                if not os.path.islink(path):
                    os.chmod(path, 0o755)
    return failures


def absolute(program):
    """The command runs in another directory: a program named by a relative
    path is named from here; a plain name is left to the PATH search."""
    return os.path.abspath(program) if os.sep in program else program


def main():
    if len(sys.argv) != 4:
        sys.stderr.write("usage: run_case.py CASE_DIR VDX2MAKE VDXCMD\n")
        return 2
    case_dir, vdx2make, vdxcmd = sys.argv[1:]
    case_dir = os.path.abspath(case_dir)
    skip = os.path.join(case_dir, "skip-sanitized")
    if os.environ.get("VDX_SANITIZED") == "1" and os.path.exists(skip):
        sys.stdout.write("skipped in a sanitizer build: " + read(skip).decode())
        return SKIPPED
    if not requirement_met(case_dir):
        return SKIPPED
    return 1 if run(case_dir, absolute(vdx2make), absolute(vdxcmd)) else 0


if __name__ == "__main__":
    sys.exit(main())
