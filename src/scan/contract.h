#pragma once

// What a form's Scan declares of itself, and the checks that hold it to that: a capability is a
// constant of the form (kCrLf, kDropsAllCrs, kSameBlockBytes, kLongBlock, kEveryScan,
// kTriesFirstStretch),
// and ScanContract fails the build where a member is missing that a constant promises, or
// present where none is promised, instead of leaving the form to a slower way unseen.
//
// Every form has the run in step (scan/skip_in_step.h) and, for lines that end in CR LF in one
// text and in LF in the other, the line walk (scan/skip_cr_lf.h), which finds each line's end in
// LF masks. Before it, a form takes as many such lines as it can in vectors, by the strategy its
// kCrLf names:
// - CrLf::lineWalk: none; the line walk alone.
// - CrLf::shiftedVectors (scan/cr_lf_vectors.h): kVector bytes of the LF side at a time, by the
//   masks of the three shifts of a vector with two LFs at most. For the kVector bytes at a and b,
//   each a 32-bit mask, bit j for byte j: sameBytes(a, b) where they are the same;
//   sameBehindCr(a, b) where a[j + 1] and b[j] are the same and, when b[j] is an LF, a[j] is a
//   CR; bytesOf(a, c) where a holds c; and crLfVector(c, l) -> VectorLines, the vector judged at
//   once.
// - CrLf::anyLfs (scan/cr_lf_vectors.h): crLfVectorAnyLfs(c, l) -> VectorTaken judges such a
//   vector whatever LFs it holds; bytesOf besides it, for the rare line that may be kMaxPiece
//   long.
// - CrLf::dropCrs (scan/cr_lf_dropped.h): dropCrs(c, l) -> DroppedCrs, for the kWideVector bytes
//   at c, takes them by dropping their CRs; dropCrsBlock(c, l, crs), true when each of kDropBlock
//   vectors in a row would be same by dropCrs, without folding case, with their CRs in crs.
// And besides:
// - kDropsAllCrs: dropAllCrs(c, l) -> KeptBytes, for the skip that leaves its pieces uncounted,
//   whatever the form's kCrLf (scan/cr_lf_dropped.h).
// - kSameBlockBytes: sameBlockBytes(one, two, foldCase), the block check of the skip that leaves
//   its pieces uncounted (scan/skip_in_step.h's sameLines); without it that skip counts them.
// - kLongBlock: where not 0, sameLongBlockBytes(one, two, foldCase), as sameBlockBytes for a
//   block of kLongBlock bytes, a few blocks, which that skip takes once a run has lasted one.
// - kEveryScan: findSpecial, findBreak and differingBytes, the scans but the skip; a form
//   without them takes another's (its line of scan/forms_*.h says whose).
// - kTriesFirstStretch: the skip answers a difference in its first stretch before it sets up the
//   whole loop (scan/skip.h); without it, it goes straight into the loop.

#include <stddef.h>
#include <stdint.h>

#include "scan/tally.h"

