#!/usr/bin/env bash
# Tests the downloads that packaging/release wrote into DIST as their users would use them:
# the checksums; each Linux program alone in an empty root (a chroot holding nothing but it, two
# files and, for every processor but x86-64, qemu-user with the libraries it loads itself); both Windows
# zips unpacked and duet.exe run under Wine; the FreeDOS package unpacked onto a DOSBox drive and
# BIN\DUET.EXE run from the PATH, its errorlevel read back; the Debian package's metadata; and
# the RPM package installed into a scratch root (tests/rpm_test.sh); and each system's manual,
# NEWS and licence in every download. Every run is checked for its exact
# output bytes and exit status.
# Usage: tests/release_test.sh SOURCE_DIR DIST_DIR. Needs root, or unshare for the chroot; qemu-user,
# wine with wine64 and wine32 (Debian's i386 architecture), dosbox, unzip and dpkg-deb.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
dist=$(cd "$2" && pwd)
work=$(mktemp -d)
wine_started=
on_exit() {
  [ -z "$wine_started" ] || wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap on_exit EXIT
fail() {
  echo "release test: $*"
  exit 1
}
# Compares the file EXPECTED with ACTUAL byte for byte, naming WHAT on a failure.
same() {
  cmp -s "$1" "$2" || fail "$3 differs from what was expected:"$'\n'"$(diff "$1" "$2" | head -20)"
}
# CR before every LF.
crlf() { sed -z 's/\n/\r\n/g' "$@"; }

version=$(sed -n 's/^project(duet VERSION \([0-9][0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project VERSION in $source_dir/CMakeLists.txt"
tarballs=()
linux_arches=(x86_64 i686 aarch64 armhf armel ppc64el riscv64)
for arch in "${linux_arches[@]}"; do tarballs+=("duet-$version-linux-$arch.tar.gz"); done
windows_zips=("duet-$version-win64.zip" "duet-$version-win32.zip")
freedos_zip=duet-$version-freedos.zip
deb=duet_${version}_amd64.deb
rpm=duet-$version-1.x86_64.rpm
downloads=("${tarballs[@]}" "${windows_zips[@]}" "$freedos_zip" "$deb" "$rpm")

echo "release test: the downloads, the checksums"
[ "$(cd "$dist" && ls | LC_ALL=C sort | tr '\n' ' ')" = \
  "$(printf '%s\n' SHA256SUMS "${downloads[@]}" | LC_ALL=C sort | tr '\n' ' ')" ] ||
  fail "$dist holds other files than the downloads and SHA256SUMS: $(ls "$dist" | tr '\n' ' ')"
[ "$(cut -d ' ' -f 3 "$dist/SHA256SUMS" | tr '\n' ' ')" = "${downloads[*]} " ] ||
  fail "SHA256SUMS covers other files than the downloads"
(cd "$dist" && sha256sum --check --strict SHA256SUMS) || fail "sha256sum --check failed"

# Two files that every system compares, and the table of runs: the arguments, the exit status,
# and the output with LF line ends (the last line has none).
printf 'alpha\nbeta\ngamma\n' >"$work/A.TXT"
printf 'Alpha\nBeta\nGAMMA\ndelta\n' >"$work/B.TXT"
runs=("/N A.TXT B.TXT" "/C A.TXT B.TXT" "/B A.TXT B.TXT")
statuses=(3 0 7)
expected_outputs=("Text comparison of A.TXT and B.TXT
***** A.TXT ***************************
1: alpha
***** B.TXT
1: Alpha
***************************************
***** A.TXT ***************************
2: beta
***** B.TXT
2: Beta
***************************************
***** A.TXT ***************************
3: gamma
***** B.TXT
3: GAMMA
***************************************
B.TXT longer than A.TXT.
3 differences encountered." "Text comparison of A.TXT and B.TXT     Without case sensitivity.
B.TXT longer than A.TXT.
No differences encountered." "Binary comparison of A.TXT and B.TXT
00000000: 61 41
00000006: 62 42
0000000B: 67 47
0000000C: 61 41
0000000D: 6D 4D
0000000E: 6D 4D
0000000F: 61 41
B.TXT longer than A.TXT.
7 differences encountered.")
for i in "${!runs[@]}"; do
  printf '%s' "${expected_outputs[i]}" >"$work/expected$i"
  printf '%s' "${expected_outputs[i]}" | crlf >"$work/expected$i.crlf"
done

# Each system's manual, as its download must carry it, and the NEWS and licence as DOS text.
"$source_dir/man/render" windows >"$work/windows.txt"
"$source_dir/man/render" dos >"$work/dos.txt"
crlf "$source_dir/NEWS" >"$work/news.crlf"
crlf "$source_dir/LICENSE" >"$work/license.crlf"

chroot=(chroot)
[ "$(id -u)" = 0 ] || chroot=(unshare --map-root-user chroot)
for tarball in "${tarballs[@]}"; do
  arch=${tarball%.tar.gz}
  arch=${arch##*-}
  echo "release test: $tarball, its program alone in an empty root"
  linux=$work/linux-$arch
  mkdir "$linux"
  tar -C "$linux" -xzf "$dist/$tarball"
  [ "$(tar -tzf "$dist/$tarball" | LC_ALL=C sort | tr '\n' ' ')" = \
    "duet-$version/ duet-$version/LICENSE duet-$version/NEWS duet-$version/README.md \
duet-$version/duet duet-$version/duet.1 " ] ||
    fail "$tarball holds other files: $(tar -tzf "$dist/$tarball" | tr '\n' ' ')"
  for file in LICENSE NEWS README.md; do
    same "$source_dir/$file" "$linux/duet-$version/$file" "$tarball's $file"
  done
  same "$source_dir/man/duet.1" "$linux/duet-$version/duet.1" "$tarball's manual page"
  root=$work/root-$arch
  mkdir "$root"
  cp "$linux/duet-$version/duet" "$work/A.TXT" "$work/B.TXT" "$root/"
  # Another processor's program runs under qemu-user, which goes into the root with the host's
  # libraries that it loads: the program itself finds no library of its own kind there. The
  # armel program runs on an ARM926, a processor of its baseline (ARMv5TE).
  run=(/duet)
  cpu=()
  case $arch in
    i686) qemu=qemu-i386 ;;
    aarch64) qemu=qemu-aarch64 ;;
    armhf) qemu=qemu-arm ;;
    armel) qemu=qemu-arm cpu=(-cpu arm926) ;;
    ppc64el) qemu=qemu-ppc64le ;;
    riscv64) qemu=qemu-riscv64 ;;
    *) qemu= ;;
  esac
  if [ -n "$qemu" ]; then
    qemu=$(command -v "$qemu") || fail "no $qemu to run the $arch program (Debian: qemu-user)"
    cp "$qemu" "$root/qemu"
    ldd "$qemu" | grep -o '/[^ ]*' | while read -r library; do
      cp --parents -L "$library" "$root/"
    done
    run=(/qemu "${cpu[@]}" /duet)
  fi
  for i in "${!runs[@]}"; do
    status=0
    # shellcheck disable=SC2086  # the arguments split at blanks, as typed
    "${chroot[@]}" "$root" "${run[@]}" ${runs[i]} >"$work/out" 2>"$work/err" || status=$?
    [ ! -s "$work/err" ] ||
      fail "duet ${runs[i]} for $arch in an empty root wrote to standard error: $(cat "$work/err")"
    same "$work/expected$i" "$work/out" "the output of duet ${runs[i]} for $arch in an empty root"
    [ "$status" = "${statuses[i]}" ] ||
      fail "duet ${runs[i]} for $arch in an empty root ended with status $status, not ${statuses[i]}"
  done
