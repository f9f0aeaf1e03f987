#!/usr/bin/env bash
# Configures and builds the project (Release) into build/, with ccache when
# it is installed. Extra arguments go to cmake's configure step; the target
# KELVO_BUILD_TARGET names is built (everything when it is unset).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KELVO_BUILD_DIR:-$root/build}"
args=(-S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release)
if command -v ccache >/dev/null; then
  args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake "${args[@]}" "$@" >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" --parallel "$jobs" ${KELVO_BUILD_TARGET:+--target "$KELVO_BUILD_TARGET"}
