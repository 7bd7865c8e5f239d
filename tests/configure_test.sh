#!/usr/bin/env bash
# A build folder follows the machine: what its configure found, it finds anew at the next one,
# while what the user chose stays. One folder is configured first with musl's folder hidden (a
# tmpfs over it, in a mount namespace of its own), as on a machine without musl-tools, and then
# as the machine is: the second configure links musl. Then -DDUET_MUSL=OFF, which stays at the
# next configure, and -DDUET_MUSL= (empty), which finds musl again. Each configure's message must
# say what the program links, and why. Where no mount namespace can be had (in a chroot, whose
# root is no mount point), CMake's search is pointed at an empty folder instead, through
# CMAKE_FIND_ROOT_PATH. Skipped (status 77) where musl is missing, with the reason.
set -u
source_dir=$1
compiler=$2
generator=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/build
fail() {
  echo "configure test: $*"
  exit 1
}
skip() {
  echo "configure test: skipped: $*"
  exit 77
}

specs=
for candidate in "/usr/lib/$(gcc -dumpmachine 2>/dev/null | sed 's/-linux-gnu$/-linux-musl/')" \
  /usr/local/musl/lib /usr/lib/musl/lib; do
  [ -f "$candidate/musl-gcc.specs" ] && specs=$candidate/musl-gcc.specs && break
done
[ -n "$specs" ] || skip "musl's musl-gcc.specs is not installed (Debian: apt-get install musl-tools)"
hide=()
for how in "unshare -m" "unshare -rm"; do
  if $how true 2>/dev/null; then
    read -ra hide <<<"$how"
    break
  fi
done
if [ ${#hide[@]} -gt 0 ]; then
  echo "configure test: musl's folder is hidden under a tmpfs, in a mount namespace"
else
  echo "configure test: no mount namespace here: CMake searches an empty folder for musl instead"
fi
mkdir "$work/empty"

# Configures the folder with the options given and keeps its messages in $work/said.
configure() {
  cmake -S "$source_dir" -B "$folder" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
    -DBUILD_TESTING=OFF -UCMAKE_FIND_ROOT_PATH -UCMAKE_FIND_ROOT_PATH_MODE_INCLUDE "$@" \
    >"$work/said" 2>&1 || fail "configure $* failed:"$'\n'"$(cat "$work/said")"
}
# The same with musl's folder hidden: a tmpfs over the folder that holds musl-gcc.specs, or else
# every folder that CMake searches for it taken under an empty one, and the path found before
# forgotten, as the configure forgets it itself once the file has gone.
configure_without_musl() {
  if [ ${#hide[@]} -gt 0 ]; then
    "${hide[@]}" bash -c 'mount -t tmpfs none "$1" && shift && "$@"' bash "$(dirname "$specs")" \
      cmake -S "$source_dir" -B "$folder" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
      -DBUILD_TESTING=OFF "$@" >"$work/said" 2>&1
  else
    cmake -S "$source_dir" -B "$folder" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
      -DBUILD_TESTING=OFF -DCMAKE_FIND_ROOT_PATH="$work/empty" \
      -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -UDUET_MUSL_SPECS "$@" >"$work/said" 2>&1
  fi || fail "configure $* with musl hidden failed:"$'\n'"$(cat "$work/said")"
}
# Checks that the last configure said LINE, that the cache says the program links LINKS, and
# that the program's link command takes musl's specs or not.
expect() {
  local step=$1 line=$2 links=$3
  grep -qxF -- "-- $line" "$work/said" ||
    fail "$step: the configure did not say \"$line\"; it said:"$'\n'"$(grep 'DUET links' "$work/said")"
  grep -qx "DUET_LINKS:INTERNAL=$links" "$folder/CMakeCache.txt" ||
    fail "$step: the cache does not say DUET_LINKS=$links: $(grep '^DUET_LINKS' "$folder/CMakeCache.txt")"
  local command
  command=$(cat "$folder/CMakeFiles/duet.dir/link.txt" 2>/dev/null) ||
    command=$(cat "$folder/build.ninja")
  if [ "$links" = musl ]; then
    grep -qF -- "-specs=$specs" <<<"$command" || fail "$step: the program is linked without musl"
  else
    ! grep -qF -- "-specs=$specs" <<<"$command" || fail "$step: the program is linked with musl"
  fi
}

static="DUET links the system's C library statically"
quicker="; musl (Debian: musl-tools) would start it quicker"
musl="DUET links musl statically ($specs)"

configure_without_musl
expect "without musl" "$static, since musl's musl-gcc.specs was not found$quicker" static
configure
expect "musl installed since" "$musl" musl
configure -DDUET_MUSL=OFF
expect "-DDUET_MUSL=OFF" "$static, as DUET_MUSL=OFF asks" static
configure
expect "again after -DDUET_MUSL=OFF" "$static, as DUET_MUSL=OFF asks" static
configure -DDUET_MUSL=
expect "-DDUET_MUSL= (empty)" "$musl" musl
configure_without_musl
expect "musl removed since" "$static, since musl's musl-gcc.specs was not found$quicker" static
configure
expect "musl back" "$musl" musl
configure -DDUET_STATIC=OFF
expect "-DDUET_STATIC=OFF" "DUET links the system's C library as a shared library, as DUET_STATIC=OFF asks" shared

# A folder that an older DUET configured held what it found as BOOL entries, with the result of
# its static check beside them; a user's own BOOL entry in a new folder has no such check.
rm -rf "$folder"
configure -DDUET_MUSL:BOOL=OFF
expect "a new folder with -DDUET_MUSL:BOOL=OFF" "$static, as DUET_MUSL=OFF asks" static
rm -rf "$folder"
configure -DDUET_MUSL:BOOL=OFF -DDUET_CAN_LINK_STATICALLY:INTERNAL=1
expect "a folder of an older DUET, which found DUET_MUSL=OFF" "$musl" musl
echo "configure test: the folder found musl when it came and went, and kept the user's word"
