#!/usr/bin/env python3
"""Prints what an ELF program's headers say of how it is loaded: whether it
can be placed at any address (a position-independent program, type ET_DYN)
and whether it names a loader (a PT_INTERP program header)."""

import struct
import sys

ET_DYN = 3
PT_INTERP = 3

with open(sys.argv[1], "rb") as f:
    data = f.read()
if data[:4] != b"\x7fELF" or data[4] != 2:
    sys.exit("not a 64-bit ELF program")
order = "<" if data[5] == 1 else ">"
e_type = struct.unpack_from(order + "H", data, 16)[0]
e_phoff = struct.unpack_from(order + "Q", data, 32)[0]
e_phentsize, e_phnum = struct.unpack_from(order + "HH", data, 54)
types = [struct.unpack_from(order + "I", data, e_phoff + i * e_phentsize)[0] for i in range(e_phnum)]
print("position-independent" if e_type == ET_DYN else "at a fixed address")
print("names a loader" if PT_INTERP in types else "no loader")
