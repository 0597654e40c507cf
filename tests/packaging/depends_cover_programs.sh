#!/bin/sh
# Every program of the system that the package's code and scripts run comes
# from a package the .deb depends on (or from an essential one): the programs
# are found in the sources as the code names them, looked up with dpkg -S on
# this machine and compared with the .deb's Depends.
# Usage: depends_cover_programs.sh <source dir> <folder of the .deb>
set -eu
src=$1
deb=$(ls "$2"/vyx_*.deb)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v dpkg-query > /dev/null || {
    echo "SKIP: no dpkg here"
    exit 0
}
depends=$(dpkg-deb -f "$deb" Depends) || fail "no Depends in $deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The product's C++ sources: absolute paths of programs, and bare names
# that QProcess is given, directly or through a constant.
cpp=$(find "$src/agent" "$src/tray" "$src/common" "$src/platform" "$src/console" \
    "$src/passwick" "$src/keyfell" -name '*.cpp' -o -name '*.h')
# shellcheck disable=SC2086
{
    grep -ohE '"(/usr)?/s?bin/[A-Za-z0-9._+-]+"' $cpp | tr -d '"' | sed 's,.*/,,'
    grep -ohE '\.start(Detached)?\((QStringLiteral\()?"[a-z][a-z0-9_-]*"' $cpp |
        sed 's/.*"\(.*\)"/\1/'
    grep -lE 'QProcess' $cpp | xargs grep -ohE \
        'const QString k[A-Za-z]+ = QStringLiteral\("[a-z][a-z0-9_-]*"\)' |
        sed 's/.*"\(.*\)".*/\1/'
} > "$work/programs"
# The package's shell scripts: the word at each command's place.
for script in "$src/platform/service/launchctl" "$src/platform/service/vyx-certs" \
    "$src/platform/service/debian/postinst" "$src/platform/service/debian/prerm" \
    "$src/platform/service/debian/postrm"; do
    # shellcheck disable=SC2016 # a literal "$("
    sed -e 's/#.*//' -e 's/\$(/\n/g' -e 's/[;|&]\{1,2\}/\n/g' "$script" |
        sed -E -e 's/^[[:space:]!]*//' -e 's/^(then|do|else|exec|command -v)[[:space:]]+//' |
        grep -oE '^[a-z][a-z0-9_-]+' >> "$work/programs" || true
done
sort -u "$work/programs" -o "$work/programs"
[ -z "${VYX_DEPENDS_DEBUG:-}" ] || cat "$work/programs" >&2
for known in zip pgrep systemctl; do
    grep -qx "$known" "$work/programs" ||
        fail "the scan found too little: $(tr '\n' ' ' < "$work/programs")"
done

# The package of each program found on this machine, asked of dpkg in one
# go; the ones of the essential set need no Depends.
paths=$(sed 's,^,/usr/bin/,; p; s,/usr/bin/,/bin/,; p; s,/bin/,/usr/sbin/,; p; s,/usr/sbin/,/sbin/,' \
    "$work/programs")
# shellcheck disable=SC2086
dpkg-query -S $paths 2> /dev/null | sed -n 's/^\([^:]*\): .*\/\([^/]*\)$/\2 \1/p' |
    sed 's/,.*//' | sort -u -k1,1 > "$work/packages" || true
missing=""
checked=0
while read -r name package; do
    [ "$(dpkg-query -W -f='${Essential}' "$package" 2> /dev/null)" = yes ] && continue
    checked=$((checked + 1))
    # A name in the Depends, alone or among alternatives.
    if ! echo "$depends" | sed 's/[,|]/\n/g' | sed 's/(.*//; s/[[:space:]]//g' | grep -qx "$package"; then
        missing="$missing $name($package)"
    fi
done < "$work/packages"
[ -z "$missing" ] || fail "programs run from packages the .deb does not depend on:$missing"
echo "PASS: $checked programs of non-essential packages, all in Depends"
