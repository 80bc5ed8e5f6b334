#!/usr/bin/env python3
"""Writes the large or deep project files of the robustness cases, which are
too big to keep as fixtures.

  make_input.py big FILE            a valid project file of 10 MB: comment
                                    lines and one long list of source files
  make_input.py long-line FILE      a project one line of which holds 100,000
                                    characters: a list of 14,000 file names
  make_input.py long-line-error FILE  the same line with an error at its end
  make_input.py long-string FILE    a project with a string literal of 100,000
                                    characters
  make_input.py blank-lines FILE N  a valid project file of N blank lines
  make_input.py parentheses FILE N  a project whose variable value is opened
                                    by N nested parentheses
  make_input.py chain DIR N         projects p1 .. pN, each importing the next
                                    from its own directory (main: DIR/p1/p1.vdx)
  make_input.py long-chain DIR N    projects p1 .. pN as in chain, in directories
                                    of 60-character names, each with the source
                                    directory src holding one C file
  make_input.py cycle DIR N         projects c1 .. cN in DIR, each importing
                                    the next and cN importing c1
  make_input.py alternatives FILE N a project whose case construction has N
                                    alternatives, each giving Exec_Dir a value
  make_input.py nested-cases FILE N a project of N case constructions nested
                                    one in the first alternative of the other,
                                    the innermost giving Exec_Dir a value
  make_input.py pieces DIR N M      an extends-all project DIR/r.vdx whose
                                    extended project imports c1 of a chain
                                    c1 .. cN that r itself reads in pieces of
                                    M, through projects that each import one
                                    of every M (last piece first): the chain
                                    is read a piece deep and walked N deep
"""

import os
import sys


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def big(path):
    lines = ["project Big is", "   for Source_Dirs use (\"src\");"]
    size = 0
    while size < 5 * 1024 * 1024:
        line = "   --  " + "a comment line of a generated project file, " * 2
        lines.append(line)
        size += len(line) + 1
    lines.append("   for Source_Files use (")
    i = 0
    while size < 10 * 1024 * 1024:
        line = f'      "unit_{i % 1000:04d}.c",'
        lines.append(line)
        size += len(line) + 1
        i += 1
    lines += ['      "main.c");', "end Big;", ""]
    write(path, "\n".join(lines))


def long_line(path, error):
    head = "   for Source_Files use ("
    tail = ' "last.c" junk);' if error else ' "last.c");'
    items = ' "u.c",' * ((100000 - len(head) - len(tail)) // 7)
    line = head + items + " " * (100000 - len(head) - len(items) - len(tail)) + tail
    name = "Long_Line_Error" if error else "Long_Line"
    write(path, f'project {name} is\n{line}\nend {name};\n')


def long_string(path):
    value = "x" * (100000 - len('   Long := "";'))
    write(path, f'project Long_String is\n   Long := "{value}";\nend Long_String;\n')


def blank_lines(path, count):
    write(path, "project Lines is\n" + "\n" * count + "end Lines;\n")


def parentheses(path, count):
    write(path, "project Deep is\n   V := " + "(" * count + '"a"' + ")" * count + ";\nend Deep;\n")


def chain(directory, count):
    for i in range(1, count + 1):
        os.makedirs(os.path.join(directory, f"p{i}"), exist_ok=True)
        imports = f'with "../p{i + 1}/p{i + 1}";\n' if i < count else ""
        write(os.path.join(directory, f"p{i}", f"p{i}.vdx"),
              f'{imports}project P{i} is\n   for Source_Dirs use ();\nend P{i};\n')


def long_directory(i):
    return f"p{i}_".ljust(60, "d")


def long_chain(directory, count):
    for i in range(1, count + 1):
        home = os.path.join(directory, long_directory(i))
        os.makedirs(os.path.join(home, "src"), exist_ok=True)
        write(os.path.join(home, "src", f"p{i}.c"), "")
        imports = f'with "../{long_directory(i + 1)}/p{i + 1}";\n' if i < count else ""
        write(os.path.join(home, f"p{i}.vdx"),
              f'{imports}project P{i} is\n   for Languages use ("C");\n'
              f'   for Source_Dirs use ("src");\nend P{i};\n')


def cycle(directory, count):
    for i in range(1, count + 1):
        following = i % count + 1
        write(os.path.join(directory, f"c{i}.vdx"),
              f'with "c{following}";\nproject C{i} is\nend C{i};\n')


def alternatives(path, count):
    values = ",\n".join(f'      "v{i}"' for i in range(count))
    cases = "".join(f'      when "v{i}" =>\n         for Exec_Dir use "e{i}";\n' for i in range(count))
    write(path, f'project Alternatives is\n   type T is (\n{values});\n'
                f'   X : T := external ("X", "v{count - 1}");\n   case X is\n{cases}'
                '   end case;\nend Alternatives;\n')


def nested_cases(path, count):
    def indent(level):
        return "   " * min(level, 20)  # a line holds at most 255 bytes
    opening = "".join(f'{indent(2 * i + 1)}case X is\n{indent(2 * i + 2)}when "a" =>\n'
                      for i in range(count))
    closing = "".join(f'{indent(2 * i + 2)}when others =>\n{indent(2 * i + 1)}end case;\n'
                      for i in reversed(range(count)))
    write(path, 'project Nested is\n   type T is ("a", "b");\n   X : T := external ("X", "a");\n'
                f'{opening}{indent(2 * count + 1)}for Exec_Dir use "deep";\n{closing}end Nested;\n')


def pieces(directory, count, piece):
    os.makedirs(directory, exist_ok=True)
    starts = list(range(1, count + 1, piece))[::-1]
    write(os.path.join(directory, "r.vdx"),
          "".join(f'with "d{i}";\n' for i in starts) + 'project R extends all "b" is\nend R;\n')
    for i in starts:
        write(os.path.join(directory, f"d{i}.vdx"), f'with "c{i}";\nproject D{i} is\nend D{i};\n')
    write(os.path.join(directory, "b.vdx"), 'with "c1";\nproject B is\nend B;\n')
    for i in range(1, count + 1):
        imports = f'with "c{i + 1}";\n' if i < count else ""
        write(os.path.join(directory, f"c{i}.vdx"), f"{imports}project C{i} is\nend C{i};\n")


def main():
    kind, target = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    {"big": lambda: big(target), "long-line": lambda: long_line(target, False),
     "long-line-error": lambda: long_line(target, True), "long-string": lambda: long_string(target),
     "blank-lines": lambda: blank_lines(target, count),
     "parentheses": lambda: parentheses(target, count), "chain": lambda: chain(target, count),
     "long-chain": lambda: long_chain(target, count),
     "cycle": lambda: cycle(target, count),
     "alternatives": lambda: alternatives(target, count),
     "nested-cases": lambda: nested_cases(target, count),
     "pieces": lambda: pieces(target, count, int(sys.argv[4]))}[kind]()
    return 0


if __name__ == "__main__":
    sys.exit(main())
