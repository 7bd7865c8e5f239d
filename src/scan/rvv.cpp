// The scans in the RISC-V vector extension (RVV 1.0), chosen at run time where the processor has
// it: Debian's riscv64 is RV64GC, which the rest of the program is built for. A stretch is one
// vector of 64 bytes, a block two of 128; lines that end in CR LF against LF go 64 bytes of the
// CR LF side at a time, its CRs dropped by a compress. The other scans are the words': a
// comparison of binary files never asks the processor, and would only pay for a call through
// the choice's row (measured: 1.5 % on bench/cost's binary rows).
//
// What holds everywhere below:
// - GCC 12 has no vector intrinsics, and a build for RV64GC keeps nothing in vector registers:
//   each scan is one asm statement that loads its bytes, tests them and leaves with scalars alone
//   (".option arch, +v" lets the assembler take the vector instructions there). Nothing is kept
//   in a vector register, nor in vl or vtype, from one statement to the next: each sets its
//   vector length first.
// - Bytes are e8 elements: a vector of 64 bytes at LMUL 4, a half block of 128 at LMUL 8, which
//   registers of kRvvRegisterBytes (16) hold; vl is always the bytes wanted, so that longer
//   registers change nothing.
// - A compare leaves a mask, bit i for byte i; read as one 64-bit element (e64, vl 1), it is the
//   mask of a stretch. Masks live in v0 to v3 (at LMUL 8, v0 to v7 hold masks alone), bytes in
//   v8 and up.
// - With /C, 0x20 is or-ed into the letters (a-z, A-Z) of one side and into the same bytes of
//   the other, so that a letter's two cases are the same and every other byte stays as it is
//   (LF, CR and Ctrl-Z too, which may then be looked for in the folded bytes): a masked or,
//   which leaves the other bytes undisturbed (mu).
#include "scan/forms.h"
#include "scan/riscv_processor.h"
#include "scan/skip.h"

namespace {

constexpr size_t kVectorBytes = 64;  // a vector: e8 at LMUL 4
constexpr size_t kHalfBlock = 128;   // half a block: e8 at LMUL 8
static_assert(kVectorBytes == 4 * kRvvRegisterBytes, "a vector fills four registers");
static_assert(kHalfBlock == 8 * kRvvRegisterBytes, "half a block fills eight registers");

// An asm statement's text in the vector extension.
#define DUET_RVV(text) ".option push\n.option arch, +v\n" text ".option pop\n"
// vl and vtype for a vector, for half a block, and for reading a mask as one 64-bit element.
#define DUET_RVV_VECTOR "vsetvli zero, %[vector], e8, m4, ta, mu\n"
#define DUET_RVV_HALF "vsetvli zero, %[half], e8, m8, ta, mu\n"
#define DUET_RVV_MASK_WORD "vsetivli zero, 1, e64, m1, ta, ma\n"
// With %[fold]: the letters of X have 0x20 or-ed into them and into the same bytes of Y (see the
// top). v0 and T are spoiled. A letter is a byte whose value with 0x20 set less 'a' is below 26.
// clang-format off
#define DUET_RVV_FOLD(X, Y, T)              \
  ".if %[fold]\n"                           \
  "vor.vx " T ", " X ", %[caseBit]\n"       \
  "vsub.vx " T ", " T ", %[smallA]\n"       \
  "vmsltu.vx v0, " T ", %[letters]\n"       \
  "vor.vx " X ", " X ", %[caseBit], v0.t\n" \
  "vor.vx " Y ", " Y ", %[caseBit], v0.t\n" \
  ".endif\n"
// clang-format on
// The inputs that the statements share: the lengths, whether case is folded, and the fold's and
// Ctrl-Z's bytes.
#define DUET_RVV_INPUTS(folds)                                                   \
  [vector] "r"(kVectorBytes), [half] "r"(kHalfBlock), [fold] "i"(folds ? 1 : 0), \
      [caseBit] "r"(0x20), [smallA] "r"('a'), [letters] "r"(26), [ctrlZ] "r"(0x1a)

// What every statement spoils besides its outputs: memory, which it reads, and where the compiler
// makes vector code itself (a build with V in its -march), the vector registers.
#if defined(__riscv_vector)
#define DUET_RVV_SPOILS                                                                          \
  "memory", "v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11", "v12",     \
      "v13", "v14", "v15", "v16", "v17", "v18", "v19", "v20", "v21", "v22", "v23", "v24", "v25", \
      "v26", "v27", "v28", "v29", "v30", "v31"
#else
#define DUET_RVV_SPOILS "memory"
#endif

// The asm statements below are laid out by hand, an instruction a line.
struct RvvScan {
  static constexpr CrLf kCrLf = CrLf::dropCrs;
  static constexpr bool kDropsAllCrs = true;
  static constexpr bool kSameBlockBytes = true;
  static constexpr size_t kLongBlock = 0;
  static constexpr bool kEveryScan = false;
  // Straight into the whole loop: the first stretch's answer on its own, whose lowest set bit
  // RV64GC finds by a call, made every text row of bench/cost dearer (the /N row with changed
  // lines by 2 %).
  static constexpr bool kTriesFirstStretch = false;
  using Mask = uint64_t;
  static constexpr size_t kStretch = kVectorBytes;
  static constexpr size_t kBlock = 2 * kHalfBlock;
  static_assert(kWideVector == kVectorBytes, "a vector of the CR LF side is a vector");

