#!/usr/bin/env bash
# A signed release as its users meet it, from the clone whose build/release the release
# test signed with a throwaway key (SIGNING_KEY, in the GnuPG home the caller has):
#   - the public key exported is the key it was given, of a type that Debian 12's gpgv
#     and Debian 13's sqv both accept, and every signature is made with SHA-256 or more;
#   - SHA256SUMS.asc verifies, with gpgv and with sqv, and not on a changed SHA256SUMS;
#   - the repository, served on loopback, is taken by apt in a root of its own, for
#     amd64 and for arm64 (whose index lists the arm64 package), and refused, with
#     apt's words printed, where it is signed by another key, its InRelease is changed
#     by one byte, a Packages file does not match the Release, or a package does not
#     match its Packages;
#   - installed on this system (where it may be: CI, or QUARNELLE_INSTALL_TEST=1, as
#     root) the way the README says, 0.3.0 comes from it, apt-get upgrade brings the
#     next release once it is published there, and apt-get purge takes it all away.
# usage: apt_repo_test.sh CLONE SIGNING_KEY
set -euo pipefail
clone=$1 key=$2
release=$clone/build/release
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server=
installed=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    if [ -n "$installed" ]; then
        apt-get purge -y -q quarnelle >/dev/null 2>&1 || true
        rm -f /etc/apt/sources.list.d/quarnelle.sources /etc/apt/keyrings/quarnelle-archive-keyring.gpg
        rm -f /var/lib/apt/lists/127.0.0.1_* /var/cache/apt/archives/quarnelle_*.deb
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "apt repo test: $*" >&2
    exit 1
}
say() { echo "apt repo test: $*"; }
keyring=$release/quarnelle-archive-keyring.gpg
fingerprint() { gpg --batch --with-colons --show-keys "$1" 2>/dev/null | awk -F: '/^fpr:/ { print $10; exit }'; }

# The key.
[ "$(fingerprint "$keyring")" = "$(fingerprint "$key")" ] || fail "the keyring is not the key the release was given"
[ "$(fingerprint "$release/quarnelle-archive-keyring.asc")" = "$(fingerprint "$key")" ] ||
    fail "the armored key is not the key the release was given"
IFS=: read -r _ _ bits algo _ < <(gpg --batch --with-colons --show-keys "$keyring" 2>/dev/null | grep '^pub:')
{ [ "$algo" = 22 ] || { [ "$algo" = 1 ] && [ "$bits" -ge 3072 ]; }; } || fail "a key of algorithm $algo, $bits bits"
# Every signature's digest: 8 is SHA-256, 9 SHA-384, 10 SHA-512; the clearsigned
# InRelease names its own.
for signature in SHA256SUMS.asc apt/dists/stable/Release.gpg apt/dists/stable/InRelease; do
    [ -s "$release/$signature" ] || fail "the release has no $signature"
done
for signature in SHA256SUMS.asc apt/dists/stable/Release.gpg; do
    digest=$(gpg --batch --list-packets "$release/$signature" 2>/dev/null | sed -n 's/.*digest algo \([0-9]*\).*/\1/p' | head -1)
    case $digest in 8 | 9 | 10) ;; *) fail "$signature is signed with digest algorithm ${digest:-none}" ;; esac
done
hash=$(sed -n 's/^Hash: //p' "$release/apt/dists/stable/InRelease")
case $hash in SHA256 | SHA384 | SHA512) ;; *) fail "InRelease is signed with ${hash:-no hash}" ;; esac
say "the key is $(fingerprint "$key") (algorithm $algo); the signatures' digests: algorithm $digest, InRelease's $hash"

# The sums, by both of apt's verifiers.
cp "$release/SHA256SUMS" "$work/changed"
sed -i '1s/^./0/' "$work/changed"
cmp -s "$work/changed" "$release/SHA256SUMS" && sed -i '1s/^./1/' "$work/changed"
gpgv --keyring "$keyring" "$release/SHA256SUMS.asc" "$release/SHA256SUMS" 2>/dev/null || fail "gpgv refuses SHA256SUMS"
sqv --keyring "$keyring" "$release/SHA256SUMS.asc" "$release/SHA256SUMS" >/dev/null || fail "sqv refuses SHA256SUMS"
! gpgv --keyring "$keyring" "$release/SHA256SUMS.asc" "$work/changed" 2>/dev/null || fail "gpgv takes a changed SHA256SUMS"
! sqv --keyring "$keyring" "$release/SHA256SUMS.asc" "$work/changed" >/dev/null 2>&1 || fail "sqv takes a changed SHA256SUMS"
say "SHA256SUMS.asc verifies with gpgv and with sqv, and neither takes a changed SHA256SUMS"

