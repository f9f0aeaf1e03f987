#!/usr/bin/env bash
# Builds Kelvo Desktop with its tests and runs every test; non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build="${KELVO_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
cd "$build"
jobs=$(( $(nproc 2>/dev/null || echo 2) * 2 ))
ctest --output-on-failure --no-tests=error --parallel "$jobs" --timeout 300