done

# A Wine prefix of its own, with Wine's settings and menus kept out of the user's folders.
for var in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME; do
  mkdir -p "$work/home/$var"
  export "$var=$work/home/$var"
done
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono, Gecko
for windows_zip in "${windows_zips[@]}"; do
  echo "release test: $windows_zip, duet.exe under Wine"
  windows=$work/${windows_zip%.zip}
  mkdir "$windows"
  (cd "$windows" && unzip -q "$dist/$windows_zip")
  [ "$(unzip -Z1 "$dist/$windows_zip" | tr '\n' ' ')" = "duet.exe DUET.TXT NEWS.TXT LICENSE.TXT " ] ||
    fail "$windows_zip holds other files: $(unzip -Z1 "$dist/$windows_zip" | tr '\n' ' ')"
  same "$work/windows.txt" "$windows/DUET.TXT" "$windows_zip's DUET.TXT"
  same "$work/news.crlf" "$windows/NEWS.TXT" "$windows_zip's NEWS.TXT"
  same "$work/license.crlf" "$windows/LICENSE.TXT" "$windows_zip's LICENSE.TXT"
  cp "$work/A.TXT" "$work/B.TXT" "$windows/"
  if [ -z "$wine_started" ]; then
    # Wine makes the prefix at its first start, with messages of its own: not in a checked run.
    wine_started=yes
    (cd "$windows" && wine duet.exe /? >/dev/null 2>&1) || true
    wineserver -w
  fi
  for i in "${!runs[@]}"; do
    status=0
    # shellcheck disable=SC2086
    (cd "$windows" && wine duet.exe ${runs[i]}) >"$work/out" 2>"$work/err" || status=$?
    [ ! -s "$work/err" ] ||
      fail "$windows_zip's duet.exe ${runs[i]} wrote to standard error: $(cat "$work/err")"
    same "$work/expected$i.crlf" "$work/out" "the output of $windows_zip's duet.exe ${runs[i]}"
    [ "$status" = "${statuses[i]}" ] ||
      fail "$windows_zip's duet.exe ${runs[i]} ended with status $status, not ${statuses[i]}"
  done
