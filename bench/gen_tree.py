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

usage: gen_tree.py COUNT DIRECTORY
"""

import os
import sys

FANOUT = 4


def name(i):
    return f"p{i:05d}"


def imports_of(i, count):
    children = [c for c in range(FANOUT * i + 1, FANOUT * i + FANOUT + 1) if c < count]
    extra = []
    for step in (7, 31):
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


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__.split("\n\n")[-1].strip() + "\n")
        return 2
    count = int(sys.argv[1])
    root = sys.argv[2]
    for i in range(count):
        directory = os.path.join(root, name(i))
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, name(i) + ".vdx"), "w") as f:
            f.write(project_text(i, count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
