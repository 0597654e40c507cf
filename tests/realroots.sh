#!/bin/sh
# The real data roots as the suite finds them (snapshot, its first test) and
# what it created there (check, its last): nothing, whatever an installed
# system keeps there already.
# Usage: realroots.sh snapshot|check <listing file>
set -eu
listing() {
    for root in /var/lib/KAVEX /Users/Shared/KAVEX /usr/local/bin/KAVEX; do
        if [ -e "$root" ]; then
            # A running agent may remove a file while it is listed.
            find "$root" -print 2> /dev/null || true
        fi
    done | LC_ALL=C sort
}
case "$1" in
    snapshot)
        listing > "$2"
        echo "$(wc -l < "$2") paths under the real data roots before the tests"
        ;;
    check)
        [ -f "$2" ] || {
            echo "FAIL: no listing from the start of the run ($2)" >&2
            exit 1
        }
        now=$(mktemp)
        trap 'rm -f "$now"' EXIT
        listing > "$now"
        created=$(LC_ALL=C comm -13 "$2" "$now")
        if [ -n "$created" ]; then
            echo "FAIL: the tests created these under the real data roots:" >&2
            # shellcheck disable=SC2086 # one path a line, no blanks in them
            ls -ld --time-style=full-iso $created >&2
            exit 1
        fi
        echo "PASS: nothing created under the real data roots"
        ;;
    *)
        echo "usage: realroots.sh snapshot|check <listing file>" >&2
        exit 2
        ;;
esac
