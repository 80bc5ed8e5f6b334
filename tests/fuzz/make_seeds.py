#!/usr/bin/env python3
"""Writes the seed corpora of the generation and vdxcmd fuzz targets from the
whole-program test fixtures and the example tree (run again when they change):

  corpus/generation/<case>   the case's main project file, then its other
                             project files as a.vdx and b.vdx, joined by NUL
                             bytes, with every with and extends literal
                             pointed at main, a or b (the target reads no
                             path holding '/');
  corpus/vdxcmd/<file>       the fields directory, path, file and bytes of
                             the target, joined by NUL bytes: each dependency
                             file of the deps case, and path operands.
"""

import os
import re
import shlex

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
ROOT = os.path.dirname(TESTS)


def project_files(case):
    found = []
    for directory, _, names in os.walk(case):
        found += [os.path.join(directory, n) for n in names if n.endswith(".vdx")]
    return sorted(found)


def main_file(case, files):
    """The project file the case's command names, else the first one."""
    command_path = os.path.join(case, "..", "cmd")
    words = shlex.split(open(command_path).read()) if os.path.exists(command_path) else []
    for word in words:
        for path in files:
            if os.path.basename(path) in (word, word + ".vdx"):
                return path
    return files[0]


def generation_seed(case):
    files = project_files(case)
    if not files:
        return None
    main = main_file(case, files)
    others = [f for f in files if f != main][:2]
    names = {os.path.splitext(os.path.basename(main))[0]: "main"}
    for path, new in zip(others, ("a", "b")):
        names[os.path.splitext(os.path.basename(path))[0]] = new

    def repoint(match):
        simple = os.path.splitext(os.path.basename(match.group(1).replace("\\", "/")))[0]
        return '"' + names.get(simple, "missing_" + simple) + '"'

    texts = []
    for path in [main] + others:
        with open(path, encoding="latin-1") as f:
            text = f.read()
        # Only the literals of with and extends clauses name files.
        text = re.sub(r'(?i)((?:with|extends(?:\s+all)?)\s+)("[^"]*"(?:\s*,\s*"[^"]*")*)',
                      lambda m: m.group(1) + re.sub(r'"([^"]*)"', repoint, m.group(2)), text)
        texts.append(text.replace("/", "_"))
    return "\0".join(texts)


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(text.encode("latin-1") if isinstance(text, str) else text)


def main():
    generation = os.path.join(HERE, "corpus", "generation")
    cases = os.path.join(TESTS, "cases")
    for program in sorted(os.listdir(cases)):
        for case in sorted(os.listdir(os.path.join(cases, program))):
            seed = generation_seed(os.path.join(cases, program, case, "in"))
            if seed:
                write(generation, f"{program}-{case}", seed)
    write(generation, "example-tree", generation_seed(os.path.join(ROOT, "examples")))

    vdxcmd = os.path.join(HERE, "corpus", "vdxcmd")
    deps = os.path.join(cases, "vdxcmd", "deps", "in")
    for directory, _, names in os.walk(deps):
        for name in sorted(names):
            with open(os.path.join(directory, name), "rb") as f:
                write(vdxcmd, "deps-" + name, b"\x01\0.o\0obj/" + name.encode() + b"\0" + f.read())
    paths = [("c:/work/demo/", "obj"), ("/a/b/", "../../../x/./y//z"), ("", "src/**"),
             ("C:\\tools\\bin\\", "..\\lib\\.\\x"), ("/", ".."), ("/usr/local/bin/", "/usr/local/bin/vdxcmd")]
    for i, (directory, path) in enumerate(paths):
        write(vdxcmd, f"path-{i}", f"{directory}\0{path}\0obj/foo.d\0foo.o: foo.c \\\n  bar.h\n")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
