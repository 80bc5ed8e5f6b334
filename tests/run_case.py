#!/usr/bin/env python3
"""Runs one whole-program case: copies its inputs into a fresh temporary
directory, runs its command there and compares status, output and files."""

import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile


# The status that ctest counts as a skipped test.
SKIPPED = 77
# Seconds a case's command, or its "requires" command, may run.
TIME_LIMIT = 120
# Seconds the runner goes on reading a command's output once the time limit
# has killed its group: a process that left the group (a process group or
# a session of its own) may still hold the output open, and is not waited
# for.
GRACE = 5
# The characters, besides the control characters, that the programs refuse
# in a project's directory (make cannot read them in a file name), so a
# temporary directory holding one cannot serve the cases. The unit tests'
# scratch directories (common/common_test_support.h) follow the same rule,
# in the same words.
REFUSED_CHARACTERS = {" ": "a blank", "\\": "a backslash",
                      "[": 'a "["', "?": 'a "?"', "*": 'a "*"'}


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


def refused_character(path):
    for c in path:
        if ord(c) < 32 or ord(c) == 127:
            return f"a control character (code {ord(c)})"
        if c in REFUSED_CHARACTERS:
            return REFUSED_CHARACTERS[c]
    return None


def unsearchable_by_others(path):
    """The first directory on path (a real path) that others cannot search."""
    prefix = "/"
    for part in [""] + path.strip("/").split("/"):
        prefix = os.path.join(prefix, part)
        try:
            searchable = os.stat(prefix).st_mode & stat.S_IXOTH
        except OSError:
            searchable = False
        if not searchable:
            return prefix
    return None


