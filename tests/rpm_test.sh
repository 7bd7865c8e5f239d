#!/usr/bin/env bash
# Installs the RPM package into a scratch root with rpm --root, as a Fedora or openSUSE user
# would install it into theirs: its files where the spec puts them, the program's report and
# exit status on the sample files, its manual page rendered without a warning, and rpm -e
# taking every file away again. tests/rpm_test.sh SOURCE_DIR PACKAGE.rpm
set -u
source_dir=$1
package=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "rpm test: $*"
  exit 1
}
[ -f "$package" ] || fail "no package $package"
version=$(sed -n 's/^Version: *//p' "$source_dir/packaging/duet.spec")
[ "$(rpm -qp --qf '%{NAME} %{VERSION}' "$package")" = "duet $version" ] ||
  fail "$package is not duet $version: $(rpm -qp --qf '%{NAME} %{VERSION}' "$package")"
# The libraries it needs are the scratch root's business, which has none: --nodeps.
rpm --root "$root" --initdb || fail "rpm --initdb failed"
rpm --root "$root" --install --nodeps --nosignature "$package" || fail "rpm --install failed"
for file in /usr/bin/duet /usr/share/man/man1/duet.1.gz "/usr/share/doc/duet-$version/NEWS" \
  "/usr/share/licenses/duet-$version/LICENSE"; do
  [ -f "$root$file" ] || fail "the package installed no $file"
  rpm --root "$root" -qf "$file" >/dev/null || fail "rpm does not know $file as the package's"
done

# The program links the C library as a shared library: this machine's runs it.
(cd "$source_dir" && "$root/usr/bin/duet" /N examples/old.txt examples/new.txt) \
  >"$root/stdout" 2>"$root/stderr"
status=$?
cmp -s "$source_dir/tests/samples_report.txt" "$root/stdout" ||
  fail "unexpected output:"$'\n'"$(diff "$source_dir/tests/samples_report.txt" "$root/stdout")"
[ ! -s "$root/stderr" ] || fail "wrote to standard error: $(cat "$root/stderr")"
[ "$status" = 2 ] || fail "exit status $status, not 2"
cmp -s <(gzip -dc "$root/usr/share/man/man1/duet.1.gz") "$source_dir/man/duet.1" ||
  fail "the installed manual page is not man/duet.1"
warnings=$(gzip -dc "$root/usr/share/man/man1/duet.1.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "the manual page renders with warnings:"$'\n'"$warnings"

rpm --root "$root" --erase duet || fail "rpm --erase failed"
left=$(cd "$root" && find usr -type f 2>/dev/null)
[ -z "$left" ] || fail "rpm --erase left files behind: $left"
echo "rpm test: $package installs, compares the samples, renders its page and goes away"
