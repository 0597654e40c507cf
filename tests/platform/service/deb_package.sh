#!/bin/sh
# The Debian package of the build: its files in their places, the device file
# a conffile under /etc, no lintian error or warning, and an install into a
# throw-away root (dpkg --root, maintainer scripts run for that root only)
# that creates the tray group, the data root and the shared folder and enables
# both units; a reinstall keeps an edited device file; removing it takes every
# program and keeps the settings; purging takes the settings and the saves
# but keeps the agent network's authority, saying where.
# Usage: deb_package.sh <build dir> <scratch dir>
set -eu
build=$1
scratch=$2
fail() {
    echo "FAIL: $*"
    exit 1
}
trap 'rm -rf "$scratch"' EXIT

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$scratch/cpack.log")"
deb=$(ls "$scratch"/out/vyx_*.deb)
[ -f "$deb" ] || fail "no package made"

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$scratch/contents"
bin=/usr/lib/KAVEX/VYX/1.0
for file in $bin/Sentrel $bin/Traykeeper $bin/Traylet $bin/Monivo $bin/Passwick $bin/Keyfell \
    $bin/launchctl $bin/lib/libKavexUPSLib.so /usr/bin/vyx-certs \
    /usr/lib/systemd/system/local.vyx.Sentrel.service /usr/lib/systemd/system/Traykeeper.service \
    /usr/lib/udev/rules.d/60-vyx-ups.rules /usr/lib/sysusers.d/vyx.conf \
    /etc/xdg/autostart/Traylet.desktop /usr/share/doc/vyx/copyright \
    /etc/vyx/KavexUPSDevices.conf $bin/KavexUPSModels.conf $bin/KavexUPSRanges.conf \
    /usr/share/man/man1/vyx-certs.1.gz; do
    grep -qx "$file" "$scratch/contents" || fail "$file is not in the package"
done
! grep -q "/usr/.*/KavexUPSDevices.conf" "$scratch/contents" ||
    fail "a second device file under /usr"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles > "$scratch/conffiles"
for file in /etc/vyx/KavexUPSDevices.conf /etc/xdg/autostart/Traylet.desktop; do
    grep -qx "$file" "$scratch/conffiles" || fail "$file is not a conffile"
done
dpkg-deb --extract "$deb" "$scratch/tree"
grep -qx "ExecStart=$bin/Sentrel" "$scratch/tree/usr/lib/systemd/system/local.vyx.Sentrel.service" ||
    fail "the agent's unit does not start the packaged agent"
grep -qx "Exec=$bin/Traylet" "$scratch/tree/etc/xdg/autostart/Traylet.desktop" ||
    fail "the autostart entry does not start the packaged tray icon"
dpkg-deb --field "$deb" Depends | grep -q "openssh-client" || fail "no run-time dependencies"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q '^./postinst$' || fail "no postinst"

if command -v lintian > /dev/null 2>&1; then
    lintian --tag-display-limit 0 "$deb" > "$scratch/lintian.log" 2>&1 || true
    cat "$scratch/lintian.log"
    ! grep -q '^[EW]:' "$scratch/lintian.log" || fail "lintian reports errors or warnings"
else
    echo "lintian is not installed (scripts/deps): not run"
fi

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$root/etc"
: > "$root/var/lib/dpkg/status"
dpkg_root() {
    dpkg --root="$root" --log=/dev/null --force-script-chrootless --force-depends \
        --force-not-root "$@" > "$scratch/dpkg.log" 2>&1 || fail "dpkg $*: $(cat "$scratch/dpkg.log")"
}
dpkg_root --install "$deb"
[ -x "$root$bin/Sentrel" ] || fail "Sentrel not installed"
if command -v systemd-sysusers > /dev/null 2>&1; then
    grep -q '^vyxtray:' "$root/etc/group" || fail "the tray group was not created"
fi
[ -d "$root/var/lib/KAVEX/VYX/1.0" ] || fail "no data root"
[ -d "$root/Users/Shared/KAVEX/VYX/1.0" ] || fail "no shared folder"
if command -v deb-systemd-helper > /dev/null 2>&1; then
    for unit in local.vyx.Sentrel.service Traykeeper.service; do
        [ -L "$root/etc/systemd/system/multi-user.target.wants/$unit" ] || fail "$unit not enabled"
    done
fi
devices=$root/etc/vyx/KavexUPSDevices.conf
printf 'SERIAL\t/dev/ttyADMIN\n' >> "$devices"
dpkg_root --force-confdef --force-confold --install "$deb"
grep -q '/dev/ttyADMIN' "$devices" || fail "a reinstall replaced the edited device file"
product=$root/var/lib/KAVEX/VYX/1.0
settings=$product/INI
mkdir -p "$settings"
echo "[RemoteAgentSetting]" > "$settings/RemoteAgent.ini"
echo authority > "$product/RemoteAgentCA.key"
echo authority > "$product/RemoteAgentCA.pem"
echo saved > "$root/Users/Shared/KAVEX/VYX/1.0/EventLog.zip"

dpkg_root --remove vyx
[ -f "$settings/RemoteAgent.ini" ] || fail "removing took the settings"
[ -f "$root/etc/xdg/autostart/Traylet.desktop" ] || fail "removing took the autostart entry (a conffile)"
left=$(find "$root/usr" -type f 2> /dev/null || true)
[ -z "$left" ] || fail "left after removal: $left"

dpkg_root --purge vyx
[ ! -e "$settings" ] || fail "purging kept the settings"
[ ! -e "$root/etc/xdg/autostart/Traylet.desktop" ] || fail "purging kept the autostart entry"
[ ! -e "$devices" ] || fail "purging kept the device file"
[ ! -e "$root/Users/Shared/KAVEX" ] || fail "purging kept the saves"
[ -f "$product/RemoteAgentCA.key" ] && [ -f "$product/RemoteAgentCA.pem" ] ||
    fail "purging took the agent network's authority"
grep -q "authority is kept in /var/lib/KAVEX/VYX/1.0" "$scratch/dpkg.log" ||
    fail "purging did not say where the authority is: $(cat "$scratch/dpkg.log")"

# Without an authority a purge leaves nothing of the package.
rm -f "$product"/RemoteAgentCA.*
dpkg_root --install "$deb"
dpkg_root --purge vyx
[ ! -e "$root/var/lib/KAVEX" ] || fail "purging kept $(find "$root/var/lib/KAVEX")"
echo "PASS"
