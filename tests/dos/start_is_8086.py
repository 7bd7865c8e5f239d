#!/usr/bin/env python3
"""DUET.EXE's start up to is386 (src/dos/entry.S) must run on an 8086: it is disassembled as 8086
code and every instruction that needs a later processor is an error.

  start_is_8086.py DUET.elf     checks the build: the bytes from _start up to is386
  start_is_8086.py --self-test  checks the check on a table of encodings

Rejected: what the 8086 lacks and takes for something else or faults on: the 0F opcodes (POP CS
on an 8086), 60h-6Fh (PUSHA, BOUND, PUSH immediate, IMUL immediate, INS, OUTS, and the prefixes
FS, GS, 66h and 67h of 32-bit operands and addresses), C0h/C1h (shifts by an immediate), C8h/C9h
(ENTER, LEAVE), bytes objdump cannot decode, an instruction that runs on past is386, and a jump
to outside the checked bytes. Exit status 0 when the start passes, 1 otherwise.
"""

import os
import re
import subprocess
import sys
import tempfile

PREFIXES = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}  # segments, LOCK, REP: the 8086 has them
LATER = {0x0F, 0xC0, 0xC1, 0xC8, 0xC9} | set(range(0x60, 0x70))
LINE = re.compile(r"^\s*([0-9a-f]+):\t((?:[0-9a-f]{2} )+)\s*\t?(.*)$")


def objdump(args):
    return subprocess.run(["objdump", "--insn-width=16", "-m", "i8086"] + args, check=True,
                          capture_output=True, text=True).stdout


def problems(listing, start, stop):
    """What in the disassembly of [start, stop) an 8086 cannot run."""
    found, at = [], start
    for line in listing.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        address = int(m.group(1), 16)
        code = [int(b, 16) for b in m.group(2).split()]
        text = m.group(3).strip()
        where = f"{address:04x}: {' '.join(f'{b:02x}' for b in code)}  {text}"
        at = address + len(code)
        op = next((b for b in code if b not in PREFIXES), None)
        if "(bad)" in text or text.startswith(".byte") or op is None:
            found.append(f"{where}: no 8086 instruction")
        elif op in LATER:
            found.append(f"{where}: needs a 186, 286 or 386")
        jump = re.match(r"(j\w+|call|loop\w*)\s+(0x)?([0-9a-f]+)\b", text)
        if jump and not start <= int(jump.group(3), 16) <= stop:
            found.append(f"{where}: jumps out of the checked bytes")
    if at > stop:
        found.append(f"the last instruction runs on past {stop:04x}, to {at:04x}")
    elif at < stop:
        found.append(f"the disassembly ends at {at:04x}, before {stop:04x}: bytes cut short")
    return found


def check_elf(elf):
    symbols = {}
    for line in subprocess.run(["nm", elf], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        parts = line.split()
        if len(parts) == 3:
            symbols[parts[2]] = int(parts[0], 16)
    if "_start" not in symbols or "is386" not in symbols:
        return [f"{elf} has no _start or no is386"]
    start, stop = symbols["_start"], symbols["is386"]
    if stop - start < 16:
        return [f"only {stop - start} bytes before is386: not the processor check"]
    return problems(objdump(["-d", f"--start-address={start}", f"--stop-address={stop}", elf]),
                    start, stop)


def check_bytes(code):
    with tempfile.NamedTemporaryFile(suffix=".bin") as f:
        f.write(bytes(code))
        f.flush()
        return problems(objdump(["-D", "-b", "binary", f.name]), 0, len(code))


# The check of processor flags as the start had it: the assembler gave the first je its 386 form.
BEFORE = bytes.fromhex("9c9c5825ff0f509d9c582500f03d00f00f848100b800f0509d9c58a900f074759d")
AFTER = bytes.fromhex("9c9c5825ff0f509d9c582500f03d00f0740fb800f0509d9c58a900f074039deb00")

SELF_TEST = [
    ("the start before: je as 0F 84", BEFORE, ["0010: 0f 84 81 00"]),
    ("the start now, jumps short", AFTER, []),
    ("a near jump to the end of the bytes", bytes.fromhex("e90000"), []),
    ("a jump past the end", bytes.fromhex("eb10"), ["jumps out"]),
    ("32-bit operand", bytes.fromhex("6689c3"), ["66 89 c3"]),
    ("32-bit address", bytes.fromhex("678b07"), ["67 8b 07"]),
    ("push immediate", bytes.fromhex("6a00"), ["6a 00"]),
    ("shift by an immediate", bytes.fromhex("c1e004"), ["c1 e0 04"]),
    ("pusha", bytes.fromhex("60"), ["60"]),
    ("leave", bytes.fromhex("c9"), ["c9"]),
    ("push fs", bytes.fromhex("0fa0"), ["0f a0"]),
    ("rep movsb and a segment prefix are 8086", bytes.fromhex("f3a42e8b07"), []),
    ("an instruction cut by the end", bytes.fromhex("b800"), ["no 8086 instruction"]),
]


def self_test():
    failures = 0
    for name, code, wanted in SELF_TEST:
        found = check_bytes(code)
        ok = all(any(w in p for p in found) for w in wanted) and (found == []) == (wanted == [])
        if not ok:
            failures += 1
            print(f"FAIL {name}: wanted {wanted or 'nothing'}, found {found or 'nothing'}")
    print(f"start_is_8086 self-test: {len(SELF_TEST)} cases, {failures} failed")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2 or not os.path.isfile(sys.argv[1]):
        print(__doc__)
        return 2
    found = check_elf(sys.argv[1])
    for p in found:
        print(p)
    print(f"start_is_8086: {sys.argv[1]}: {len(found)} instructions an 8086 cannot run")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
