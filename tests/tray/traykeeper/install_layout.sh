#!/bin/sh
# cmake --install lays out the suite under a prefix; both systemd units pass
# systemd-analyze verify (or, without it, carry their keys); the launchctl
# stand-in maps the job commands to systemctl; the agent's unit is rated at
# most MEDIUM by systemd-analyze security; the tray group's sysusers file and
# Traylet's autostart entry follow the prefix.
# Usage: install_layout.sh <build dir> <scratch dir>
set -eu
build=$1
root=$2
fail() {
    echo "FAIL: $*"
    exit 1
}

trap 'rm -rf "$root"' EXIT
rm -rf "$root"
mkdir -p "$root"
prefix=$root/prefix
cmake --install "$build" --prefix "$prefix" > "$root/install.log" || fail "cmake --install: $(cat "$root/install.log")"

bin=$prefix/bin/KAVEX/VYX/1.0
[ -x "$prefix/bin/vyx-certs" ] || fail "the certificate command is missing"
for program in Sentrel Traykeeper Passwick Keyfell launchctl; do
    [ -x "$bin/$program" ] || fail "$bin/$program is missing"
done
[ -f "$bin/lib/libKavexUPSLib.so" ] || fail "the UPS library is missing"
for data in KavexUPSModels.conf KavexUPSRanges.conf KavexUPSDevices.conf; do
    [ -f "$bin/$data" ] || fail "$data is missing"
done
readelf -d "$bin/Sentrel" | grep -q 'RUNPATH.*\$ORIGIN/lib' || fail "Sentrel does not find the library beside it"

units=$prefix/lib/systemd/system
agent_unit=$units/local.vyx.Sentrel.service
tray_unit=$units/Traykeeper.service
rule=$prefix/lib/udev/rules.d/60-vyx-ups.rules
for file in "$agent_unit" "$tray_unit" "$rule"; do
    [ -f "$file" ] || fail "$file is missing"
done
grep -q '^SUBSYSTEM=="hidraw", ATTRS{idVendor}==' "$rule" || fail "the udev rule does not match hidraw nodes"

sysusers=$prefix/lib/sysusers.d/vyx.conf
grep -qx 'g vyxtray -' "$sysusers" || fail "no tray group in $sysusers"
autostart=$prefix/etc/xdg/autostart/Traylet.desktop
grep -qx "Exec=$bin/Traylet" "$autostart" || fail "the autostart entry does not start Traylet"

if command -v systemd-analyze > /dev/null 2>&1; then
    systemd-analyze verify "$agent_unit" "$tray_unit" || fail "systemd-analyze verify"
    for unit in "$agent_unit" "$tray_unit"; do
        rating=$(systemd-analyze security --offline=yes "$unit" 2>&1 | sed -n 's/.*Overall exposure level for [^:]*: //p')
        echo "systemd-analyze security $(basename "$unit"): $rating"
        case "$rating" in
            *" SAFE"* | *" OK"* | *" MEDIUM"*) ;;
            *) fail "$(basename "$unit") is rated $rating" ;;
        esac
    done
else
    echo "systemd-analyze is not installed: checking the units' keys only"
fi
grep -qx "ExecStart=$bin/Sentrel" "$agent_unit" || fail "agent unit ExecStart"
grep -qx "ExecStart=$bin/Traykeeper" "$tray_unit" || fail "tray unit ExecStart"
grep -qx "LimitNOFILE=8192" "$agent_unit" || fail "agent unit sets no descriptor limit"
grep -q "^Environment=PATH=$bin:" "$tray_unit" || fail "tray unit does not find launchctl"
for unit in "$agent_unit" "$tray_unit"; do
    grep -qx '\[Service\]' "$unit" || fail "$unit has no [Service]"
    grep -qx 'WantedBy=multi-user.target' "$unit" || fail "$unit is not wanted by multi-user.target"
done

# The stand-in, with a systemctl that records its arguments.
stubs=$root/stubs
mkdir -p "$stubs"
cat > "$stubs/systemctl" << STUB
#!/bin/sh
echo "\$*" >> "$root/systemctl-calls"
exit \${SYSTEMCTL_EXIT:-0}
STUB
chmod 755 "$stubs/systemctl"
job=/Library/LaunchDaemons/local.vyx.Sentrel.plist
PATH=$stubs:$PATH "$bin/launchctl" load "$job" || fail "launchctl load"
PATH=$stubs:$PATH "$bin/launchctl" unload "$job" || fail "launchctl unload"
status=0
PATH=$stubs:$PATH SYSTEMCTL_EXIT=5 "$bin/launchctl" load "$job" || status=$?
[ "$status" -eq 5 ] || fail "a failing systemctl gave $status"
for bad in "load /x/ev;il.plist" "load /x/evil job.plist" "load /x/-evil.plist" "restart $job" "load"; do
    status=0
    # shellcheck disable=SC2086
    PATH=$stubs:$PATH "$bin/launchctl" $bad 2> /dev/null || status=$?
    [ "$status" -eq 64 ] || fail "launchctl $bad gave $status"
done
expected="start -- local.vyx.Sentrel.service
stop --no-block --job-mode=fail -- local.vyx.Sentrel.service
start -- local.vyx.Sentrel.service"
[ "$(cat "$root/systemctl-calls")" = "$expected" ] || fail "systemctl saw: $(cat "$root/systemctl-calls")"
echo "PASS"