  template <bool fold>
  static StretchMasks<Mask> compareOf(const char* one, const char* two) {
    StretchMasks<Mask> m;
    // clang-format off
    __asm__(DUET_RVV(
        DUET_RVV_VECTOR
        "vle8.v v8, (%[one])\n"
        "vle8.v v12, (%[two])\n"
        DUET_RVV_FOLD("v8", "v12", "v16")
        "vmsne.vv v1, v8, v12\n"
        "vmseq.vx v2, v8, %[ctrlZ]\n"
        "vmor.mm v1, v1, v2\n"
        "vmseq.vi v2, v8, 10\n"
        "vmseq.vi v3, v8, 13\n"
        DUET_RVV_MASK_WORD
        "vmv.x.s %[stop], v1\n"
        "vmv.x.s %[lf], v2\n"
        "vmv.x.s %[cr], v3\n")
        : [stop] "=r"(m.stop), [lf] "=r"(m.lf), [cr] "=r"(m.cr)
        : [one] "r"(one), [two] "r"(two), DUET_RVV_INPUTS(fold)
        : DUET_RVV_SPOILS);
    // clang-format on
    return m;
  }
  __attribute__((always_inline)) static StretchMasks<Mask> compare(const char* one, const char* two,
                                                                   bool foldCase) {
    return foldCase ? compareOf<true>(one, two) : compareOf<false>(one, two);
  }

  // The bytes c of the vector at text.
  static Mask bytesOf(const char* text, char c) {
    Mask m;
    // clang-format off
    __asm__(DUET_RVV(
        DUET_RVV_VECTOR
        "vle8.v v8, (%[text])\n"
        "vmseq.vx v1, v8, %[c]\n"
        DUET_RVV_MASK_WORD
        "vmv.x.s %[m], v1\n")
        : [m] "=r"(m)
        : [text] "r"(text), [c] "r"(c), DUET_RVV_INPUTS(false)
        : DUET_RVV_SPOILS);
    // clang-format on
    return m;
  }
  static Mask lineFeeds(const char* text) { return bytesOf(text, '\n'); }

  // A mask's bits, counted in a vector register: RV64GC has no instruction that counts them.
  static int count(uint64_t m) {
    long n;
    // clang-format off
    __asm__(DUET_RVV(
        DUET_RVV_MASK_WORD
        "vmv.s.x v1, %[m]\n"
        DUET_RVV_VECTOR
        "vcpop.m %[n], v1\n")
        : [n] "=r"(n)
        : [m] "r"(m), DUET_RVV_INPUTS(false)
        : DUET_RVV_SPOILS);
    // clang-format on
    return static_cast<int>(n);
  }

