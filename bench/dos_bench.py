"""DUET.EXE against the DOS floor in DOSBox: `bench/run --dos build-dos/DUET.EXE`.

The floor (bench/dos_floor.S, a .COM built here with gcc -m16 and ld) reads both files in step in
32 KiB INT 21h reads and compares them with `repe cmpsd`; where DUET writes, it writes as many
bytes in 32 KiB writes. DOSBox runs with the normal core and fixed cycles, so that time counts
emulated instructions. Every command runs in DOSBox starts of its own, REPEATS times in
each, with its output redirected to a file on the mounted drive; each figure is the median whole
run less the median empty run (the same DOSBox that only mounts the drive and exits), divided by
REPEATS. The runs of the empty DOSBox,
DUET and the floor alternate. The load size (image, minimum allocation and PSP) is read from
DUET.EXE's MZ header.
"""

import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MIB = 1 << 20
SIZE = 2 * MIB
CYCLES = 50000
# Each timed DOSBox start runs its command this many times: DOSBox's own run time moves in steps
# of tens of milliseconds, as long as the floor's whole run.
REPEATS = 5
LOAD_TARGET = 48 * 1024
LOWER = b"abcdefghijklmnopqrstuvwxyz ,.;0123456789"


def need(tool, package):
    path = shutil.which(tool)
    if not path:
        sys.exit(f"bench/run --dos: {tool} is missing (Debian: apt-get install {package})")
    return path


def build_floor(tmp):
    """FLOOR.COM from bench/dos_floor.S, with the toolchain that builds DUET.EXE."""
    obj, com = os.path.join(tmp, "floor.o"), os.path.join(tmp, "FLOOR.COM")
    subprocess.check_call([need("gcc", "gcc"), "-m16", "-march=i386", "-Wa,--fatal-warnings", "-c",
                           os.path.join(HERE, "dos_floor.S"), "-o", obj])
    subprocess.check_call([need("ld", "binutils"), "-m", "elf_i386", "-Ttext=0x100",
                           "--oformat=binary", "-o", com, obj])
    return com


def load_size(exe):
    """What DOS must find free to load the program: image, minimum allocation and PSP."""
    with open(exe, "rb") as f:
        magic, last, pages, _, header, minimum = struct.unpack("<6H", f.read(12))
    if magic != 0x5A4D:
        sys.exit(f"bench/run --dos: {exe} is no MZ .EXE")
    image = pages * 512 - (512 - last if last else 0) - header * 16
    return image + minimum * 16 + 256


def crlf_text(rng, size):
    """CR LF lines of 0 to 81 characters, at least size bytes."""
    out = bytearray()
    while len(out) < size:
        out += bytes(rng.choice(LOWER) for _ in range(rng.randint(0, 81))) + b"\r\n"
    return bytes(out)


def make_inputs(drive):
    rng = random.Random(20261224)
    put = lambda name, data: open(os.path.join(drive, name), "wb").write(data)
    binary = rng.randbytes(SIZE)
    put("B1.BIN", binary)
    put("B2.BIN", binary)
    changed = bytearray(binary)
    for i in range(0, SIZE, 64):
        changed[i] ^= 0xFF
    put("B3.BIN", bytes(changed))
    text = crlf_text(rng, SIZE)
    put("T1.TXT", text)
    put("T2.TXT", text)
    lines = text.split(b"\r\n")
    for i in range(0, len(lines), 10):
        lines[i] = lines[i].upper()
    put("T3.TXT", b"\r\n".join(lines))


class DosBox:
    """Runs one DOS command line per DOSBox start, output to C:\\OUT, and times the whole run."""

    def __init__(self, tmp, drive):
        self.dosbox = need("dosbox", "dosbox")
        self.tmp, self.drive = tmp, drive
        os.makedirs(os.path.join(tmp, "home"), exist_ok=True)

    def run(self, line, check="", repeats=1):
        """Wall seconds of a DOSBox that runs line (None: nothing) repeats times; check, if
        given, is a batch line run after it."""
        autoexec = f'mount c "{self.drive}"\nc:\n'
        if line:
            autoexec += f"{line} > OUT\n" * repeats
        if check:
            autoexec += check + "\n"
        conf = os.path.join(self.tmp, "dosbox.conf")
        with open(conf, "w") as f:
            f.write("[sdl]\nfullscreen=false\n[dosbox]\nmemsize=16\n"
                    f"[cpu]\ncore=normal\ncycles=fixed {CYCLES}\n"
                    "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
                    "[midi]\nmpu401=none\nmididevice=none\n"
                    f"[autoexec]\n{autoexec}exit\n")
        env = dict(os.environ, HOME=os.path.join(self.tmp, "home"), SDL_VIDEODRIVER="dummy",
                   SDL_AUDIODRIVER="dummy")
        start = time.perf_counter()
        subprocess.run([self.dosbox, "-conf", conf, "-exit"], cwd=self.tmp, env=env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=True)
        return time.perf_counter() - start

    def output_and_verdict(self, line):
        """The bytes line writes and whether it ends with errorlevel 1 or more."""
        level = os.path.join(self.drive, "LEVEL")
        if os.path.exists(level):
            os.remove(level)
        self.run(line, "if errorlevel 1 echo 1>LEVEL")
        with open(os.path.join(self.drive, "OUT"), "rb") as f:
            written = len(f.read())
        return written, os.path.exists(level)


