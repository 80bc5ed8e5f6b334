#!/usr/bin/env python3
"""Writes a synthetic project tree for the benchmark: COUNT project files,
one directory each, that vdx2make can read without a message.

Project 0 is the root. Project i imports its children 4i+1 .. 4i+4 (so
every project is reached and the import depth grows as log4 of COUNT) and
two more projects of higher index, so that projects are shared between
importers as in real trees. Imports always go to a higher index, so the
tree has no cycle. Each project has typed variables set from external
values, case constructions on its own and on an imported project's external
values, and the packages Naming, Compiler, Builder and Linker.

With --shallow, project i imports its children 6i+1 .. 6i+6 and two
projects of the next level, so that no import chain is longer than the
levels of the tree (5 at 5,000 projects) and the Makefiles include one
another no deeper than that; the default tree's extra imports make chains of
about a hundred projects.

With --chain, project i imports project i + 1 alone and declares nothing but
its one source directory src (which holds one C file), so that the Makefiles
include one another COUNT deep.

usage: gen_tree.py [--shallow | --chain] COUNT DIRECTORY
"""

import os
import sys

FANOUT = 4
SHALLOW_FANOUT = 6
shallow = False
chain = False


def name(i):
    return f"p{i:05d}"


def level(i, fanout):
    depth = 0
    while i > 0:
        i = (i - 1) // fanout
        depth += 1
    return depth


def imports_of(i, count):
    fanout = SHALLOW_FANOUT if shallow else FANOUT
    children = [c for c in range(fanout * i + 1, fanout * i + fanout + 1) if c < count]
    extra = []
    for step in (7, 31):
        if shallow:
            # A child of a later project of the same level.
            j = fanout * (i + 1 + step % 3) + 1 + (i * 13) % fanout
            if level(j, fanout) != level(i, fanout) + 1:
                continue
        else:
            j = i + step + (i * 13) % 17
        if j < count and j not in children and j not in extra:
            extra.append(j)
    return children, extra


def project_text(i, count):
    me = name(i)
    children, extra = imports_of(i, count)
    lines = []
    if children:
        lines.append("with " + ", ".join(f'"../{name(c)}/{name(c)}"' for c in children) + ";")
    for j in extra:
        lines.append(f'with "../{name(j)}/{name(j)}";')
    first = name(children[0]).capitalize() if children else None
    lines += [
        "",
        f"--  Synthetic project {i} of {count}.",
        f"project {me.capitalize()} is",
        "",
        '   type Mode_Type is ("debug", "release", "profile");',
        '   Mode : Mode_Type := external ("MODE", "debug");',
        '   type Os_Type is ("linux", "windows", "dos");',
        '   Os : Os_Type := external ("TARGET_OS", "linux");',
        f'   Tag := external ("{me.upper()}_TAG", "t{i}");',
        "",
        f'   Unit_Name := "unit_{i:05d}";',
        '   Common_Flags := ("-g", "-Wall");',
    ]
    if first:
        lines.append(f"   Flags := Common_Flags & {first}.Common_Flags;")
    else:
        lines.append('   Flags := Common_Flags & ("-Wextra");')
    lines += [
        "",
        '   for Languages use ("Ada", "C", "C++");',
        '   for Source_Dirs use ("src", "src/" & Os);',
        '   for Object_Dir use "obj/" & Mode;',
        '   for Exec_Dir use "bin";',
    ]
    if i % 10 == 0:
        lines.append(f'   for Main use ("main_{i:05d}.adb");')
    lines += [
        "",
        "   case Os is",
        '      when "windows" | "dos" =>',
        '         for Exec_Dir use "bin/win";',
        "      when others =>",
        '         for Exec_Dir use "bin/" & Os;',
        "   end case;",
        "",
        "   package Naming is",
        '      for Spec_Suffix ("ada") use ".ads";',
        '      for Body_Suffix ("ada") use ".adb";',
        '      for Spec_Suffix ("c") use ".h";',
        '      for Body_Suffix ("c") use ".c";',
        '      for Body_Suffix ("c++") use ".cc";',
        "   end Naming;",
        "",
        "   package Compiler is",
        '      Optimize := ("-O2", "-fomit-frame-pointer");',
        "      case Mode is",
        '         when "debug" =>',
        '            for Default_Switches ("ada") use Flags & ("-O0", "-g3");',
        '            for Default_Switches ("c") use ("-g", "-O0");',
        '         when "release" =>',
        '            for Default_Switches ("ada") use Flags & Optimize;',
        '            for Default_Switches ("c") use Optimize;',
        "         when others =>",
        '            for Default_Switches ("ada") use Flags & ("-pg");',
        '            for Default_Switches ("c") use ("-pg");',
        "      end case;",
        '      for Default_Switches ("c++") use ("-O1", "-D" & Unit_Name);',
    ]
    if first:
        lines += [
            f"      case {first}.Os is",
            '         when "linux" =>',
            f'            for Switches ("unit_{i:05d}.c") use ("-DLINUX", "-D" & {first}.Unit_Name);',
            "         when others =>",
            f'            for Switches ("unit_{i:05d}.c") use ("-DOTHER");',
            "      end case;",
        ]
    lines += [
        "   end Compiler;",
        "",
        "   package Builder is",
        '      for Default_Switches ("ada") use ("-m", "-j2");',
        "   end Builder;",
        "",
        "   package Linker is",
        '      for Default_Switches ("c") use ("-lm");',
        "   end Linker;",
        "",
        f"end {me.capitalize()};",
        "",
    ]
    return "\n".join(lines)


def chain_text(i, count):
    me = name(i)
    imports = f'with "../{name(i + 1)}/{name(i + 1)}";\n\n' if i + 1 < count else ""
    return (f'{imports}project {me.capitalize()} is\n'
            '   for Source_Dirs use ("src");\n'
            f'end {me.capitalize()};\n')


def main():
    global shallow, chain
    arguments = sys.argv[1:]
    if arguments[:1] == ["--shallow"]:
        shallow = True
        arguments = arguments[1:]
    elif arguments[:1] == ["--chain"]:
        chain = True
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.stderr.write(__doc__.split("\n\n")[-1].strip() + "\n")
        return 2
    count = int(arguments[0])
    root = arguments[1]
    for i in range(count):
        directory = os.path.join(root, name(i))
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, name(i) + ".vdx"), "w") as f:
            f.write(chain_text(i, count) if chain else project_text(i, count))
        if chain:
            os.makedirs(os.path.join(directory, "src"), exist_ok=True)
            with open(os.path.join(directory, "src", f"unit_{i:05d}.c"), "w") as f:
                f.write("")
    return 0


if __name__ == "__main__":
    sys.exit(main())
