#!/usr/bin/env bash
# The set-up script against the real apt while another process holds dpkg's frontend
# lock, as apt itself takes it (an fcntl lock, which flock(1) would not see): it says
# what it waits for and goes on once the lock is free; given a bound shorter than the
# hold, it fails naming the holder. It removes and installs a package (mmdebstrap, the
# one package of the other-release task, which no test uses), so it runs only where
# that is wanted, as the install test does: in CI or with QUARNELLE_INSTALL_TEST=1.
# usage: apt_lock_test.sh SOURCE_DIR; exit 77 means skipped
set -euo pipefail
src=$1
package=mmdebstrap
if [ "${CI:-}" != true ] && [ "${QUARNELLE_INSTALL_TEST:-}" != 1 ]; then
    echo "apt lock test: skipped: it removes and installs $package on this machine;" \
        "set QUARNELLE_INSTALL_TEST=1 on a throwaway machine to run it"
    exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "apt lock test: skipped: installing a package needs root"
    exit 77
fi
work=$(mktemp -d)
holder=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "apt lock test: $*" >&2
    [ ! -s "$work/out" ] || sed 's/^/  | /' "$work/out" >&2
    exit 1
}
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; }
# How long a state may take to come, on a busy machine.
deadline=120

# Waits for a file to hold a line matching the pattern, while a process runs.
until_in() { # file, pattern, pid, what
    for ((i = 0; i < deadline * 10; i++)); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        kill -0 "$3" 2>/dev/null || break
        sleep 0.1
    done
    fail "$4"
}

# dpkg's frontend lock held by a process of its own until it is killed; it writes its
# pid once it holds the lock.
hold_lock() {
    : >"$work/holder"
    python3 -c '
import fcntl, os, signal
lock = open("/var/lib/dpkg/lock-frontend", "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
print(os.getpid(), flush=True)
signal.pause()' >"$work/holder" &
    holder=$!
    until_in "$work/holder" . "$holder" "the lock was never held"
    [ "$(cat "$work/holder")" = "$holder" ] || fail "the holder is $(cat "$work/holder"), not $holder"
}
release_lock() {
    kill "$holder"
    wait "$holder" || true
    holder=
}

# install-deps in the background; finished gives its status.
start_install_deps() { # environment...
    env "$@" "$src/scripts/install-deps" other-release >"$work/out" 2>&1 &
    runner=$!
}
finished() {
    local status=0
    wait "$runner" || status=$?
    return "$status"
}

if installed; then
    "$src/scripts/apt-waiting" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$package" \
        >"$work/out" 2>&1 || fail "could not remove $package first"
fi

# A bound shorter than the hold: a clear failure that names the holder, and nothing
# installed.
hold_lock
start_install_deps QUARNELLE_APT_WAIT=3
! finished || fail "install-deps succeeded while the lock was held past its bound"
grep -q "gave up after 3 s waiting for apt's lock: /var/lib/dpkg/lock-frontend.*process $holder (python3)" \
    "$work/out" || fail "install-deps did not say who held the lock it gave up on"
release_lock
! installed || fail "$package was installed while the lock was held"

# The default bound: it waits, says so, and goes on once the lock is free.
hold_lock
start_install_deps
until_in "$work/out" "waiting up to [0-9]* s for apt's lock: /var/lib/dpkg/lock-frontend.*process $holder (python3)" \
    "$runner" "install-deps never said it waits for the lock"
installed && fail "$package was installed while the lock was held"
release_lock
finished || fail "install-deps failed once the lock was free"
grep -q "apt's lock is free .*going on" "$work/out" || fail "install-deps did not say it went on"
installed || fail "$package is not installed"
echo "apt lock test: install-deps waited for the lock held by another process, gave up past its bound, and went on once it was free"
