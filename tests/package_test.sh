#!/usr/bin/env bash
# Builds the Debian package from a build tree and puts it before Debian's own
# judges, lintian and appstreamcli; checks its files and dependencies, unpacks it
# into a scratch root and starts the unpacked viewer under Xvfb.
# usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
. "$(dirname "$0")/build_package.sh" "package test" "$build"

# The files, and nothing else.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/files"
cat >"$work/expected" <<LIST
./usr/bin/quarnelle
./usr/share/applications/quarnelle.desktop
./usr/share/doc/quarnelle/changelog.gz
./usr/share/doc/quarnelle/copyright
./usr/share/icons/hicolor/scalable/apps/quarnelle.svg
./usr/share/man/man1/quarnelle.1.gz
./usr/share/metainfo/org.example.quarnelle.metainfo.xml
LIST
diff -u "$work/expected" "$work/files" || fail "unexpected file list"

# Control fields, with the libraries the binary really links.
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "section"
# The architecture its name gives, and a program built for it.
arch=${deb##*_}
arch=${arch%.deb}
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "Architecture is not $arch"
declare -A machine=([amd64]=x86-64 [arm64]="ARM aarch64")
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/quarnelle >"$work/quarnelle"
[[ "$(file -b "$work/quarnelle")" == *"${machine[$arch]}"* ]] ||
    fail "the program is not built for $arch: $(file -b "$work/quarnelle")"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libglut3.12 libgl1 libc6; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# Debian's package checker: not one error or warning, nor an info-level hardening
# finding.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log"
    fail "lintian"
}
if grep -E '^[EWI]: ' "$work/lintian.log"; then
    fail "lintian has findings"
fi

# Unpacked into a scratch root, the pieces are valid and agree on the version.
dpkg -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/quarnelle.desktop" || fail "desktop entry"
metainfo="$work/root/usr/share/metainfo/org.example.quarnelle.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log"
    fail "appstreamcli"
}
grep -q 'launchable type="desktop-id">quarnelle.desktop<' "$metainfo" || fail "metainfo launchable"
zcat "$work/root/usr/share/man/man1/quarnelle.1.gz" | grep -q '^\.SH KEYS' || fail "man page"
zcat "$work/root/usr/share/man/man1/quarnelle.1.gz" | grep -q "\"quarnelle $version\"" || fail "man page version"
# Every release the changelog records, the software-centre entry lists, newest first.
changelog=$(zcat "$work/root/usr/share/doc/quarnelle/changelog.gz" | sed -n 's/^quarnelle (\([^)]*\)).*/\1/p')
releases=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")
[ "$changelog" = "$releases" ] || fail "changelog releases ($changelog) and metainfo releases ($releases) differ"
[ "$(echo "$changelog" | head -1)" = "$version" ] || fail "the changelog's newest entry is not $version"
# Each says what it brings: the software centre's as the changelog's, in a user's words.
described=$(tr -d '\n' <"$metainfo" | grep -o '<release version="[^"]*" date="[^"]*">[[:space:]]*<description>' |
    sed 's/<release version="\([^"]*\)".*/\1/')
[ "$described" = "$releases" ] || fail "releases without a description: $releases against $described"
for v in $changelog; do
    zcat "$work/root/usr/share/doc/quarnelle/changelog.gz" | sed -n "/^quarnelle ($v)/,/^ -- /p" | grep -q '^  \* ' ||
        fail "the changelog's $v says nothing"
done
grep -q "^License: Expat" "$work/root/usr/share/doc/quarnelle/copyright" || fail "copyright file"
# The unpacked viewer draws and closes with status 0.
QUARNELLE_BUILD=$build "$src/scripts/screenshot" --viewer "$work/root/usr/bin/quarnelle" \
    "$work/shot.png" >/dev/null || fail "unpacked viewer did not run and close with 0"
[ -s "$work/shot.png" ] || fail "no picture from the installed viewer"
echo "package test: $(basename "$deb") passed"