def why_no_program_runs(directory):
    """Why a program put in directory cannot run from there (a noexec
    mount), or None when one can."""
    probe = os.path.join(directory, "probe")
    try:
        with open(probe, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(probe, 0o755)
        status = subprocess.run([probe], stdin=subprocess.DEVNULL).returncode
    except OSError as error:
        return f"no program can run from it: {error.strerror}"
    finally:
        if os.path.lexists(probe):
            os.remove(probe)
    if status == 0:
        return None
    return f"no program can run from it: it ended with status {status if status > 0 else 128 - status}"


def why_unfit(directory, runs_programs=False):
    """Why the cases cannot work under directory, or None when it serves.
    Some cases drop from root to another user, who must reach their files;
    a case that runs a program from its directory needs one where a program
    can run."""
    real = os.path.realpath(directory)
    if not os.path.isdir(real):
        return "it is not a directory"
    character = refused_character(real)
    if character:
        return f"it holds {character}"
    blocked = os.geteuid() == 0 and unsearchable_by_others(real)
    if blocked:
        return f"others cannot search \"{blocked}\""
    try:
        probe = tempfile.mkdtemp(prefix="vdxcase-probe-", dir=real)
    except OSError as error:
        return f"no directory can be made in it: {error.strerror}"
    try:
        return why_no_program_runs(probe) if runs_programs else None
    finally:
        os.rmdir(probe)


def temporary_directory(runs_programs=False):
    """The real path of the directory the cases work under: TMPDIR (or /tmp
    when unset) when it serves, else /tmp when that serves, else None."""
    given = os.environ.get("TMPDIR") or "/tmp"
    why = why_unfit(given, runs_programs)
    if why is None:
        return os.path.realpath(given)
    passed_over = f"TMPDIR \"{given}\" does not serve the tests ({why})"
    if os.path.realpath(given) == os.path.realpath("/tmp"):
        sys.stdout.write(f"skipped: {passed_over}\n")
        return None
    why_not_tmp = why_unfit("/tmp", runs_programs)
    if why_not_tmp is None:
        sys.stdout.write(f"note: {passed_over}; they use /tmp\n")
        return os.path.realpath("/tmp")
    sys.stdout.write(f"skipped: {passed_over}, nor does /tmp ({why_not_tmp})\n")
    return None


def make_removable(path):
    """Gives the owner every right on each entry below path, so that what a
    case leaves (a directory or a file of mode 000) can be removed."""
    os.chmod(path, 0o700)
    for root, dirs, files in os.walk(path):
        for names, mode in ((dirs, 0o700), (files, 0o600)):
            for entry in (os.path.join(root, name) for name in names):
                if not os.path.islink(entry):
                    os.chmod(entry, mode)


def remove_scratch(path):
    make_removable(path)
    shutil.rmtree(path)


def run_shell(command, cwd, env):
    """Runs command by sh in a session of its own, so that nothing it runs can
    signal the runner or ctest: (status, stdout, stderr, held), with status
    None when the time limit killed the command itself with its whole
    process group, and held saying what held the output open at the time
    limit, when something did; else None. What the command left running in
    its group is killed when it ends, so that nothing writes in the case's
    directory while it is removed."""
    held = None
    with subprocess.Popen(["sh", "-c", command], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          start_new_session=True) as process:
        try:
            out, err = process.communicate(timeout=TIME_LIMIT)
            status = process.returncode
        except subprocess.TimeoutExpired:
            status = process.poll()
            kill_group(process.pid)
            if status is not None:
                held = "a process the command started held it until the time limit killed its group"
            try:
                out, err = process.communicate(timeout=GRACE)
            except subprocess.TimeoutExpired as expired:
                # Popen's exit closes the pipes and reaps sh, which has
                # ended; what holds the output is left to itself.
                out, err = expired.output or b"", expired.stderr or b""
                held = (f"a process the command started still held it {GRACE} s after the time "
                        "limit; the runner stopped reading")
    kill_group(process.pid)
    return status, out, err, held


def kill_group(group):
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        pass


def status_text(status):
    if status is None:
        return f"killed after {TIME_LIMIT} s, with every process of its group"
    if status < 0:
        return f"killed by {signal.Signals(-status).name}"
    return str(status)


def requirement_unmet(case_dir, env, scratch):
    """A case may need what not every machine gives (a debugger, user
    namespaces): its "requires" command, run by sh in a directory of its own,
    tells whether this machine can run it. None when it can; else the
    runner's status: SKIPPED, or 1 when the command left its output held."""
    requirement = read(os.path.join(case_dir, "requires"))
    if requirement is None:
        return None
    tmp = tempfile.mkdtemp(prefix="vdxcase-requires-", dir=scratch)
    try:
        status, _, _, held = run_shell(requirement.decode(), tmp, env)
    finally:
        remove_scratch(tmp)
    if held:
        sys.stdout.write(f"requires: {held}\n")
        return 1
    if status == 0:
        return None
    sys.stdout.write(f"skipped: requires \"{requirement.decode().strip()}\" failed\n")
    return SKIPPED


def compare(case_dir, tmp, status, out, err, held):
    """Compares what the command did with what the case expects: the number
    of differences, each written out."""
    failures = 0
    if held:
        sys.stdout.write(f"output: {held}\n")
        failures += 1

    def expected(name):
        text = read(os.path.join(case_dir, name), b"")
        return text.replace(b"@TMP@", tmp.encode())

    want_status = int(read(os.path.join(case_dir, "status"), b"0").strip() or 0)
    if status != want_status:
        sys.stdout.write(f"status: expected {want_status}, got {status_text(status)}\n")
        failures += 1
    for name, actual in (("stdout", out), ("stderr", err)):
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
    return failures


def run(case_dir, env, scratch):
    tmp = os.path.realpath(tempfile.mkdtemp(prefix="vdxcase-", dir=scratch))
    try:
        inputs = os.path.join(case_dir, "in")
        if os.path.isdir(inputs):
            shutil.copytree(inputs, tmp, dirs_exist_ok=True, symlinks=True)
        env = dict(env, TESTDIR=tmp)
        command = read(os.path.join(case_dir, "cmd")).decode()
        return compare(case_dir, tmp, *run_shell(command, tmp, env))
    finally:
        remove_scratch(tmp)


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
    # A case that runs a program it put in its directory (a copy of vdxcmd on
    # PATH, installed programs) says so in a file "runs-from-testdir".
    scratch = temporary_directory(os.path.exists(os.path.join(case_dir, "runs-from-testdir")))
    if scratch is None:
        return SKIPPED
    # The cases, and what they run, make their own temporary files there too.
    env = dict(os.environ, TMPDIR=scratch, VDX2MAKE=absolute(vdx2make),
               VDXCMD=absolute(vdxcmd), TESTSRC=case_dir)
    unmet = requirement_unmet(case_dir, env, scratch)
    if unmet is not None:
        return unmet
    return 1 if run(case_dir, env, scratch) else 0


if __name__ == "__main__":
    sys.exit(main())