  // The block in two halves: its differences and Ctrl-Zs or-ed into one mask, its CRs into
  // another, its LFs counted.
  template <bool fold>
  static bool sameBlockOf(const char* one, const char* two, BlockPieces& block) {
    long bad, crs, lfs, lfsHalf;
    // clang-format off
    __asm__(DUET_RVV(
        DUET_RVV_HALF
        "vle8.v v8, (%[one])\n"
        "vle8.v v16, (%[two])\n"
        "vmseq.vx v1, v8, %[ctrlZ]\n"
        "vmseq.vi v2, v8, 13\n"
        "vmseq.vi v3, v8, 10\n"
        "vcpop.m %[lfs], v3\n"
        DUET_RVV_FOLD("v8", "v16", "v24")
        "vmsne.vv v3, v8, v16\n"
        "vmor.mm v1, v1, v3\n"
        "vle8.v v8, (%[oneHalf])\n"
        "vle8.v v16, (%[twoHalf])\n"
        "vmseq.vx v3, v8, %[ctrlZ]\n"
        "vmor.mm v1, v1, v3\n"
        "vmseq.vi v3, v8, 13\n"
        "vmor.mm v2, v2, v3\n"
        "vmseq.vi v3, v8, 10\n"
        "vcpop.m %[lfsHalf], v3\n"
        "add %[lfs], %[lfs], %[lfsHalf]\n"
        DUET_RVV_FOLD("v8", "v16", "v24")
        "vmsne.vv v3, v8, v16\n"
        "vmor.mm v1, v1, v3\n"
        "vcpop.m %[bad], v1\n"
        "vcpop.m %[crs], v2\n")
        : [bad] "=&r"(bad), [crs] "=&r"(crs), [lfs] "=&r"(lfs), [lfsHalf] "=&r"(lfsHalf)
        : [one] "r"(one), [two] "r"(two), [oneHalf] "r"(one + kHalfBlock),
          [twoHalf] "r"(two + kHalfBlock), DUET_RVV_INPUTS(fold)
        : DUET_RVV_SPOILS);
    // clang-format on
    block.lfs = static_cast<size_t>(lfs);
    block.cr = crs != 0;
    return bad == 0;
  }
  __attribute__((always_inline)) static bool sameBlock(const char* one, const char* two,
                                                       bool foldCase, BlockPieces& block) {
    return foldCase ? sameBlockOf<true>(one, two, block) : sameBlockOf<false>(one, two, block);
  }

  // The block of the skip that leaves its pieces uncounted: its differences and Ctrl-Zs alone.
  template <bool fold>
  static bool sameBlockBytesOf(const char* one, const char* two) {
    long bad;
    // clang-format off
    __asm__(DUET_RVV(
        DUET_RVV_HALF
        "vle8.v v8, (%[one])\n"
        "vle8.v v16, (%[two])\n"
        "vmseq.vx v1, v8, %[ctrlZ]\n"
        DUET_RVV_FOLD("v8", "v16", "v24")
        "vmsne.vv v3, v8, v16\n"
        "vmor.mm v1, v1, v3\n"
        "vle8.v v8, (%[oneHalf])\n"
        "vle8.v v16, (%[twoHalf])\n"
        "vmseq.vx v3, v8, %[ctrlZ]\n"
        "vmor.mm v1, v1, v3\n"
        DUET_RVV_FOLD("v8", "v16", "v24")
        "vmsne.vv v3, v8, v16\n"
        "vmor.mm v1, v1, v3\n"
        "vcpop.m %[bad], v1\n")
        : [bad] "=r"(bad)
        : [one] "r"(one), [two] "r"(two), [oneHalf] "r"(one + kHalfBlock),
          [twoHalf] "r"(two + kHalfBlock), DUET_RVV_INPUTS(fold)
        : DUET_RVV_SPOILS);
    // clang-format on
    return bad == 0;
  }
  __attribute__((always_inline)) static bool sameBlockBytes(const char* one, const char* two,
                                                            bool foldCase) {
    return foldCase ? sameBlockBytesOf<true>(one, two) : sameBlockBytesOf<false>(one, two);
  }

