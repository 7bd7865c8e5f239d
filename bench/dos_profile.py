#!/usr/bin/env python3
"""Where DUET.EXE's time goes: it runs in an emulator (unicorn, Debian: python3-unicorn) with DOS
played by the hook of INT 21h, and counts the instructions each function executes (a repeated
string instruction once for each byte, word or doubleword it moves, as DOSBox counts it) and
each call to DOS with the bytes it moves.

  bench/dos_profile.py build-dos/DUET.EXE [--scale F] [--top N] -- /N T1.TXT T3.TXT

The files are the benchmark's (bench/dos_bench.py makes them), 2 MiB each, or F times as much;
the arguments after "--" are DUET's. The functions are those of DUET.elf, beside DUET.EXE. DOS
has the most memory free, so that the files are read ahead as in the benchmark. The counts say
nothing of the time DOS takes; bench/run --dos measures that in DOSBox, and a call there costs as
much as some tens of thousands of instructions.
"""

import argparse
import bisect
import collections
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dos_bench  # noqa: E402  the benchmark's inputs

try:
    import unicorn
    from unicorn import x86_const as x86
except ImportError:
    sys.exit("bench/dos_profile.py: needs unicorn (Debian: apt-get install python3-unicorn)")

PSP = 0x0FF0
TOP = 0xA000  # the end of conventional memory, as a paragraph
REPEATED = {0xA4: 1, 0xA5: 4, 0xAA: 1, 0xAB: 4, 0xA6: 1, 0xA7: 4, 0xAE: 1, 0xAF: 4}


