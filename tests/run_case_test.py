#!/usr/bin/env python3
"""Tests of the case runner's own rules: which temporary directory serves the
cases, how a case's command is run, and how its scratch is removed."""

import contextlib
import io
import json
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import unittest.mock

# The runner is imported from the source tree, which gets no compiled copy.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_case  # noqa: E402


class RunnerTest(unittest.TestCase):
    def setUp(self):
        with contextlib.redirect_stdout(io.StringIO()):
            where = run_case.temporary_directory()
        if where is None:
            self.skipTest("no temporary directory serves here")
        self.scratch = tempfile.mkdtemp(prefix="vdxcase-test-", dir=where)
        os.chmod(self.scratch, 0o755)
        self.addCleanup(run_case.remove_scratch, self.scratch)

    def path(self, name):
        return os.path.join(self.scratch, name)


class TemporaryDirectoryRule(RunnerTest):
    def test_refused_characters(self):
        cases = [("with blank", "it holds a blank"), ("back\\slash", "it holds a backslash"),
                 ("v[12]", 'it holds a "["'), ("what?", 'it holds a "?"'),
                 ("star*", 'it holds a "*"'), ("tab\there", "it holds a control character (code 9)"),
                 ("del\x7f", "it holds a control character (code 127)"),
                 ("plain-dir_1.x", None), ("caf\u00e9", None)]
        for name, why in cases:
            with self.subTest(name=name):
                os.mkdir(self.path(name))
                self.assertEqual(why, run_case.why_unfit(self.path(name)))

    def test_real_path_is_judged(self):
        os.mkdir(self.path("a b"))
        os.symlink("a b", self.path("plain"))
        self.assertEqual("it holds a blank", run_case.why_unfit(self.path("plain")))
        self.assertEqual("it is not a directory", run_case.why_unfit(self.path("missing")))

    def test_root_needs_others_to_search(self):
        os.makedirs(self.path("private/inner"))
        os.chmod(self.path("private"), 0o700)
        why = run_case.why_unfit(self.path("private/inner"))
        if os.geteuid() == 0:
            self.assertEqual(f"others cannot search \"{os.path.realpath(self.path('private'))}\"", why)
        else:
            self.assertIsNone(why)

    def test_unfit_tmpdir_is_replaced_and_said(self):
        os.mkdir(self.path("x y"))
        out = io.StringIO()
        with unittest.mock.patch.dict(os.environ, TMPDIR=self.path("x y")), \
                contextlib.redirect_stdout(out):
            where = run_case.temporary_directory()
        if run_case.why_unfit("/tmp") is None:
            self.assertEqual("/tmp", where)
            self.assertEqual(f"note: TMPDIR \"{self.path('x y')}\" does not serve the tests "
                             "(it holds a blank); they use /tmp\n", out.getvalue())
        else:
            self.assertIsNone(where)
            self.assertTrue(out.getvalue().startswith("skipped: "))


# Run in a mount namespace of its own (unshare), with the runner imported
# and the case read first, as /tmp is mounted over: mounts a fresh /tmp,
# then an empty noexec file system at /tmp/nx, and prints, as JSON, where
# the cases that run programs and the others work with TMPDIR=/tmp/nx and
# what the runner said, once with /tmp itself able to run programs and once
# mounted noexec too, and how a case that runs a program from its directory
# fares each time; then the same with TMPDIR unset.
IN_OWN_MOUNTS = r"""
import contextlib, io, json, os, subprocess, sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import run_case
case = {name: open(os.path.join(sys.argv[2], name), "rb").read() for name in os.listdir(sys.argv[2])}

def mount(where, *options):
    subprocess.run(["mount", "-t", "tmpfs", "-o", ",".join(("mode=1777",) + options), "none", where],
                   check=True)

def choices():
    said = io.StringIO()
    with contextlib.redirect_stdout(said):
        found = [run_case.temporary_directory(runs) for runs in (True, False)]
    return found + [said.getvalue()]

def run_case_that_runs_programs():
    os.mkdir("/tmp/case")
    for name, text in case.items():
        with open(os.path.join("/tmp/case", name), "wb") as f:
            f.write(text)
    said = io.StringIO()
    with contextlib.redirect_stdout(said):
        sys.argv = ["run_case.py", "/tmp/case", "vdx2make", "vdxcmd"]
        status = run_case.main()
    return [status, said.getvalue()]

results = {}
os.environ["TMPDIR"] = "/tmp/nx"
mount("/tmp")
os.mkdir("/tmp/nx")
mount("/tmp/nx", "noexec")
results["noexec TMPDIR"] = choices() + run_case_that_runs_programs()
mount("/tmp", "noexec")
os.mkdir("/tmp/nx")
results["noexec TMPDIR and /tmp"] = choices() + run_case_that_runs_programs()
del os.environ["TMPDIR"]
results["noexec /tmp, TMPDIR unset"] = choices()
print(json.dumps(results))
"""