done
wineserver -k || true
wine_started=

echo "release test: $freedos_zip, BIN\\DUET.EXE in DOSBox"
drive=$work/drive
mkdir "$drive"
(cd "$drive" && unzip -q "$dist/$freedos_zip")
[ "$(unzip -Z1 "$dist/$freedos_zip" | tr '\n' ' ')" = "APPINFO/ APPINFO/DUET.LSM BIN/ \
BIN/DUET.EXE DOC/ DOC/DUET/ DOC/DUET/DUET.TXT DOC/DUET/LICENSE.TXT DOC/DUET/NEWS.TXT SOURCE/ SOURCE/DUET/ \
SOURCE/DUET/SOURCES.ZIP " ] ||
  fail "$freedos_zip holds other files: $(unzip -Z1 "$dist/$freedos_zip" | tr '\n' ' ')"
# DOS without long names: upper case, at most 8 characters, a dot and 3 more.
bad_names=$(unzip -Z1 "$dist/$freedos_zip" | tr '/' '\n' | sed '/^$/d' |
  grep -vE '^[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?$' || true)
[ -z "$bad_names" ] || fail "$freedos_zip holds names that are not 8.3: $bad_names"
same "$work/dos.txt" "$drive/DOC/DUET/DUET.TXT" "the FreeDOS DUET.TXT"
same "$work/news.crlf" "$drive/DOC/DUET/NEWS.TXT" "the FreeDOS NEWS.TXT"
same "$work/license.crlf" "$drive/DOC/DUET/LICENSE.TXT" "the FreeDOS LICENSE.TXT"
# The metadata: the fields in their order, every line ending in CR LF.
keys=$(sed 's/\r$//; s/:.*//' "$drive/APPINFO/DUET.LSM" | tr '\n' ' ')
[ "$keys" = "Begin3 Title Version Entered-date Description Keywords Author Maintained-by \
Platforms Copying-policy End " ] || fail "DUET.LSM has other fields: $keys"
[ "$(grep -c $'\r$' "$drive/APPINFO/DUET.LSM")" = "$(wc -l <"$drive/APPINFO/DUET.LSM")" ] ||
  fail "a line of DUET.LSM does not end in CR LF"
for field in "Title: *DUET" "Version: *$version" "Platforms: *DOS" \
  "Entered-date: *[0-9]{4}-[0-9]{2}-[0-9]{2}"; do
  grep -qE "^$field"$'\r$' "$drive/APPINFO/DUET.LSM" || fail "DUET.LSM has no line $field"