def symbols(elf):
    table = []
    for line in subprocess.run(["nm", "-C", "-n", elf], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in "tTW":
            table.append((int(parts[0], 16), parts[2]))
    return table


class Dos:
    def __init__(self, uc, folder):
        self.uc, self.folder = uc, folder
        self.files = {}
        self.next_handle = 5
        self.next_segment = None
        self.calls = collections.Counter()
        self.moved = collections.Counter()
        self.output = 0
        self.status = None

    def reg(self, r):
        return self.uc.reg_read(r)

    def string(self, segment, offset):
        data = bytes(self.uc.mem_read(segment * 16 + offset, 128))
        return data[:data.index(0)].decode("ascii")

    def call(self, uc, number, _):
        if number != 0x21:
            raise RuntimeError(f"INT {number:02X}h")
        ax, bx, cx, dx = (self.reg(r) for r in (x86.UC_X86_REG_AX, x86.UC_X86_REG_BX,
                                                 x86.UC_X86_REG_CX, x86.UC_X86_REG_DX))
        ds = self.reg(x86.UC_X86_REG_DS)
        function = ax >> 8
        self.calls[function] += 1
        ok, result = True, {}
        if function == 0x30:
            result = {x86.UC_X86_REG_AX: 0x0005}
        elif function == 0x25:
            pass
        elif function == 0x4A:
            self.next_segment = PSP + bx
        elif function == 0x48:
            if self.next_segment + bx < TOP:
                result = {x86.UC_X86_REG_AX: self.next_segment}
                self.next_segment += bx + 1
            else:
                ok, result = False, {x86.UC_X86_REG_AX: 8, x86.UC_X86_REG_BX: 0}
        elif function in (0x43, 0x3D):
            path = os.path.join(self.folder, self.string(ds, dx))
            if not os.path.isfile(path):
                ok, result = False, {x86.UC_X86_REG_AX: 2}
            elif function == 0x3D:
                self.files[self.next_handle] = open(path, "rb")
                result = {x86.UC_X86_REG_AX: self.next_handle}
                self.next_handle += 1
        elif function == 0x44:
            result = {x86.UC_X86_REG_DX: 0x0002}  # a disk file on C:
        elif function == 0x3F:
            data = self.files[bx].read(cx)
            self.uc.mem_write(ds * 16 + dx, data)
            self.moved[function] += len(data)
            result = {x86.UC_X86_REG_AX: len(data)}
        elif function == 0x40:
            self.output += cx
            self.moved[function] += cx
            result = {x86.UC_X86_REG_AX: cx}
        elif function == 0x42:
            f = self.files[bx]
            f.seek((cx << 16 | dx) - (1 << 32 if cx & 0x8000 and ax & 0xFF else 0), ax & 0xFF)
            at = f.tell()
            result = {x86.UC_X86_REG_AX: at & 0xFFFF, x86.UC_X86_REG_DX: at >> 16}
        elif function == 0x3E:
            self.files.pop(bx).close()
        elif function == 0x4C:
            self.status = ax & 0xFF
            uc.emu_stop()
            return
        else:
            raise RuntimeError(f"INT 21h AH={function:02X}h")
        for r, v in result.items():
            uc.reg_write(r, v)
        flags = self.reg(x86.UC_X86_REG_EFLAGS)
        uc.reg_write(x86.UC_X86_REG_EFLAGS, (flags & ~1) if ok else (flags | 1))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("exe")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--top", type=int, default=25)
    ap.add_argument("--lines", type=int, default=0,
                    help="also the N instructions executed most, disassembled")
    ap.add_argument("arguments", nargs="+")
    args = ap.parse_args()

    import tempfile
    folder = tempfile.mkdtemp(prefix="duet-dosprofile-")
    dos_bench.SIZE = int(dos_bench.SIZE * args.scale)
    dos_bench.make_inputs(folder)

    with open(args.exe, "rb") as f:
        data = f.read()
    _, last, pages, _, paragraphs, _, _, ss, sp, _, ip, cs = struct.unpack("<12H", data[:24])
    image = data[paragraphs * 16:pages * 512 - (512 - last if last else 0)]
    table = symbols(os.path.splitext(args.exe)[0] + ".elf")
    starts = [a for a, _ in table]

    uc = unicorn.Uc(unicorn.UC_ARCH_X86, unicorn.UC_MODE_16)
    uc.mem_map(0, 0x110000)
    tail = (" " + " ".join(args.arguments)).encode()
    uc.mem_write(PSP * 16, b"\xcd\x20")
    uc.mem_write(PSP * 16 + 0x80, bytes([len(tail)]) + tail + b"\r")
    load = PSP + 0x10
    uc.mem_write(load * 16, image)
    for r, v in ((x86.UC_X86_REG_CS, load + cs), (x86.UC_X86_REG_SS, load + ss),
                 (x86.UC_X86_REG_SP, sp), (x86.UC_X86_REG_DS, PSP), (x86.UC_X86_REG_ES, PSP),
                 (x86.UC_X86_REG_EFLAGS, 0x0202)):
        uc.reg_write(r, v)
    code_base = (load + cs) * 16
    dos = Dos(uc, folder)
    counts = collections.Counter()
    at = collections.Counter()

    def code(uc, address, size, _):
        at[address - code_base] += 1

    uc.hook_add(unicorn.UC_HOOK_CODE, code)
    uc.hook_add(unicorn.UC_HOOK_INTR, dos.call)
    uc.emu_start(code_base + ip, 0x10FFFF)

    for offset, n in at.items():
        counts[bisect.bisect_right(starts, offset) - 1] += n
    total = sum(counts.values())
    print(f"DUET.EXE {' '.join(args.arguments)}: errorlevel {dos.status}, {dos.output:,} bytes "
          f"written; {total:,} instructions (a repeated one for each step)")
    for function, n in sorted(dos.calls.items()):
        moved = f", {dos.moved[function]:,} bytes" if dos.moved[function] else ""
        print(f"  INT 21h AH={function:02X}h: {n:,} calls{moved}")
    for i, n in counts.most_common(args.top):
        print(f"{n:>12,} {100 * n / total:5.1f}%  {table[i][1][:100]}")
    if args.lines:
        listing = {}
        for line in subprocess.run(["objdump", "-d", "-m", "i8086", "--no-show-raw-insn",
                                    os.path.splitext(args.exe)[0] + ".elf"], check=True,
                                   capture_output=True, text=True).stdout.splitlines():
            parts = line.split(":", 1)
            if len(parts) == 2 and parts[0].strip() and all(
                    c in "0123456789abcdef" for c in parts[0].strip()):
                listing[int(parts[0], 16)] = parts[1].strip()
        for offset, n in at.most_common(args.lines):
            name = table[bisect.bisect_right(starts, offset) - 1][1][:40]
            print(f"{n:>10,}  {offset:05x} {listing.get(offset, '?'):<40} {name}")


if __name__ == "__main__":
    main()