namespace {

// How a form takes lines that end in CR LF against LF before the line walk.
enum class CrLf { lineWalk, shiftedVectors, anyLfs, dropCrs };

// The bytes of sameBytes and bytesOf.
constexpr size_t kVector = 32;
static_assert(kVector == 8 * sizeof(uint32_t), "a bit of a 32-bit mask for each byte of a vector");

// A vector of lfText against crText: its LFs, and where it holds the same as crText with a CR
// before each LF, no Ctrl-Z (crLfVectors).
struct VectorLines {
  uint32_t lfs;
  uint32_t good;  // when the vector holds two LFs at most
  size_t count;   // its LFs, when two at most
};

// A vector of lfText against crText, with any number of LFs (crLfVectors).
struct VectorTaken {
  bool same;   // it holds the same as crText with a CR before each LF, and no Ctrl-Z
  size_t lfs;  // its LFs
};

// The bytes of dropCrs, and the vectors of dropCrsBlock.
constexpr size_t kWideVector = 64;
constexpr size_t kDropBlock = 4;

// A vector of crText against lfText (crLfDropped).
struct DroppedCrs {
  uint64_t crs;  // its CRs, bit j for byte j
  // It holds no Ctrl-Z, an LF after each CR and a CR before each LF but one in its first byte,
  // and with its CRs left out it is the same as as many bytes of lfText.
  bool same;
};

// For the skip that leaves its pieces uncounted, whatever a form's kCrLf (kDropsAllCrs):
// dropAllCrs(c, l) -> KeptBytes, whether the kWideVector bytes at c with every CR left out are the
// same as the bytes at l, which hold no Ctrl-Z. It may read kDropAllReads bytes at c: a form
// without a compress loads the vector moved by up to three bytes.
struct KeptBytes {
  size_t kept;  // the bytes left, as many as it takes of lfText
  bool same;
};
constexpr size_t kDropAllReads = kWideVector + 3;

// Whether a Scan has a member of that name, of any type: for ScanContract's checks alone,
// never to choose a way.
#define DUET_SCAN_MEMBER(Name, member)               \
  template <typename Scan, typename = void>          \
  struct Name {                                      \
    static constexpr bool value = false;             \
  };                                                 \
  template <typename Scan>                           \
  struct Name<Scan, decltype(void(&Scan::member))> { \
    static constexpr bool value = true;              \
  };
DUET_SCAN_MEMBER(HasSameBytes, sameBytes)
DUET_SCAN_MEMBER(HasSameBehindCr, sameBehindCr)
DUET_SCAN_MEMBER(HasBytesOf, bytesOf)
DUET_SCAN_MEMBER(HasCrLfVector, crLfVector)
DUET_SCAN_MEMBER(HasCrLfVectorAnyLfs, crLfVectorAnyLfs)
DUET_SCAN_MEMBER(HasDropCrs, dropCrs)
DUET_SCAN_MEMBER(HasDropCrsBlock, dropCrsBlock)
DUET_SCAN_MEMBER(HasDropAllCrs, dropAllCrs)
DUET_SCAN_MEMBER(HasSameBlockBytes, sameBlockBytes)
DUET_SCAN_MEMBER(HasSameLongBlockBytes, sameLongBlockBytes)
DUET_SCAN_MEMBER(HasFindSpecial, findSpecial)
DUET_SCAN_MEMBER(HasFindBreak, findBreak)
DUET_SCAN_MEMBER(HasDifferingBytes, differingBytes)
#undef DUET_SCAN_MEMBER

// Whether Scan's constant kCrLf and its capabilities are those its members make: a member
// misspelled, or one of another strategy, fails the build instead of leaving the form to a
// slower way.
template <typename Scan>
struct ScanContract {
  static constexpr CrLf kCrLf = Scan::kCrLf;
  static constexpr bool kShifts = HasSameBytes<Scan>::value && HasSameBehindCr<Scan>::value &&
                                  HasBytesOf<Scan>::value && HasCrLfVector<Scan>::value;
  static_assert(kCrLf != CrLf::shiftedVectors || kShifts,
                "a form that shifts vectors has sameBytes, sameBehindCr, bytesOf, crLfVector");
  static_assert(kCrLf == CrLf::shiftedVectors ||
                    !(HasSameBehindCr<Scan>::value || HasCrLfVector<Scan>::value),
                "sameBehindCr and crLfVector serve a form that shifts vectors only");
  static_assert(kCrLf != CrLf::anyLfs ||
                    (HasCrLfVectorAnyLfs<Scan>::value && HasBytesOf<Scan>::value),
                "a form that takes vectors with any LFs has crLfVectorAnyLfs and bytesOf");
  static_assert(kCrLf == CrLf::anyLfs || !HasCrLfVectorAnyLfs<Scan>::value,
                "crLfVectorAnyLfs serves a form of CrLf::anyLfs only");
  static_assert(kCrLf != CrLf::dropCrs || (HasDropCrs<Scan>::value && HasDropCrsBlock<Scan>::value),
                "a form that drops CRs has dropCrs and dropCrsBlock");
  static_assert(kCrLf == CrLf::dropCrs ||
                    !(HasDropCrs<Scan>::value || HasDropCrsBlock<Scan>::value),
                "dropCrs and dropCrsBlock serve a form of CrLf::dropCrs only");
  static_assert(kCrLf != CrLf::lineWalk || !(HasSameBytes<Scan>::value || HasBytesOf<Scan>::value),
                "a form of the line walk has no vector masks, which nothing would call");
  static_assert(Scan::kDropsAllCrs == HasDropAllCrs<Scan>::value,
                "dropAllCrs is there just where kDropsAllCrs says");
  static_assert(Scan::kSameBlockBytes == HasSameBlockBytes<Scan>::value,
                "sameBlockBytes is there just where kSameBlockBytes says");
  static_assert((Scan::kLongBlock != 0) == HasSameLongBlockBytes<Scan>::value,
                "sameLongBlockBytes is there just where kLongBlock is not 0");
  static_assert(Scan::kLongBlock == 0 ||
                    (Scan::kSameBlockBytes && Scan::kLongBlock % Scan::kBlock == 0 &&
                     Scan::kLongBlock > Scan::kBlock),
                "a long block is a few blocks of sameBlockBytes");
  static_assert(Scan::kEveryScan == (HasFindSpecial<Scan>::value && HasFindBreak<Scan>::value &&
                                     HasDifferingBytes<Scan>::value),
                "findSpecial, findBreak and differingBytes are there just where kEveryScan says");
  static_assert(Scan::kEveryScan || !(HasFindSpecial<Scan>::value || HasFindBreak<Scan>::value ||
                                      HasDifferingBytes<Scan>::value),
                "a form without kEveryScan has none of the other scans");
  static constexpr bool kHolds = true;
};

// The way of the skip that a strategy is.
constexpr SkipWay wayOf(CrLf strategy) {
  return strategy == CrLf::dropCrs          ? SkipWay::droppedCrs
         : strategy == CrLf::shiftedVectors ? SkipWay::shiftedVectors
         : strategy == CrLf::anyLfs         ? SkipWay::anyLfs
                                            : SkipWay::lineWalk;
}

// The bytes of lines that end in CR LF against LF that a strategy looks at in one go (0: a
// line at a time): the width of a form's line in the list (scan/forms_*.h).
constexpr size_t crLfWidthOf(CrLf strategy) {
  return strategy == CrLf::dropCrs ? kWideVector : strategy == CrLf::lineWalk ? 0 : kVector;
}

}  // namespace