# name, DUET's command line, the two files, target (DUET / floor)
CASES = [
    ("binary, equal", "/B B1.BIN B2.BIN", 1.3),
    ("text (CR LF lines of 0-81 characters), equal", "T1.TXT T2.TXT", 1.5),
    ("binary, one byte in 64 differs", "/B B1.BIN B3.BIN", 2),
    ("text /N, one line in 10 changed", "/N T1.TXT T3.TXT", 2.5),
]


def run(duet_exe, runs, markdown, only=""):
    duet_exe = os.path.abspath(duet_exe)
    if not os.path.isfile(duet_exe):
        sys.exit(f"bench/run --dos: no DUET.EXE at {duet_exe}; build it first (see the README)")
    tmp = tempfile.mkdtemp(prefix="duet-dosbench-")
    try:
        drive = os.path.join(tmp, "c")
        os.makedirs(drive)
        shutil.copyfile(build_floor(tmp), os.path.join(drive, "FLOOR.COM"))
        shutil.copyfile(duet_exe, os.path.join(drive, "DUET.EXE"))
        make_inputs(drive)
        box = DosBox(tmp, drive)
        print(f"DOSBox, core=normal, cycles=fixed {CYCLES}; 2 MiB inputs in {drive}; "
              f"{runs} runs of each, {REPEATS} times in each run", flush=True)
        rows, agree = [], True
        for name, args, target in [c for c in CASES if only in c[0]]:
            print(f"  {name} ...", flush=True)
            duet = f"DUET.EXE {args}"
            written, differ = box.output_and_verdict(duet)
            files = [a for a in args.split() if not a.startswith("/")]
            floor = "FLOOR.COM " + " ".join(files) + (f" {written}" if written > 1024 else "")
            _, floor_differ = box.output_and_verdict(floor)
            if differ != floor_differ:
                agree = False
                print(f"  {name}: DUET says {'different' if differ else 'equal'}, the floor "
                      f"{'different' if floor_differ else 'equal'}")
            times = {"empty": [], "duet": [], "floor": []}
            for _ in range(runs):
                times["empty"].append(box.run(None))
                times["duet"].append(box.run(duet, repeats=REPEATS))
                times["floor"].append(box.run(floor, repeats=REPEATS))
            empty = statistics.median(times["empty"])
            td = (statistics.median(times["duet"]) - empty) / REPEATS
            tf = (statistics.median(times["floor"]) - empty) / REPEATS
            rows.append((name, written, td, tf, target))

        load = load_size(duet_exe)
        load_met = load <= LOAD_TARGET
        mark = lambda met: "yes" if met else "NO"
        if markdown:
            print("\n| case, 2 MiB files | output | DUET | floor | DUET / floor | target | met |")
            print("|---|---|---|---|---|---|---|")
            for name, written, td, tf, target in rows:
                out = f"{written / 1000:.0f} KB" if written > 1024 else "-"
                print(f"| {name} | {out} | {td:.3f} s | {tf:.3f} s | {td / tf:.1f} | ≤ {target} | "
                      f"{mark(td / tf <= target)} |")
            print(f"\nLoad size (image, minimum allocation and PSP): {load:,} bytes "
                  f"(target ≤ {LOAD_TARGET:,}: {mark(load_met)}); DUET.EXE is "
                  f"{os.path.getsize(duet_exe):,} bytes.")
        else:
            print(f"\n{'case':<48} {'output':>8} {'DUET s':>7} {'floor s':>7} {'/floor':>7}  "
                  f"target met")
            for name, written, td, tf, target in rows:
                print(f"{name:<48} {written:>8} {td:7.3f} {tf:7.3f} {td / tf:7.2f}  "
                      f"{'<= ' + str(target):<6} {mark(td / tf <= target)}")
            print(f"{'load size':<48} {load:>8} bytes; target <= {LOAD_TARGET}: {mark(load_met)}; "
                  f"DUET.EXE {os.path.getsize(duet_exe)} bytes")
        ok = agree and load_met and all(td / tf <= target for _, _, td, tf, target in rows)
        if not agree:
            print("verdicts disagree")
        print("every target met" if ok else "some target missed")
        return 0 if ok else 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
