#!/usr/bin/env bash
# Builds the release of the checked-out commit twice, from two clones in different
# folders, with different umasks, locales and time zones, minutes apart, the second
# among artefacts of an older version, and requires the same SHA256SUMS, listing
# just what the release holds, and the same apt repository. When they differ,
# diffoscope shows why. The first is signed with a throwaway key, the second not:
# the signatures hold a time and stand outside the sums, so the two builds are judged
# by their sums and their repository's Release, which name every other byte, and the
# first's signatures by tests/apt_repo_test.sh, which also tries the repository with apt.
# usage: release_test.sh SOURCE_DIR; exit 77 means skipped
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "release test: $*" >&2
    exit 1
}

# A release is of a commit: a tree without git history (an unpacked source tarball)
# has none to build.
commit=$(git -C "$src" rev-parse HEAD 2>/dev/null) || {
    echo "release test: skipped: $src is not a git checkout"
    exit 77
}
[ -z "$(git -C "$src" status --porcelain)" ] ||
    echo "release test: the tree has uncommitted changes; testing the release of $commit"

# freeglut's source as a build here downloaded it already, checked again by each build.
if compgen -G "$src/build/freeglut/apt/source/*.dsc" >/dev/null; then
    export FREEGLUT_SOURCE=$src/build/freeglut/apt/source
fi

# Artefacts of an older version, left wherever a build puts its own: not one may
# reach the release.
stale() { # clone
    local old=quarnelle_0.0.1 d
    for d in build build/release build/release-work build/release-work/linux \
        build/release-work/arm64 build/release-work/windows build/windows build/arm64; do
        mkdir -p "$1/$d"
        touch "$1/$d/${old}_amd64.deb" "$1/$d/${old}_arm64.deb" \
            "$1/$d/quarnelle-0.0.1-windows-x86_64.zip" "$1/$d/quarnelle-0.0.1-windows-x64.msi" \
            "$1/$d/quarnelle-0.0.1-web.tar.gz"
    done
}

# A throwaway signing key, made here and never kept: Ed25519, as a release's may be.
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
trap 'gpgconf --kill all 2>/dev/null || true; rm -rf "$work"' EXIT
gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
    --quick-gen-key 'Quarnelle release test <release-test@quarnelle.invalid>' ed25519 sign 1d
gpg --batch --armor --export-secret-keys >"$work/signing-key.asc"

build() { # folder, umask, locale, time zone, signing key or nothing
    local dir=$1
    (
        umask "$2"
        git clone -q "$src" "$dir"
        git -C "$dir" checkout -q "$commit"
        [ "$dir" != "$second" ] || stale "$dir"
        cd "$dir" && env -u GNUPGHOME ${5:+QUARNELLE_SIGNING_KEY=$5} LC_ALL=$3 TZ=$4 scripts/release
    ) >"$dir.log" 2>&1 || {
        tail -30 "$dir.log"
        fail "scripts/release failed in $dir"
    }
}

first=$work/one/quarnelle
second=$work/a-second-and-longer-folder/q
mkdir -p "$(dirname "$first")" "$(dirname "$second")"
build "$first" 022 C.UTF-8 UTC "$work/signing-key.asc"
[ -n "${FREEGLUT_SOURCE:-}" ] || export FREEGLUT_SOURCE=$first/build/freeglut/apt/source
build "$second" 077 C America/Los_Angeles

a=$first/build/release
b=$second/build/release
cat "$a/SHA256SUMS"
for arch in amd64 arm64; do
    grep -q " quarnelle_[^_]*_$arch.deb$" "$a/SHA256SUMS" || fail "no $arch package in the release"
done
grep -q " quarnelle-[^ ]*-windows-x64.msi$" "$a/SHA256SUMS" || fail "no Windows installer in the release"
# Exactly what SHA256SUMS lists, nothing older, and the repository; and, signed, the
# signature of the sums and the public key. Unsigned, nothing looks signed, and the
# release says so.
signed=$'SHA256SUMS.asc\nquarnelle-archive-keyring.asc\nquarnelle-archive-keyring.gpg'
for dir in "$a" "$b"; do
    listed=$( (cut -d' ' -f3 "$dir/SHA256SUMS"; echo SHA256SUMS; echo apt; [ "$dir" != "$a" ] || echo "$signed") | sort)
    [ "$(ls "$dir" | sort)" = "$listed" ] || fail "$dir holds $(ls "$dir" | tr '\n' ' ')"