class NoProgramRunsFromTmpdir(unittest.TestCase):
    def test_cases_that_run_programs_move_to_tmp_or_are_skipped(self):
        here = os.path.dirname(os.path.abspath(__file__))
        case = os.path.join(here, "runner", "runs-from-testdir")
        # Another user keeps root's view of the files: it maps itself to root.
        unshare = ["unshare", "-m"] if os.geteuid() == 0 else ["unshare", "-rm"]
        env = dict(os.environ, LC_ALL="C")
        # What the test needs, tried first: a host may refuse the namespace,
        # the mapping of the user's ids or the mount.
        try:
            tried = subprocess.run(unshare + ["mount", "-t", "tmpfs", "none", "/tmp"], env=env,
                                   capture_output=True, text=True, timeout=60)
        except OSError as error:
            self.skipTest(f"no unshare: {error.strerror}")
        if tried.returncode != 0:
            self.skipTest("no mounts of its own here: " + tried.stderr.strip())
        done = subprocess.run(unshare + [sys.executable, "-c", IN_OWN_MOUNTS, here, case], env=env,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(0, done.returncode, done.stderr)
        results = json.loads(done.stdout)
        noexec = f"no program can run from it: {os.strerror(13)}"
        passed_over = f"TMPDIR \"/tmp/nx\" does not serve the tests ({noexec})"
        moved = f"note: {passed_over}; they use /tmp\n"
        self.assertEqual(["/tmp", "/tmp/nx", moved, 0, moved], results["noexec TMPDIR"])
        skipped = f"skipped: {passed_over}, nor does /tmp ({noexec})\n"
        self.assertEqual([None, "/tmp/nx", skipped, run_case.SKIPPED, skipped],
                         results["noexec TMPDIR and /tmp"])
        self.assertEqual([None, "/tmp", f"skipped: TMPDIR \"/tmp\" does not serve the tests ({noexec})\n"],
                         results["noexec /tmp, TMPDIR unset"])


# Leaves a session of its own, writes its process id to the file named
# first and sleeps, holding its output open.
ESCAPING = "import os, sys, time; os.setsid(); open(sys.argv[1], 'w').write(str(os.getpid())); time.sleep(60)"


class CommandAndScratch(RunnerTest):
    def test_timeout_kills_the_whole_group(self):
        marker = self.path("late")
        command = f"(sleep 4; touch '{marker}') & sleep 60"
        with unittest.mock.patch.object(run_case, "TIME_LIMIT", 1):
            status, _, _, held = run_case.run_shell(command, self.scratch, dict(os.environ))
        # The group's end closed the output: nothing held it.
        self.assertEqual((None, None), (status, held))
        time.sleep(5)
        self.assertFalse(os.path.exists(marker), "a process of the group outlived the timeout")

    def test_held_output_fails_the_case_and_is_read_for_a_bounded_time(self):
        escaped = self.path("escaped")
        self.addCleanup(self.kill_listed, escaped)
        cases = [
            # A process of the command's group: the group's end frees the output.
            ("sleep 60 & echo started", 0,
             "a process the command started held it until the time limit killed its group"),
            # A process in a session of its own: the runner stops reading.
            (f"'{sys.executable}' -c \"{ESCAPING}\" '{escaped}' & echo started; exit 3", 3,
             "a process the command started still held it 1 s after the time limit; "
             "the runner stopped reading"),
        ]
        for command, status, held in cases:
            with self.subTest(command=command):
                started = time.monotonic()
                with unittest.mock.patch.object(run_case, "TIME_LIMIT", 1), \
                        unittest.mock.patch.object(run_case, "GRACE", 1):
                    outcome = run_case.run_shell(command, self.scratch, dict(os.environ))
                    said = io.StringIO()
                    with contextlib.redirect_stdout(said):
                        run_case.compare(self.scratch, self.scratch, *outcome)
                self.assertLess(time.monotonic() - started, 10)
                self.assertEqual((status, b"started\n", b"", held), outcome)
                self.assertTrue(said.getvalue().startswith(f"output: {held}\n"), said.getvalue())

    def test_requires_command_that_holds_its_output_fails_the_case(self):
        with open(self.path("requires"), "w") as f:
            f.write("sleep 60 & true")
        said = io.StringIO()
        with unittest.mock.patch.object(run_case, "TIME_LIMIT", 1), \
                unittest.mock.patch.object(run_case, "GRACE", 1), contextlib.redirect_stdout(said):
            unmet = run_case.requirement_unmet(self.scratch, dict(os.environ), self.scratch)
        self.assertEqual(1, unmet)
        self.assertEqual("requires: a process the command started held it until the time limit "
                         "killed its group\n", said.getvalue())

    def kill_listed(self, path):
        with open(path) as f:
            os.kill(int(f.read()), signal.SIGKILL)

    def test_scratch_of_mode_000_entries_is_removed_and_links_not_followed(self):
        outside = self.path("outside")
        os.mkdir(outside)
        os.chmod(outside, 0o500)
        tree = self.path("tree")
        os.makedirs(os.path.join(tree, "a/b"))
        for name in ("a/b/f", "a/g"):
            open(os.path.join(tree, name), "w").close()
        os.symlink(outside, os.path.join(tree, "a/link"))
        for name in ("a/b/f", "a/g", "a/b", "a", "."):
            os.chmod(os.path.join(tree, name), 0)
        run_case.remove_scratch(tree)
        self.assertFalse(os.path.lexists(tree))
        self.assertEqual(0o500, stat.S_IMODE(os.stat(outside).st_mode))
        os.chmod(outside, 0o700)


if __name__ == "__main__":
    unittest.main()
