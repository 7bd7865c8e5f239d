#!/bin/sh
# Runs duet_scan_form.exe, from the library of a Windows build's duet.exe, under Wine in the Wine
# tests' prefix, and holds the form it names against what this processor has
# (tests/scan_forms_check): the Windows program takes the best form of its list.
#   tests/wine_scan_form.sh WINE_HOME PROBE SOURCE_DIR
set -eu
home=$1 probe=$2 source=$3
export HOME="$home/HOME" XDG_CONFIG_HOME="$home/XDG_CONFIG_HOME" XDG_DATA_HOME="$home/XDG_DATA_HOME"
export XDG_CACHE_HOME="$home/XDG_CACHE_HOME" WINEPREFIX="$home/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The first Wine test makes the prefix, under the lock that the end-to-end tests take too.
mkdir -p "$home"
(
  flock 9
  if [ ! -e "$home/made" ]; then
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    { wine "$probe" >/dev/null 2>&1; wineserver -w; } && touch "$home/made"
  fi
) 9>"$home/lock"
said=$(wine "$probe" | tr -d '\r')
echo "$(basename "$probe") says: $said"
set -- $said
exec "$source/tests/scan_forms_check" "$source/src/$2" --chosen "$1"
