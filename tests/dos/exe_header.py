#!/usr/bin/env python3
"""DUET.EXE's MZ header must ask for the same memory whichever way a loader reads it.

  exe_header.py DUET.EXE     checks the build
  exe_header.py --self-test  checks the check on the headers of two builds

A loader takes the image from the header's page count: MS-DOS drops from the last page the bytes
that e_cblp leaves out of it, DOSBox takes the pages whole and ignores e_cblp. Either way the image
less the header, the minimum allocation and the PSP must come to at most LOAD_SIZE bytes, the
figure that the README gives; and the file must hold every byte that either reading loads. Exit
status 0 when the header passes, 1 otherwise.
"""

import os
import struct
import sys

LOAD_SIZE = 48 * 1024
PSP_SIZE = 256


def load_sizes(header):
    """The load size (image, minimum allocation and PSP) as MS-DOS and as DOSBox read the header,
    and the file size each reading needs."""
    magic, last, pages, _, paragraphs, minimum, maximum = struct.unpack("<7H", header[:14])
    if magic != 0x5A4D:
        raise ValueError("no MZ header")
    whole = pages * 512
    dos_file = whole - (512 - last if last else 0)
    extra = minimum * 16 + PSP_SIZE - paragraphs * 16
    return {"MS-DOS": (dos_file + extra, dos_file), "DOSBox": (whole + extra, whole)}, \
        (minimum, maximum)


def problems(data):
    found = []
    sizes, (minimum, maximum) = load_sizes(data)
    for reader, (load, needed) in sizes.items():
        if load > LOAD_SIZE:
            found.append(f"read as {reader} does, DUET.EXE needs {load:,} bytes, "
                         f"more than {LOAD_SIZE:,}")
        if needed > len(data):
            found.append(f"read as {reader} does, the image takes {needed:,} bytes of a file "
                         f"of {len(data):,}")
    loads = {load for load, _ in sizes.values()}
    if len(loads) > 1:
        found.append("the two readings need different memory: " +
                     ", ".join(f"{r} {load:,}" for r, (load, _) in sizes.items()))
    if maximum != minimum:
        found.append(f"maximum allocation {maximum:#x}, not the minimum {minimum:#x}")
    return found


# The first 14 bytes of two builds' headers, and the size of their files.
SELF_TEST = [
    ("27,808 bytes, e_cblp 160: DOSBox needs 49,504",
     bytes.fromhex("4d5aa00037000000020028052805"), 27808, ["DOSBox does, DUET.EXE needs 49,504"]),
    ("whole pages, 28,160 bytes", bytes.fromhex("4d5a00003700000002001205120f"), 28160,
     ["maximum allocation"]),
    ("whole pages, minimum and maximum alike", bytes.fromhex("4d5a000037000000020012051205"),
     28160, []),
    ("whole pages, a file cut short", bytes.fromhex("4d5a000037000000020012051205"), 28000,
     ["image takes 28,160 bytes of a file of 28,000"]),
]


def self_test():
    failures = 0
    for name, header, size, wanted in SELF_TEST:
        found = problems(header + bytes(size - len(header)))
        ok = all(any(w in p for p in found) for w in wanted) and (found == []) == (wanted == [])
        if not ok:
            failures += 1
            print(f"FAIL {name}: wanted {wanted or 'nothing'}, found {found or 'nothing'}")
    print(f"exe_header self-test: {len(SELF_TEST)} cases, {failures} failed")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2 or not os.path.isfile(sys.argv[1]):
        print(__doc__)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    found = problems(data)
    for p in found:
        print(p)
    for reader, (load, _) in load_sizes(data)[0].items():
        print(f"read as {reader} does: {load:,} bytes")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
