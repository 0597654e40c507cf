#!/bin/sh
# A minimal Debian 12 root with systemd, kept in the given folder between
# runs: made once with debootstrap from the mirror apt uses here, its package
# lists brought up to date on every run. Exits 77 with the reason on its
# first line when the root cannot be had (no debootstrap, no mirror).
# Usage: debian_root.sh <cache folder>
set -eu
cache=$1
base=$cache/bookworm
skip() {
    echo "$*"
    exit 77
}
command -v debootstrap > /dev/null || skip "debootstrap is not installed (scripts/deps installs it)"

# The mirror of apt's own sources: a deb822 stanza or a one-line entry for
# bookworm.
mirror=$(cat /etc/apt/sources.list.d/*.sources 2> /dev/null |
    awk '/^URIs:/ { uri = $2 } /^Suites:.*bookworm( |$)/ && uri ~ /debian\/?$/ { print uri; exit }')
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' \
    /etc/apt/sources.list 2> /dev/null)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

# dpkg syncs every file debootstrap unpacks; on a disk other work keeps busy
# that took ten minutes. With the memory for it the root is made on a tmpfs
# and copied to the cache in one go (the copy's writes are not synced one by
# one); elsewhere it is made in place.
memoryKb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
stage=$cache/stage.$$
unstage() {
    if mountpoint -q "$stage" 2> /dev/null; then umount -l "$stage"; fi
    rmdir "$stage" 2> /dev/null || true
}
if [ ! -e "$base/.vyx-ready" ]; then
    rm -rf "$base" "$base.new"
    mkdir -p "$cache"
    # Stages of runs killed before their end.
    for left in "$cache"/stage.*; do
        [ -d "$left" ] && [ ! -d "/proc/${left##*.}" ] || continue
        umount -l "$left" 2> /dev/null || true
        rmdir "$left" 2> /dev/null || true
    done
    target=$base.new
    trap unstage EXIT
    if [ "${memoryKb:-0}" -ge 3145728 ] && mkdir -p "$stage" &&
        mount -t tmpfs -o mode=0755,size=2g tmpfs "$stage" 2> /dev/null; then
        target=$stage/root
    fi
    if ! debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus bookworm \
        "$target" "$mirror" > "$cache/debootstrap.log" 2>&1; then
        rm -rf "$base.new"
        skip "debootstrap from $mirror failed: $(tail -n 3 "$cache/debootstrap.log" | tr '\n' ' ')"
    fi
    if [ "$target" != "$base.new" ]; then
        cp -a "$target" "$base.new"
        unstage
    fi
    echo "deb $mirror bookworm main" > "$base.new/etc/apt/sources.list"
    # No pager or colours in what the test reads.
    echo "SYSTEMD_PAGER=" >> "$base.new/etc/environment"
    touch "$base.new/.vyx-ready"
    mv "$base.new" "$base"
fi
cp /etc/resolv.conf "$base/etc/resolv.conf" 2> /dev/null || true
if ! chroot "$base" apt-get -q update > "$cache/apt-update.log" 2>&1 ||
    grep -q '^\(W\|E\): \(Failed\|Some index\)' "$cache/apt-update.log"; then
    skip "Debian's packages cannot be had from $mirror: $(grep '^[WE]:' "$cache/apt-update.log" | head -n 2 | tr '\n' ' ')"
fi
echo "$base"
