#!/usr/bin/env bash
# Builds the Debian package from a build tree, checks its files and dependencies,
# unpacks it into a scratch root and starts the installed viewer under Xvfb.
# usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "package test: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log") || {
    cat "$work/cpack.log"
    fail "cpack failed"
}
version=$(sed -n 's/^project(quarnelle VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
deb="$work/pkg/quarnelle_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"

# The files, and nothing else.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/files"
cat >"$work/expected" <<LIST
./usr/bin/quarnelle
./usr/share/applications/quarnelle.desktop
./usr/share/icons/hicolor/scalable/apps/quarnelle.svg
./usr/share/man/man1/quarnelle.1.gz
LIST
diff -u "$work/expected" "$work/files" || fail "unexpected file list"

# Control fields, with the libraries the binary really links.
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "section"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libglut3.12 libgl1 libc6; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# Installed into a scratch root, the pieces are valid and the viewer starts.
dpkg -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/quarnelle.desktop" || fail "desktop entry"
zcat "$work/root/usr/share/man/man1/quarnelle.1.gz" | grep -q '^\.SH KEYS' || fail "man page"
# The clock is pinned so that the picture settles and the grab needs no waiting.
"$src/scripts/with-xvfb" bash -c '
    LD_PRELOAD="$2/tools/libfixed_clock.so" "$1/usr/bin/quarnelle" & viewer=$!
    "$2/tools/xshot" Quarnelle "$3" || { kill "$viewer"; exit 1; }
    wait "$viewer"' _ "$work/root" "$build" "$work/shot.png" || fail "installed viewer did not run and close with 0"
[ -s "$work/shot.png" ] || fail "no picture from the installed viewer"
echo "package test: $(basename "$deb") passed"
