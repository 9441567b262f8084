#!/usr/bin/env bash
# scripts/freeglut-source against source packages made from the one it downloaded: any
# Debian revision of the same upstream tarball is taken, and its name goes into the
# notice; a different tarball, one its .dsc does not describe, or another upstream
# version is refused, and nothing is unpacked.
# usage: freeglut_source_test.sh SOURCE_DIR
# Skips (77) where no build has downloaded freeglut's source package yet.
set -euo pipefail
src=$(cd "$1" && pwd)
real=$src/build/freeglut/apt/source
# The upstream version, as the script names it.
up=$(sed -n 's/^upstream=//p' "$src/scripts/freeglut-source")
compgen -G "$real/freeglut_$up-*.dsc" >/dev/null || {
    echo "freeglut-source test: no source package downloaded yet (scripts/windows or scripts/web does)"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "freeglut-source test: $*" >&2
    exit 1
}

# A source package in a folder of its own: the real one's tarball (or TARBALL), its
# .dsc as revision VERSION, listing the tarball's checksum (or CLAIMED).
package() { # name, version, [tarball], [claimed checksum]
    local dir=$work/$1 tarball=${3:-$real/freeglut_$up.orig.tar.gz}
    mkdir -p "$dir"
    cp "$tarball" "$dir/freeglut_$up.orig.tar.gz"
    local sum=${4:-$(sha256sum "$tarball" | cut -d' ' -f1)}
    sed -e "s/^Version: .*/Version: $2/" \
        -e "s/^ [0-9a-f]\{64\} \([0-9]*\) freeglut_$up.orig.tar.gz$/ $sum \1 freeglut_$up.orig.tar.gz/" \
        "$real"/freeglut_$up-*.dsc >"$dir/freeglut_$2.dsc"
    echo "$dir"
}

# Runs the script on a package: its status, and what it said, in $work/said.
unpack() { # package folder, unpack folder
    FREEGLUT_SOURCE=$1 FREEGLUT_UNPACK=$2 "$src/scripts/freeglut-source" >"$work/said" 2>&1
}

# Another Debian revision of the same tarball: taken, and named.
unpack "$(package newer $up-99)" "$work/out-newer" || fail "$up-99 refused: $(cat "$work/said")"
[ -f "$work/out-newer/freeglut-$up/src/fg_geometry.c" ] || fail "$up-99 not unpacked"
head -1 "$work/out-newer/freeglut-notice.txt" | grep -qx "freeglut $up, from Debian's source package freeglut $up-99." ||
    fail "the notice does not name $up-99: $(head -1 "$work/out-newer/freeglut-notice.txt")"

# A different tarball, which its .dsc describes: not freeglut $up's.
mkdir "$work/repack"
tar -xzf "$real/freeglut_$up.orig.tar.gz" -C "$work/repack"
echo "not freeglut's" >"$work/repack/freeglut-$up/src/extra.c"
tar -czf "$work/other.tar.gz" -C "$work/repack" freeglut-$up
cases=(
    "a different tarball|$(package other $up-1 "$work/other.tar.gz")|is not freeglut $up's upstream tarball"
    "a tarball its .dsc does not describe|$(package unlisted $up-1 "$work/other.tar.gz" "$(sha256sum "$real/freeglut_$up.orig.tar.gz" | cut -d' ' -f1)")|does not match the checksum"
    "another upstream version|$(package later 9.9.9-1)|the archive's freeglut is 9.9.9-1, not $up"
)
for c in "${cases[@]}"; do
    IFS='|' read -r what dir words <<<"$c"
    out=$work/out-${dir##*/}
    if unpack "$dir" "$out"; then fail "$what: taken"; fi
    grep -q "$words" "$work/said" || fail "$what: it said $(cat "$work/said")"
    [ ! -e "$out/freeglut-$up" ] || fail "$what: unpacked all the same"
done
echo "freeglut-source test: another revision taken, the three others refused"