done
[ -z "$(find "$b" -name InRelease -o -name '*.gpg' -o -name '*.asc')" ] || fail "the unsigned release looks signed"
grep -qx "release: QUARNELLE_SIGNING_KEY names no key: nothing is signed" "$second.log" ||
    fail "the unsigned release does not say so"
# No copy of the secret key, and no GnuPG home, stays in what either build made.
for dir in "$first/build" "$second/build"; do
    left=$(grep -rl -e '-----BEGIN PGP PRIVATE KEY BLOCK-----' "$dir" 2>/dev/null
        find "$dir" \( -name private-keys-v1.d -o -name pubring.kbx -o -name 'S.gpg-agent*' \) 2>/dev/null)
    [ -z "$left" ] || fail "the release left its key behind: $left"
done
# Every artefact that holds freeglut's code carries its notice, which names the
# source package it was built from, beside Quarnelle's license; the Debian packages
# link freeglut, whose own package carries its notice, and have their copyright file.
notices=$work/notices
upstream=$(sed -n 's/^upstream=//p' "$src/scripts/freeglut-source")
for artefact in "$a"/*; do
    rm -rf "$notices" && mkdir -p "$notices"
    case $artefact in
    *.zip) (cd "$notices" && unzip -q "$artefact") ;;
    *.msi) (cd "$notices" && msiextract -C . "$artefact" >/dev/null && mv Quarnelle/* .) ;;
    *-web.tar.gz)
        tar -xzf "$artefact" -C "$notices"
        # Every file of its own that the page names, and the wasm its script loads; and
        # the files its worker keeps for offline, which are the archive's but the worker.
        for file in $(grep -oE '(href|src)="[^":#?]+"' "$notices/quarnelle.html" | cut -d'"' -f2) quarnelle.wasm; do
            [ -f "$notices/$file" ] || fail "${artefact##*/} has not $file, which the page names"
        done
        kept=$(sed -n "s/^const files = \[\(.*\)\];$/\1/p" "$notices/service-worker.js" | tr -d "' " | tr , '\n' | sort)
        [ "$kept" = "$(ls "$notices" | grep -vx service-worker.js | sort)" ] ||
            fail "${artefact##*/}: its worker keeps $(echo $kept), not every file of the page"
        version=${artefact##*/quarnelle-}
        grep -qx "const release = 'quarnelle-${version%-web.tar.gz}';" "$notices/service-worker.js" ||
            fail "${artefact##*/}: its worker's cache is not named for its version"
        mv "$notices/LICENSE.txt" "$notices/LICENSE"
        ;;
    *.deb)
        dpkg-deb -x "$artefact" "$notices"
        cmp -s "$notices/usr/share/doc/quarnelle/copyright" "$src/packaging/copyright" ||
            fail "${artefact##*/} has not the copyright file"
        continue
        ;;
    *) continue ;;
    esac
    cmp -s "$notices/LICENSE" "$src/LICENSE" || fail "${artefact##*/} has not Quarnelle's LICENSE"
    grep -q "^freeglut $upstream, from Debian's source package freeglut $upstream-[0-9][^ ]*\.$" \
        "$notices/LICENSE-freeglut.txt" && grep -q "Copyright (c) 1999-2000 Pawel W. Olszta" \
        "$notices/LICENSE-freeglut.txt" || fail "${artefact##*/} has not freeglut's notice"
    echo "release test: ${artefact##*/} carries both licenses; $(head -1 "$notices/LICENSE-freeglut.txt")"
done

if cmp -s "$a/SHA256SUMS" "$b/SHA256SUMS"; then
    cmp -s "$a/apt/dists/stable/Release" "$b/apt/dists/stable/Release" ||
        fail "the two builds give the same artefacts but another repository: $(diff "$a/apt/dists/stable/Release" "$b/apt/dists/stable/Release")"
    echo "release test: both builds give the same bytes, and the same repository"
    "$src/tests/apt_repo_test.sh" "$first" "$work/signing-key.asc"
    exit 0
fi
diff "$a/SHA256SUMS" "$b/SHA256SUMS" || true
while read -r _ name; do
    if ! cmp -s "$a/$name" "$b/$name"; then
        echo "release test: $name differs; diffoscope says:"
        diffoscope --text - "$a/$name" "$b/$name" 2>&1 | head -80 || true
        break
    fi
done <"$a/SHA256SUMS"
fail "the two builds differ"
