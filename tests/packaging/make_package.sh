#!/bin/sh
# The package of the build (cpack) in the given folder, for the tests that
# install it. Usage: make_package.sh <build dir> <output dir>
set -eu
rm -rf "$2"
mkdir -p "$2"
cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" > "$2/cpack.log" 2>&1 || {
    cat "$2/cpack.log"
    exit 1
}
ls "$2"/vyx_*.deb
