# Sourced by the package tests: a scratch directory removed on exit, fail(), and
# the Debian package built from the build tree into it, under the name and version
# that CMake wrote for it; or, where QUARNELLE_DEB names one, that package (built on
# the other Debian release, say), which must be of the same version.
# usage: . build_package.sh "WHO" BUILD_DIR   (sets work, deb, version)
who=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$who: $*" >&2
    exit 1
}

. "$2/artefact.env"
version=$QUARNELLE_VERSION
if [ -n "${QUARNELLE_DEB:-}" ]; then
    deb=$QUARNELLE_DEB
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb is not version $version"
    return 0
fi
(cd "$2" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log") || {
    cat "$work/cpack.log"
    fail "cpack failed"
}
deb="$work/pkg/$QUARNELLE_ARTEFACT"
[ -f "$deb" ] || fail "no $deb"
