#!/usr/bin/env bash
# The set-up script against stand-ins for id, dpkg-query, sudo and apt-get: who
# installs what, and the one line it leaves a user who can do neither.
# usage: install_deps_test.sh SOURCE_DIR
set -euo pipefail
script="$1/scripts/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "install-deps test: $*" >&2
    exit 1
}

# A PATH holding only what the script may use, so a real sudo cannot be found.
bin="$work/bin"
mkdir "$bin"
for tool in bash grep env awk mktemp rm sleep head; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
calls="$work/calls"
stub() { # name, body
    printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
stub apt-get "echo \"apt-get \$*\" >>'$calls'"
stub dpkg "[ \"\$1\" = --print-architecture ] && echo amd64; exit 0"

# case: uid, whether sudo exists, whether packages are missing (yes, no, or arm64:
# installed for that architecture only), expected status,
# expected calls, expected standard error (a pattern; empty for none)
run() {
    local name=$1 uid=$2 sudo=$3 missing=$4 status=$5 expect_calls=$6 expect_err=$7
    stub id "echo $uid"
    case $missing in
    yes) stub dpkg-query "exit 1" ;;
    no) stub dpkg-query "echo 'amd64 install ok installed'" ;;
    # Installed for arm64 alone: the machine's own instance is still missing.
    arm64) stub dpkg-query "echo 'arm64 install ok installed'" ;;
    esac
    rm -f "$bin/sudo" "$calls"
    [ "$sudo" = yes ] && stub sudo "echo \"sudo \$1\" >>'$calls'; exec \"\$@\""
    set +e
    PATH="$bin" "$script" run >"$work/out" 2>"$work/err"
    local got=$?
    set -e
    [ "$got" = "$status" ] || fail "$name: status $got, not $status"
    [ "$(cat "$calls" 2>/dev/null | tr '\n' ';')" = "$expect_calls" ] ||
        fail "$name: calls '$(cat "$calls" 2>/dev/null | tr '\n' ';')', not '$expect_calls'"
    if [ -n "$expect_err" ]; then
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: standard error is not one line: $(cat "$work/err")"
        grep -Eq "$expect_err" "$work/err" || fail "$name: standard error says: $(cat "$work/err")"
    else
        [ ! -s "$work/err" ] || fail "$name: standard error says: $(cat "$work/err")"
    fi
}

# The run task's packages, as the script itself lists them.
packages=$("$script" --list run)
case " $packages " in
*" libglut-dev "*" libgl1-mesa-dri "*) ;;
*) fail "--list run gives '$packages'" ;;
esac
pattern=$(printf '%s' "$packages" | sed 's/[+.]/\\&/g')

run "nothing missing" 1000 no no 0 "" ""
run "root installs" 0 no yes 0 "apt-get update -q;apt-get install -y -q $packages;" ""
run "only arm64's installed" 0 no arm64 0 "apt-get update -q;apt-get install -y -q $packages;" ""
run "user with sudo" 1000 yes yes 0 "sudo apt-get;apt-get update -q;sudo env;apt-get install -y -q $packages;" ""
run "user without sudo" 1000 no yes 1 "" \
    "^install-deps: .*as root, run: apt-get update && apt-get install -y $pattern$"
echo "install-deps test: passed"
