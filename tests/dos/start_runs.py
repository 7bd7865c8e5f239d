#!/usr/bin/env python3
"""DUET.EXE's start (src/dos/entry.S), run in an emulator as an 8086, a 286 and a 386 would run it,
under DOS 1, 2, 3 and 7: each path ends as it should, and DOS is never called with interrupts off.

  start_runs.py DUET.EXE DUET.elf   runs the start of the build (DUET.elf gives dosStart)
  start_runs.py --self-test         runs the check on the start before FLAGS were restored

The emulator is unicorn (Debian: python3-unicorn), a 386 and later, in real mode. The older
processors differ only in what PUSHF shows of FLAGS bits 12-15 (an 8086 keeps them set, a 286 in
real mode keeps them clear), so the run sets them so before each PUSHF; POPF loads IF on each of
them. DOS is the hook of INT 21h: it answers 30h with the version, 09h by keeping the text, 4Ch by
ending the run (DOS 1 lacks it and returns; the program then ends through the INT 20h at the
PSP's start), and 25h and 4Ah with success. Every INT 21h must find IF set, and a refusal must
find the stack as the loader left it: the saved FLAGS taken back. A 386 under DOS 3 or later must
reach dosStart with IF set and the direction flag clear. Exit status 0 when every run passes.
"""

import os
import struct
import subprocess
import sys

try:
    import unicorn
    from unicorn import x86_const as x86
except ImportError:
    unicorn = None

PSP = 0x0FF0            # the PSP's segment; the image loads 16 paragraphs above it
IF, DF = 0x0200, 0x0400
NEEDS_386 = "This program needs a 386 or later.\r\n"
NEEDS_DOS3 = "This program needs DOS 3.0 or later.\r\n"


def start_of(exe):
    """The image, CS:IP and SS:SP of an MZ file, the segments relative to the image."""
    with open(exe, "rb") as f:
        data = f.read()
    magic, last, pages, _, paragraphs, _, _, ss, sp, _, ip, cs = struct.unpack("<12H", data[:24])
    if magic != 0x5A4D:
        raise ValueError(f"{exe} is no MZ file")
    size = pages * 512 - (512 - last if last else 0)
    return data[paragraphs * 16:size], cs, ip, ss, sp


def run(image, cs, ip, ss, sp, stop, processor, version):
    """Runs the start from the loader's registers to the offset stop in CS (or to its end); what
    happened: the INT 21h calls with AX and IF, the text written, the status and how it ended."""
    uc = unicorn.Uc(unicorn.UC_ARCH_X86, unicorn.UC_MODE_16)
    uc.mem_map(0, 0x110000)
    uc.mem_write(PSP * 16, b"\xcd\x20")
    load = PSP + 0x10
    uc.mem_write(load * 16, image)
    uc.reg_write(x86.UC_X86_REG_CS, load + cs)
    uc.reg_write(x86.UC_X86_REG_IP, ip)
    uc.reg_write(x86.UC_X86_REG_SS, load + ss)
    uc.reg_write(x86.UC_X86_REG_SP, sp)
    for segment in (x86.UC_X86_REG_DS, x86.UC_X86_REG_ES):
        uc.reg_write(segment, PSP)
    uc.reg_write(x86.UC_X86_REG_EFLAGS, 0x0202)      # as DOS starts a program: IF set
    seen = {"calls": [], "text": "", "status": None, "end": None, "sp": None}

    def code(uc, address, size, _):
        here = uc.reg_read(x86.UC_X86_REG_IP)
        if uc.reg_read(x86.UC_X86_REG_CS) == load + cs and here == stop:
            seen["end"] = "dosStart"
            seen["flags"] = uc.reg_read(x86.UC_X86_REG_EFLAGS)
            uc.emu_stop()
            return
        if uc.mem_read(address, 1) == b"\x9c":  # PUSHF: bits 12-15 as this processor shows them
            flags = uc.reg_read(x86.UC_X86_REG_EFLAGS)
            if processor == 8086:
                flags |= 0xF000
            elif processor == 286:
                flags &= ~0xF000
            uc.reg_write(x86.UC_X86_REG_EFLAGS, flags)

    def interrupt(uc, number, _):
        flags = uc.reg_read(x86.UC_X86_REG_EFLAGS)
        ax = uc.reg_read(x86.UC_X86_REG_AX)
        if number == 0x20:
            seen["end"] = "INT 20h"
            uc.emu_stop()
            return
        if number != 0x21:
            seen["end"] = f"INT {number:02X}h"
            uc.emu_stop()
            return
        seen["calls"].append((ax, bool(flags & IF)))
        function = ax >> 8
        carry = False
        if function == 0x30:
            uc.reg_write(x86.UC_X86_REG_AX, version)
        elif function == 0x09:
            at = uc.reg_read(x86.UC_X86_REG_DS) * 16 + uc.reg_read(x86.UC_X86_REG_DX)
            text = bytes(uc.mem_read(at, 256))
            seen["text"] += text[:text.index(b"$")].decode("ascii")
        elif function == 0x4C and version >= 2:
            seen["status"] = ax & 0xFF
            seen["sp"] = uc.reg_read(x86.UC_X86_REG_SP)
            seen["end"] = "INT 21h 4Ch"
            uc.emu_stop()
            return
        elif function not in (0x25, 0x4A, 0x4C):
            seen["end"] = f"INT 21h AH={function:02X}h, which the start should not call"
            uc.emu_stop()
            return
        uc.reg_write(x86.UC_X86_REG_EFLAGS, (flags | 1) if carry else (flags & ~1))

    uc.hook_add(unicorn.UC_HOOK_CODE, code)
    uc.hook_add(unicorn.UC_HOOK_INTR, interrupt)
    try:
        uc.emu_start(((load + cs) << 4) + ip, 0x10FFFF, count=100000)
    except unicorn.UcError as e:
        seen["end"] = f"fault: {e}"
    return seen


