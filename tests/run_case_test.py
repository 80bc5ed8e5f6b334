#!/usr/bin/env python3
"""Tests of the case runner's own rules: which temporary directory serves the
cases, how a case's command is run, and how its scratch is removed."""

import contextlib
import io
import os
import stat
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


class CommandAndScratch(RunnerTest):
    def test_timeout_kills_the_whole_group(self):
        marker = self.path("late")
        command = f"(sleep 4; touch '{marker}') & sleep 60"
        with unittest.mock.patch.object(run_case, "TIME_LIMIT", 1):
            status, _, _ = run_case.run_shell(command, self.scratch, dict(os.environ))
        self.assertIsNone(status)
        time.sleep(5)
        self.assertFalse(os.path.exists(marker), "a process of the group outlived the timeout")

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
