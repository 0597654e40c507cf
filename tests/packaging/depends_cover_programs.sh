#!/bin/sh
# Every program of the system that the package's code and scripts run is
# accounted for by what the package itself declares: the program's package
# is in the .deb's Depends (alone or among alternatives) or in Debian's
# essential set, or the .deb ships the program. A program a script runs only
# behind a `command -v` guard, or one of the optional programs listed below,
# needs none. The package holding each program is the table below, not what
# dpkg says of this machine, so a program that is not installed here is
# judged as well, and one the table does not know fails the test.
# The rules are first tried on a table of small cases.
# Usage: depends_cover_programs.sh <source dir> <folder of the .deb>
set -eu
src=$1
deb=$(ls "$2"/vyx_*.deb)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v dpkg-deb > /dev/null || {
    echo "SKIP: no dpkg-deb here"
    exit 0
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Debian package of each program the sources may run.
cat > "$work/table" << 'EOF'
bash bash
basename coreutils
cat coreutils
chmod coreutils
chown coreutils
cp coreutils
mkdir coreutils
mktemp coreutils
mv coreutils
rm coreutils
rmdir coreutils
find findutils
sed sed
getent libc-bin
hostname hostname
deb-systemd-helper init-system-helpers
deb-systemd-invoke init-system-helpers
zip zip
unzip unzip
pgrep procps
ssh openssh-client
telnet telnet
openssl openssl
systemctl systemd
systemd-sysusers systemd
shutdown systemd-sysv
groupadd passwd
udevadm udev
EOF
# Debian 12's essential set (Essential: yes), present on every system.
essential="base-files base-passwd bash bsdutils coreutils dash debianutils diffutils dpkg
findutils grep gzip hostname init-system-helpers libc-bin login ncurses-bin perl-base sed
sysvinit-utils tar util-linux"
# shellcheck disable=SC2086 # one package a word
printf '%s\n' $essential > "$work/essential"
# Programs the code runs only where the machine has them, without a
# `command -v` in a script to show it (none today).
optional=""
builtins=". : [ alias break cd command continue echo eval exec exit export false getopts
hash local printf pwd read readonly return set shift test trap true type umask unset wait
if then else elif fi for while until do done case esac in"

# The commands a shell script runs, one "<program> needed|optional" a line:
# optional where the script runs it only inside an if whose condition found
# it with `command -v`, or later on the line of such a test. Functions the
# script defines, assignments, case labels and the shell's own words are
# not programs.
scan_script() {
    functions=$(sed -n 's/^[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*().*/\1/p' "$1" |
        tr '\n' ' ')
    awk -v skip="$builtins $functions" '
        BEGIN { n = split(skip, w, /[ \n]+/); for (i = 1; i <= n; i++) own[w[i]] = 1 }
        # The name a `command -v` finds when the test is not followed by ||.
        function guard(text,    rest, name) {
            if (!match(text, /command -v [a-z][a-z0-9_.+-]*/)) return ""
            name = substr(text, RSTART + 11, RLENGTH - 11)
            rest = substr(text, RSTART + RLENGTH)
            sub(/^([ \t]*[0-9]?>[ \t]*[^ \t]+)*[ \t]*/, "", rest)
            return rest ~ /^\|\|/ ? "" : name
        }
        # Quoted words are emptied, unless they hold a command substitution.
        function unquote(text,    out, q) {
            out = ""
            while (match(text, /"[^"]*"|\047[^\047]*\047/)) {
                q = substr(text, RSTART, RLENGTH)
                if (index(q, "$(") == 0) q = "\"\""
                out = out substr(text, 1, RSTART - 1) q
                text = substr(text, RSTART + RLENGTH)
            }
            return out text
        }
        function guarded(name,    d) {
            for (d = depth; d > 0; d--) if (held[d] == name) return 1
            return 0
        }
        /\\$/ { sub(/\\$/, ""); line = line $0 " "; next }
        {
            text = line $0
            line = ""
            sub(/(^|[ \t])#.*/, "", text)
            text = unquote(text)
            sub(/^[ \t]*[^()$;&=]*[)]/, "", text)
            head = text
            sub(/^[ \t]+/, "", head)
            if (head ~ /^if[ \t]/) { depth++; held[depth] = guard(text) }
            else if (head ~ /^elif[ \t]/) held[depth] = guard(text)
            else if (head ~ /^else([ \t;]|$)/) held[depth] = ""
            else if (head ~ /^fi([ \t;]|$)/) { held[depth] = ""; depth-- }
            online = ""
            gsub(/\$\(/, "\n", text)
            gsub(/&&|\|\||[;|&`]/, "\n", text)
            n = split(text, part, "\n")
            for (i = 1; i <= n; i++) {
                s = part[i]
                for (;;) {
                    sub(/^[ \t!{(]+/, "", s)
                    if (sub(/^(then|do|else|elif|if|while|until|exec|time)[ \t]+/, "", s)) continue
                    if (sub(/^[A-Za-z_][A-Za-z0-9_]*=("[^"]*"|\047[^\047]*\047|[^ \t]*)/, "", s)) continue
                    break
                }
                if (s ~ /^command -v /) { g = guard(s); if (g != "") online = g; continue }
                sub(/^command[ \t]+/, "", s)
                if (s ~ /^(for|case)[ \t]/) continue
                if (!match(s, /^[a-z][a-z0-9_.+-]*/)) continue
                name = substr(s, 1, RLENGTH)
                if (name in own) continue
                print name, (guarded(name) || name == online) ? "optional" : "needed"
            }
        }' "$1"
}

# The programs of the C++ sources: absolute paths of programs, and bare
# names that QProcess is given, directly or through a constant.
scan_cpp() {
    cpp=$(find "$@" -name '*.cpp' -o -name '*.h')
    # shellcheck disable=SC2086
    {
        grep -ohE '"(/usr)?/s?bin/[A-Za-z0-9._+-]+"' $cpp | tr -d '"' | sed 's,.*/,,'
        grep -ohE '\.start(Detached)?\((QStringLiteral\()?"[a-z][a-z0-9_-]*"' $cpp |
            sed 's/.*"\(.*\)"/\1/'
        grep -lE 'QProcess' $cpp | xargs grep -ohE \
            'const QString k[A-Za-z]+ = QStringLiteral\("[a-z][a-z0-9_-]*"\)' |
            sed 's/.*"\(.*\)".*/\1/'
    } | sed 's/$/ needed/'
}

# One line for each program the found ones ("<program> needed|optional",
# needed where any use is) leave unaccounted for: "unknown <program>" when
# the table does not know it, "missing <program>(<package>)" when its
# package is neither essential nor in the Depends (given as $2); the
# programs the package ships are $3.
judge() {
    awk '$2 == "needed" { print $1 }' "$1" | sort -u > "$work/needed"
    printf '%s\n' "$2" | tr ',|' '\n' | sed 's/(.*//; s/[[:space:]]//g' |
        sed '/^$/d' > "$work/depends"
    while read -r name; do
        case " $3 $optional " in *" $name "*) continue ;; esac
        package=$(awk -v p="$name" '$1 == p { print $2 }' "$work/table")
        if [ -z "$package" ]; then
            echo "unknown $name"
        elif ! grep -qx "$package" "$work/essential" &&
            ! grep -qx "$package" "$work/depends"; then
            echo "missing $name($package)"
        fi
    done < "$work/needed"
}

# The rules on small cases: a script, the Depends, the shipped programs
# and what judge must say ("" for nothing).
cases=0
try() { # name depends shipped expected, the script on standard input
    cat > "$work/case.sh"
    scan_script "$work/case.sh" > "$work/case.programs"
    said=$(judge "$work/case.programs" "$2" "$3" | tr '\n' ' ' | sed 's/ $//')
    [ "$said" = "$4" ] || fail "case \"$1\": the rules say \"$said\", not \"$4\""
    cases=$((cases + 1))
}
try "a program behind an if's command -v needs no Depends" "" "" "" << 'EOF'
if [ -z "$root" ] && command -v udevadm >/dev/null && [ -d /run/udev ]; then
    udevadm control --reload || true
    if [ -e /x ]; then
        udevadm trigger --subsystem-match=hidraw
    fi
fi
EOF
try "the same program run unguarded needs its package" "zip" "" "missing udevadm(udev)" << 'EOF'
udevadm trigger --subsystem-match=hidraw
EOF
try "a program in the Depends, alone or among alternatives" \
    "zip, udev (>= 250), systemd-sysv | sysvinit-core" "" "" << 'EOF'
exec udevadm trigger
/sbin/shutdown -h now
EOF
try "a guard covers its own if only" "" "" "missing udevadm(udev)" << 'EOF'
if command -v udevadm >/dev/null; then
    udevadm trigger
elif true; then
    udevadm trigger
fi
udevadm trigger
EOF
try "a guard on the same line" "" "" "" << 'EOF'
command -v udevadm >/dev/null && udevadm trigger
EOF
try "command -v that may fail is no guard" "" "" "missing openssl(openssl)" << 'EOF'
fail() { echo "$*" >&2; exit 1; }
command -v openssl >/dev/null || fail "openssl is not installed"
key=$(openssl genrsa 2048)
if command -v openssl 2>/dev/null || [ -n "$force" ]; then
    openssl version
fi
EOF
try "essential programs need no Depends" "" "" "" << 'EOF'
dir=$(mktemp -d) && sed -n 1p "$0" | cat > "$dir/x"
for name in a b; do chmod 0644 "$dir/$name"; done
EOF
try "functions, assignments, case labels and builtins are no programs" "" "" "" << 'EOF'
usage() {
    echo "usage" >&2
    exit 64
}
case "$1" in
    load) action=start ;;
    unload | stop) action=stop ;;
    *) usage ;;
esac
host=${1:-$(hostname)}
label="a b" other=1
set -eu
EOF
try "a program the package ships" "" "launchctl" "" << 'EOF'
launchctl load job.plist
EOF
try "a program the table does not know" "" "" "unknown frobnicate" << 'EOF'
frobnicate --all
EOF
optional="frobnicate"
try "a listed optional program" "" "" "" << 'EOF'
frobnicate --all
EOF
optional=""

# The package: its Depends and the programs it ships.
depends=$(dpkg-deb -f "$deb" Depends) || fail "no Depends in $deb"
shipped=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-..x/ { sub(/.*\//, "", $NF); print $NF }' |
    tr '\n' ' ')
scan_cpp "$src/agent" "$src/tray" "$src/common" "$src/platform" "$src/console" \
    "$src/passwick" "$src/keyfell" > "$work/programs"
for script in "$src/platform/service/launchctl" "$src/platform/service/vyx-certs" \
    "$src/platform/service/debian/postinst" "$src/platform/service/debian/prerm" \
    "$src/platform/service/debian/postrm"; do
    scan_script "$script" >> "$work/programs"
done
[ -z "${VYX_DEPENDS_DEBUG:-}" ] || sort -u "$work/programs" >&2
for known in "zip needed" "pgrep needed" "systemctl needed" "groupadd needed" \
    "udevadm optional" "launchctl needed"; do
    grep -qx "$known" "$work/programs" ||
        fail "the scan found too little: $(sort -u "$work/programs" | tr '\n' ' ')"
done
judge "$work/programs" "$depends" "$shipped" > "$work/verdict"
unknown=$(sed -n 's/^unknown //p' "$work/verdict" | tr '\n' ' ')
[ -z "$unknown" ] || fail "programs the test's table does not know (add their package): $unknown"
missing=$(sed -n 's/^missing //p' "$work/verdict" | tr '\n' ' ')
[ -z "$missing" ] || fail "programs run from packages the .deb does not depend on: $missing"
echo "PASS: $cases cases; $(wc -l < "$work/needed") programs needed, each essential," \
    "in Depends or shipped; optional: $(awk '$2 == "optional" { print $1 }' "$work/programs" |
        sort -u | tr '\n' ' ')"
