#!/usr/bin/env python3
"""Prints what an ELF program's headers say of how it is loaded: whether it
can be placed at any address (a position-independent program, type ET_DYN)
and whether it names a loader (a PT_INTERP program header). The header's
class (32 or 64-bit) and byte order say where its fields are and how wide."""

import struct
import sys

ET_DYN = 3
PT_INTERP = 3

# By class (EI_CLASS): the offset and format of e_phoff, then the offset of
# e_phentsize and e_phnum. e_type is at 16 and a program header's p_type at
# its start in both.
PROGRAM_HEADERS_AT = {
    1: (28, "I", 42),  # ELFCLASS32
    2: (32, "Q", 54),  # ELFCLASS64
}
BYTE_ORDERS = {1: "<", 2: ">"}  # EI_DATA: ELFDATA2LSB, ELFDATA2MSB

with open(sys.argv[1], "rb") as f:
    data = f.read()
if data[:4] != b"\x7fELF" or data[4] not in PROGRAM_HEADERS_AT or data[5] not in BYTE_ORDERS:
    sys.exit("not a 32 or 64-bit ELF program")
phoff_at, phoff_format, sizes_at = PROGRAM_HEADERS_AT[data[4]]
order = BYTE_ORDERS[data[5]]
e_type = struct.unpack_from(order + "H", data, 16)[0]
e_phoff = struct.unpack_from(order + phoff_format, data, phoff_at)[0]
e_phentsize, e_phnum = struct.unpack_from(order + "HH", data, sizes_at)
types = [struct.unpack_from(order + "I", data, e_phoff + i * e_phentsize)[0] for i in range(e_phnum)]
print("position-independent" if e_type == ET_DYN else "at a fixed address")
print("names a loader" if PT_INTERP in types else "no loader")
