# Sourced by the package tests: a scratch directory removed on exit, fail(), and
# the Debian package built from the build tree into it, named for the version
# that CMake sets.
# usage: . build_package.sh "WHO" BUILD_DIR VERSION   (sets work, deb, version)
who=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$who: $*" >&2
    exit 1
}

(cd "$2" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log") || {
    cat "$work/cpack.log"
    fail "cpack failed"
}
version=$3
[ -n "$version" ] || fail "no version given"
deb="$work/pkg/quarnelle_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"