# The repository, served on loopback: each variant in a folder of its own.
served=$work/served
mkdir -p "$served"
variant() { # name: a copy of the release's repository
    cp -r "$release/apt" "$served/$1"
    echo "$served/$1"
}
good=$(variant good)
grep -q '^Architecture: arm64$' "$good/dists/stable/main/binary-arm64/Packages" ||
    fail "the arm64 index lists no arm64 package"
# Another key's signature, with the same key's name.
other=$(variant other-key)
(
    export GNUPGHOME=$work/other-gnupg
    mkdir -m 700 "$GNUPGHOME"
    gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
        --quick-gen-key 'Quarnelle release test <release-test@quarnelle.invalid>' ed25519 sign 1d 2>/dev/null
    gpg --batch --yes --quiet --digest-algo SHA512 --clearsign -o "$other/dists/stable/InRelease" "$other/dists/stable/Release"
    gpg --batch --yes --quiet --digest-algo SHA512 --armor --detach-sign -o "$other/dists/stable/Release.gpg" "$other/dists/stable/Release"
    gpgconf --kill all
)
byte=$(variant one-byte)
sed -i 's/^Label: Quarnelle$/Label: Quarnellf/' "$byte/dists/stable/InRelease"
packages=$(variant packages)
for index in "$packages"/dists/stable/main/binary-*; do
    sed -i 's/^Maintainer: .*/Maintainer: someone else <someone@else.invalid>/' "$index/Packages"
    gzip -9n <"$index/Packages" >"$index/Packages.gz"