  // A vector at a time from the block's end. Out of line: seldom called.
  __attribute__((noinline)) static size_t lastIn(const char* block, char c) {
    size_t k = kBlock;
    Mask m;
    do {
      k -= kVectorBytes;
      m = bytesOf(block + k, c);
    } while (m == 0);
    return k + static_cast<size_t>(highestSetBit(m)) + 1;
  }

  // The vector at c with its CRs left out (compressed), against as many bytes at l: returns the
  // bytes kept, with differ set where they differ or c holds a Ctrl-Z. With checked, also where
  // a CR of c is not just before an LF, or an LF but one in c's first byte not just behind a CR:
  // each byte of c must be a CR just where the byte after it (for the last, the byte after the
  // vector) is an LF. The CRs' mask in crs, with checked alone.
  template <bool checked, bool fold>
  static size_t kept(const char* c, const char* l, uint64_t& crs, bool& differ) {
    long kept, bad, apart;
    // clang-format off
    __asm__(DUET_RVV(
        DUET_RVV_VECTOR
        "vle8.v v8, (%[c])\n"
        "vmseq.vi v1, v8, 13\n"
        "vmseq.vx v2, v8, %[ctrlZ]\n"
        ".if %[checked]\n"
        "vle8.v v12, (%[next])\n"
        "vmseq.vi v3, v12, 10\n"
        "vmxor.mm v3, v3, v1\n"
        "vmor.mm v2, v2, v3\n"
        ".endif\n"
        "vcpop.m %[bad], v2\n"
        "vmnot.m v3, v1\n"
        "vcompress.vm v12, v8, v3\n"
        "vcpop.m %[kept], v3\n"
        "vsetvli zero, %[kept], e8, m4, ta, mu\n"
        "vle8.v v16, (%[l])\n"
        DUET_RVV_FOLD("v12", "v16", "v20")
        "vmsne.vv v2, v12, v16\n"
        "vcpop.m %[apart], v2\n"
        ".if %[checked]\n"
        DUET_RVV_MASK_WORD
        "vmv.x.s %[crs], v1\n"
        ".endif\n")
        : [kept] "=&r"(kept), [bad] "=&r"(bad), [apart] "=&r"(apart), [crs] "=&r"(crs)
        : [c] "r"(c), [next] "r"(c + 1), [l] "r"(l), [checked] "i"(checked ? 1 : 0),
          DUET_RVV_INPUTS(fold)
        : DUET_RVV_SPOILS);
    // clang-format on
    differ = (bad | apart) != 0;
    return static_cast<size_t>(kept);
  }

  static DroppedCrs dropCrs(const char* c, const char* l, bool foldCase) {
    DroppedCrs v;
    bool differ;
    if (foldCase)
      kept<true, true>(c, l, v.crs, differ);
    else
      kept<true, false>(c, l, v.crs, differ);
    v.same = !differ;
    return v;
  }
  static bool dropCrsBlock(const char* c, const char* l, uint64_t (&crs)[kDropBlock]) {
    for (size_t k = 0; k < kDropBlock; ++k) {
      bool differ;
      l += kept<true, false>(c + k * kWideVector, l, crs[k], differ);
      if (differ) return false;
    }
    return true;
  }
  static KeptBytes dropAllCrs(const char* c, const char* l, bool foldCase) {
    uint64_t crs;
    bool differ;
    size_t n =
        foldCase ? kept<false, true>(c, l, crs, differ) : kept<false, false>(c, l, crs, differ);
    return KeptBytes{n, !differ};
  }
};

}  // namespace

DUET_SCAN_ENTRY_POINTS(rvv, RvvScan)
