#!/usr/bin/env bash
# Installs the Debian package for real, uses it, purges it and looks for anything
# left behind. It changes the machine, so it runs only where that is wanted: in CI,
# whose machines are thrown away, or when QUARNELLE_INSTALL_TEST=1.
# usage: install_test.sh BUILD_DIR SOURCE_DIR; exit 77 means skipped.
set -euo pipefail
build=$1
src=$2
if [ "${CI:-}" != true ] && [ "${QUARNELLE_INSTALL_TEST:-}" != 1 ]; then
    echo "install test: skipped: it installs and purges a package on this machine;" \
        "set QUARNELLE_INSTALL_TEST=1 on a throwaway machine to run it"
    exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "install test: skipped: installing a package needs root"
    exit 77
fi
. "$(dirname "$0")/build_package.sh" "install test" "$build"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}' >"$work/files"

# Another apt at work is waited for, as the set-up waits for it.
apt=("$src/scripts/apt-waiting" env DEBIAN_FRONTEND=noninteractive apt-get -y -q)
"${apt[@]}" install "$deb" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "apt-get install"
}
[ "$(man -w quarnelle)" = /usr/share/man/man1/quarnelle.1.gz ] || fail "man -w finds $(man -w quarnelle 2>&1)"
command -v quarnelle >/dev/null || fail "quarnelle is not on PATH"

# The installed program, as a user starts it, closed as a window manager would.
QUARNELLE_BUILD=$build "$src/scripts/screenshot" --viewer "$(command -v quarnelle)" \
    "$work/shot.png" >/dev/null || fail "the installed viewer did not run and close with 0"
[ -s "$work/shot.png" ] || fail "no picture from the installed viewer"

"${apt[@]}" purge quarnelle >>"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "apt-get purge"
}
dpkg-query -W -f='${Status}' quarnelle 2>/dev/null | grep -q "install ok" && fail "still installed"
while read -r f; do
    [ ! -e "$f" ] || fail "left behind: $f"
done <"$work/files"
[ ! -e /usr/share/doc/quarnelle ] || fail "left behind: /usr/share/doc/quarnelle"
echo "install test: $(basename "$deb") installed, ran, closed with 0 and purged without a trace"
