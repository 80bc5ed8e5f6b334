# Checks that the words of extend's output after the first form a
# depth-first listing (each directory right inside the subtree of the one
# before it), then prints them sorted, so the directory order does not matter.
import sys

words = open(sys.argv[1]).read().split(" ")
first, rest = words[0], words[1:]
open_dirs = [first.rstrip("/")]
depth_first = True
for word in rest:
    parent = word.rsplit("/", 1)[0]
    while open_dirs and open_dirs[-1] != parent:
        open_dirs.pop()
    if not open_dirs:
        depth_first = False
        break
    open_dirs.append(word)
print(first)
for word in sorted(rest):
    print(word)
print("depth first" if depth_first else "NOT depth first")
