#!/usr/bin/env bash
# Checks that the console library compiles with clang: every translation unit
# of the library (the unity batches when the build uses them, else each
# source) is parsed with -fsyntax-only and the build's own flags.
# Usage: clang-syntax-check.sh <clang++> <flags file> <unity folder> <sources file>
set -uo pipefail
clang=$1
flags_file=$2
unity_dir=$3
sources_file=$4
mapfile -t flags < <(grep -v '^-[ID]$' "$flags_file" | grep -v '^$')
units=()
if compgen -G "$unity_dir/*.cxx" >/dev/null; then
    units=("$unity_dir"/*.cxx)
else
    mapfile -t units < <(grep '\.cpp$' "$sources_file")
fi
if [ ${#units[@]} -eq 0 ]; then
    echo "no translation units found"
    exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\0' "${units[@]}" |
    xargs -0 -P "$(nproc)" -n 1 "$clang" -std=c++17 -fPIC -fsyntax-only -w "${flags[@]}" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    grep -m 40 'error' "$log"
    echo "clang refused the console library (${#units[@]} units checked)"
    exit 1
fi
echo "${#units[@]} units parsed by clang"
