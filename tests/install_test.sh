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

# The exact bytes of tests/samples_report.txt (the last message has no line end), and nothing
# on standard error.
(cd "$source_dir" && "${emulator[@]}" "$prefix/bin/duet" /N examples/old.txt examples/new.txt) \
  >"$prefix/stdout" 2>"$prefix/stderr"
status=$?
cmp -s "$source_dir/tests/samples_report.txt" "$prefix/stdout" ||
  fail "unexpected output:"$'\n'"$(diff "$source_dir/tests/samples_report.txt" "$prefix/stdout")"
[ ! -s "$prefix/stderr" ] || fail "wrote to standard error: $(cat "$prefix/stderr")"
[ "$status" = 2 ] || fail "exit status $status, not 2"

command -v groff >/dev/null ||
  fail "groff is missing, so the manual page cannot be checked (Debian: apt-get install groff-base)"
warnings=$(groff -man -ww -z "$prefix/share/man/man1/duet.1" 2>&1)
[ -z "$warnings" ] || fail "the manual page renders with warnings:"$'\n'"$warnings"
echo "install test: installed binary and manual page are fine"