def problems(image, cs, ip, ss, sp, stop):
    found = []
    for processor in (8086, 286, 386):
        for version in (1, 2, 3, 7 | 10 << 8):
            where = f"a {processor} under DOS {version & 0xFF}.{version >> 8}"
            seen = run(image, cs, ip, ss, sp, stop, processor, version)
            for ax, interrupts in seen["calls"]:
                if not interrupts:
                    found.append(f"{where}: INT 21h AX={ax:04X}h with IF=0")
            older = processor != 386
            if older or version & 0xFF < 3:
                wanted = NEEDS_386 if older else NEEDS_DOS3
                ending = "INT 20h" if version == 1 else "INT 21h 4Ch"
                if seen["text"] != wanted or seen["end"] != ending:
                    found.append(f"{where}: said {seen['text']!r} and ended by {seen['end']}, "
                                 f"not {wanted!r} and {ending}")
                if version >= 2 and seen["status"] != 1:
                    found.append(f"{where}: errorlevel {seen['status']}, not 1")
                if version >= 2 and seen["sp"] is not None and seen["sp"] != sp:
                    found.append(f"{where}: SP {seen['sp']:04X}h at the end, not {sp:04X}h: "
                                 "the saved FLAGS left on the stack")
            elif seen["end"] != "dosStart":
                found.append(f"{where}: ended by {seen['end']}, not at dosStart")
            elif not seen["flags"] & IF or seen["flags"] & DF:
                found.append(f"{where}: FLAGS {seen['flags']:04X}h at dosStart")
    return found


# The start before FLAGS were restored on every path: the test of the processor and the refusal,
# as a code segment of its own (needs386 at B7h holds the text).
BEFORE = bytes.fromhex("9c9c5825ff0f509d9c582500f03d00f0740fb800f0509d9c58a900f074039deb13"
                       "bab6000e1fb409cd21b8014ccd2131c00650cb")


def self_test():
    image = bytearray(BEFORE + bytes(0x100))
    image[0xB6:0xB6 + len(NEEDS_386) + 1] = (NEEDS_386 + "$").encode()
    # At is386 (34h) an INT 3 ends the run of a 386, which is not checked here.
    image[0x34] = 0xCC
    found = [p for p in problems(bytes(image), 0, 0, 0x20, 0x100, 0x34) if "a 386" not in p]
    wanted = ["a 286 under DOS 3.0: INT 21h AX=0902h with IF=0",
              "a 286 under DOS 3.0: INT 21h AX=4C01h with IF=0",
              "a 8086 under DOS 3.0: SP 00FEh at the end, not 0100h: the saved FLAGS left on "
              "the stack"]
    missing = [w for w in wanted if w not in found]
    for w in missing:
        print(f"FAIL the start before: not found: {w}")
    print(f"start_runs self-test: {len(found)} problems found in the start before, "
          f"{len(missing)} of {len(wanted)} wanted missing")
    return 1 if missing else 0


def main():
    if unicorn is None:
        print("start_runs: needs unicorn "
              "(Debian: apt-get install python3-unicorn python3-distutils)")
        return 1
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 3 or not all(os.path.isfile(a) for a in sys.argv[1:]):
        print(__doc__)
        return 2
    exe, elf = sys.argv[1:]
    symbols = {}
    for line in subprocess.run(["nm", elf], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        parts = line.split()
        if len(parts) == 3:
            symbols[parts[2]] = int(parts[0], 16)
    image, cs, ip, ss, sp = start_of(exe)
    found = problems(image, cs, ip, ss, sp, symbols["dosStart"])
    for p in found:
        print(p)
    print(f"start_runs: {exe}: 12 runs, {len(found)} problems")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
