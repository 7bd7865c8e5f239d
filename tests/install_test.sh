#!/usr/bin/env bash
# Installs into a temporary prefix, runs the installed binary on the sample files (under the
# emulator named after the two folders, if any), and checks that the manual page renders
# without a warning; fails where groff is missing.
set -u
build=$1
source_dir=$2
emulator=("${@:3}")  # what runs the program in a cross build, or nothing
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "install test: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
[ -x "$prefix/bin/duet" ] || fail "no $prefix/bin/duet"
[ -f "$prefix/share/man/man1/duet.1" ] || fail "no $prefix/share/man/man1/duet.1"

# The exact bytes: the last message has no line end, and nothing goes to standard error.
printf '%s\n' 'Text comparison of EXAMPLES/OLD.TXT and EXAMPLES/NEW.TXT' \
  '***** EXAMPLES/OLD.TXT ****************' '1: DUET sample: the first file' \
  '***** EXAMPLES/NEW.TXT' '1: DUET sample: the second file' \
  '***************************************' \
  '***** EXAMPLES/OLD.TXT ****************' '4: gamma' \
  '***** EXAMPLES/NEW.TXT' '4: Gamma' \
  '***************************************' \
  'EXAMPLES/NEW.TXT longer than EXAMPLES/OLD.TXT.' >"$prefix/expected"
printf '2 differences encountered.' >>"$prefix/expected"
(cd "$source_dir" && "${emulator[@]}" "$prefix/bin/duet" /N examples/old.txt examples/new.txt) \
  >"$prefix/stdout" 2>"$prefix/stderr"
status=$?
cmp -s "$prefix/expected" "$prefix/stdout" ||
  fail "unexpected output:"$'\n'"$(diff "$prefix/expected" "$prefix/stdout")"
[ ! -s "$prefix/stderr" ] || fail "wrote to standard error: $(cat "$prefix/stderr")"
[ "$status" = 2 ] || fail "exit status $status, not 2"

command -v groff >/dev/null ||
  fail "groff is missing, so the manual page cannot be checked (Debian: apt-get install groff-base)"
warnings=$(groff -man -ww -z "$prefix/share/man/man1/duet.1" 2>&1)
[ -z "$warnings" ] || fail "the manual page renders with warnings:"$'\n'"$warnings"
echo "install test: installed binary and manual page are fine"