done
# The sources: the checkout's HEAD, every file.
mkdir "$work/sources" "$work/head"
(cd "$work/sources" && unzip -q "$drive/SOURCE/DUET/SOURCES.ZIP")
git -C "$source_dir" archive --prefix="duet-$version/" HEAD | tar -C "$work/head" -xf -
diff -r "$work/head" "$work/sources" >/dev/null || fail "SOURCES.ZIP is not HEAD of $source_dir"
# Run as an installed package is: BIN on the PATH, the files in a folder of their own. DOS only
# tests "errorlevel N or more", so ERRLEVEL.BAT goes from 255 down, writing the level into %1.
mkdir "$drive/WORK" "$work/dosbox"
cp "$work/A.TXT" "$work/B.TXT" "$drive/WORK/"
{
  for ((n = 255; n > 0; --n)); do printf 'if errorlevel %d goto e%d\r\n' "$n" "$n"; done
  printf 'echo 0>%%1\r\ngoto end\r\n'
  for ((n = 255; n > 0; --n)); do printf ':e%d\r\necho %d>%%1\r\ngoto end\r\n' "$n" "$n"; done
  printf ':end\r\n'
} >"$drive/WORK/ERRLEVEL.BAT"
{
  printf '@echo off\r\nset PATH=C:\\BIN\r\n'
  for i in "${!runs[@]}"; do
    printf 'DUET %s > O%d\r\ncall ERRLEVEL.BAT S%d\r\n' "${runs[i]}" "$i" "$i"
  done
  printf 'echo done>DONE\r\n'
} >"$drive/WORK/RUN.BAT"
cat >"$work/dosbox/dosbox.conf" <<EOF
[sdl]
fullscreen=false
[dosbox]
memsize=16
[cpu]
core=dynamic
cycles=fixed 200000
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[midi]
mpu401=none
mididevice=none
[autoexec]
mount c "$drive"
c:
cd \\WORK
call RUN.BAT
exit
EOF
# DOSBox exits 0 whatever happened; the timeout ends a program that hangs.
(cd "$work/dosbox" && HOME=$work/dosbox SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 60 dosbox -conf dosbox.conf -exit </dev/null >dosbox.log 2>&1) || true
[ -f "$drive/WORK/DONE" ] ||
  fail "DOSBox did not run every command; its log:"$'\n'"$(cat "$work/dosbox/dosbox.log")"
for i in "${!runs[@]}"; do
  same "$work/expected$i.crlf" "$drive/WORK/O$i" "the output of DUET ${runs[i]} in DOSBox"
  level=$(tr -d '\r\n' <"$drive/WORK/S$i")
  [ "$level" = "${statuses[i]}" ] ||
    fail "DUET ${runs[i]} in DOSBox left errorlevel $level, not ${statuses[i]}"
done

echo "release test: $deb, its name, version and manual page"
[ "$(dpkg-deb --field "$dist/$deb" Package Version Architecture | tr '\n' ' ')" = \
  "Package: duet Version: $version Architecture: amd64 " ] || fail "$deb has other metadata"
mkdir "$work/deb"
dpkg-deb --extract "$dist/$deb" "$work/deb"
gzip -dc "$work/deb/usr/share/man/man1/duet.1.gz" >"$work/deb.1"
same "$source_dir/man/duet.1" "$work/deb.1" "the Debian package's manual page"
gzip -dc "$work/deb/usr/share/doc/duet/NEWS.gz" >"$work/deb.news" ||
  fail "$deb has no /usr/share/doc/duet/NEWS.gz"
same "$source_dir/NEWS" "$work/deb.news" "the Debian package's NEWS"
# What the manual page points at in the package is there.
for file in $(grep -o '/usr/share/doc/duet/[A-Za-z.]*[A-Za-z]' "$source_dir/man/duet.1" | sort -u); do
  [ -f "$work/deb$file" ] || fail "the manual page names $file, which $deb does not hold"
done
# No placeholder address or site ships: not in the package's fields, its changelog, nor the
# FreeDOS package's description.
placeholders=$( (dpkg-deb --field "$dist/$deb"; gzip -dc "$work/deb/usr/share/doc/duet/changelog.gz"
  cat "$drive/APPINFO/DUET.LSM") | grep -i 'example\.\(org\|com\|net\)' || true)
[ -z "$placeholders" ] || fail "a placeholder ships:"$'\n'"$placeholders"

echo "release test: $rpm, installed into a scratch root"
"$source_dir/tests/rpm_test.sh" "$source_dir" "$dist/$rpm" || fail "the RPM package fails its test"

echo "release test: every download is as its users need it"