done
deb=$(variant package)
amd64=$(ls "$deb"/pool/main/q/quarnelle/*_amd64.deb)
printf 'x' | dd of="$amd64" bs=1 seek=$(($(stat -c %s "$amd64") / 2)) conv=notrunc 2>/dev/null

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$served" "$port" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
done
base=http://127.0.0.1:$port

# apt in a root of its own: its own lists, cache and status, the repository alone.
private_apt() { # folder, architecture, then apt-get's arguments
    local root=$work/apt-$1-$2 name=$1 arch=$2
    shift 2
    mkdir -p "$root/etc/apt/sources.list.d" "$root/etc/apt/apt.conf.d" "$root/etc/apt/preferences.d" \
        "$root/var/lib/apt/lists/partial" "$root/var/cache/apt/archives/partial" "$root/var/lib/dpkg"
    touch "$root/var/lib/dpkg/status"
    printf 'Types: deb\nURIs: %s/%s\nSuites: stable\nComponents: main\nArchitectures: %s\nSigned-By: %s\n' \
        "$base" "$name" "$arch" "$keyring" >"$root/etc/apt/sources.list.d/quarnelle.sources"
    "$1" -o Dir="$root" -o Dir::State::status="$root/var/lib/dpkg/status" -o APT::Architecture="$arch" \
        -o APT::Architectures::="$arch" -o Debug::NoLocking=1 -o APT::Sandbox::User=root "${@:2}"
}
for arch in amd64 arm64; do
    private_apt good "$arch" apt-get update -q >"$work/update.log" 2>&1 || { cat "$work/update.log"; fail "apt refuses the repository ($arch)"; }
    candidate=$(private_apt good "$arch" apt-cache policy quarnelle | sed -n 's/^ *Candidate: //p')
    [ "$candidate" = "$(dpkg-deb -f "$(ls "$good"/pool/main/q/quarnelle/*_"$arch".deb)" Version)" ] ||
        fail "apt in an $arch view has $candidate of quarnelle"
    say "apt in an $arch view takes the repository: quarnelle $candidate"
done
# Refused: apt must fail, and say why. A package is fetched only once the indices are
# taken, so its refusal comes as it is downloaded.
refused() { # variant, what apt must say, what it refuses
    local log=$work/$1.log status=0
    if [ "$1" = package ]; then
        private_apt "$1" amd64 apt-get update -q >"$log" 2>&1 || { cat "$log"; fail "apt refuses the indices of $3"; }
        (cd "$work" && private_apt "$1" amd64 apt-get download -q quarnelle) >"$log" 2>&1 || status=$?
    else
        private_apt "$1" amd64 apt-get update -q >"$log" 2>&1 || status=$?
    fi
    [ "$status" -ne 0 ] || { cat "$log"; fail "apt takes $3"; }
    grep -Eq "$2" "$log" || { cat "$log"; fail "apt refuses $3, but does not say $2"; }
    say "apt refuses $3: $(grep -E "$2" "$log" | head -2 | tr -s ' \n' ' ')"
}
refused other-key 'NO_PUBKEY|Missing key|not signed|public key is not available' "a repository signed by another key"
refused one-byte 'BADSIG|Bad signature|not signed|invalid' "an InRelease changed by one byte"
refused packages 'Hash Sum mismatch|unexpected size|Hashes of expected file' "a Packages file that does not match its Release"
refused package 'Hash Sum mismatch|unexpected size|Hashes of expected file' "a package that does not match its Packages"

# Installed on this system as the README says, and upgraded once the next release is
# published where the first was.
if [ -z "${CI:-}" ] && [ "${QUARNELLE_INSTALL_TEST:-}" != 1 ]; then
    say "the system's apt is left alone: set QUARNELLE_INSTALL_TEST=1 (or CI) to install from the repository"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || fail "installing from the repository needs root"
if dpkg-query -W -f='${Status}' quarnelle 2>/dev/null | grep -q 'ok installed'; then
    fail "quarnelle is installed already: this test installs and purges it"
fi
(cd "$clone" && scripts/linux --next >/dev/null 2>&1)
next=$(ls "$clone"/build/linux-next/quarnelle_*_amd64.deb)
mkdir -p "$work/next"
"$src/scripts/apt-repo" "$work/next/apt" "$next" "$release"/quarnelle_*_arm64.deb
QUARNELLE_SIGNING_KEY=$key GNUPGHOME= "$src/scripts/sign" "$work/next" >/dev/null
ln -s good "$served/apt"
installed=1
install -D -m 644 "$keyring" /etc/apt/keyrings/quarnelle-archive-keyring.gpg
printf 'Types: deb\nURIs: %s/apt\nSuites: stable\nComponents: main\nArchitectures: amd64 arm64\nSigned-By: /etc/apt/keyrings/quarnelle-archive-keyring.gpg\n' \
    "$base" >/etc/apt/sources.list.d/quarnelle.sources
# The repository alone for update and upgrade: no other list, and no other package, moves.
alone=(-o Dir::Etc::sourcelist=sources.list.d/quarnelle.sources -o Dir::Etc::sourceparts=- -o APT::Get::List-Cleanup=0)
echo "\$ apt-get update"
apt-get "${alone[@]}" update
DEBIAN_FRONTEND=noninteractive apt-get install -y -q quarnelle >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }
first=$(quarnelle --version)
say "installed: $first"
rm "$served/apt"
cp -r "$work/next/apt" "$served/apt"
echo "\$ apt-get update"
apt-get "${alone[@]}" update
echo "\$ apt-get upgrade"
DEBIAN_FRONTEND=noninteractive apt-get "${alone[@]}" upgrade -y -q
upgraded=$(quarnelle --version)
[ "$upgraded" != "$first" ] && [ "$upgraded" = "quarnelle $(dpkg-deb -f "$next" Version)" ] ||
    fail "after apt-get upgrade, $upgraded"
[ -f /usr/share/applications/quarnelle.desktop ] && [ -f /usr/share/man/man1/quarnelle.1.gz ] ||
    fail "the menu entry or the man page is not installed"
say "upgraded: $first, then $upgraded, with its menu entry and man page"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quarnelle >/dev/null
left=$(ls /usr/bin/quarnelle /usr/share/applications/quarnelle.desktop /usr/share/man/man1/quarnelle.1.gz /usr/share/doc/quarnelle 2>/dev/null || true)
[ -z "$left" ] || fail "apt-get purge left $left"
say "apt-get purge took it all away"
