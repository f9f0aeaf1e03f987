#!/usr/bin/env bash
# Builds Kelvo Desktop and starts it in the user's data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build="${KELVO_BUILD_DIR:-$root/build}"
# xdg-open opens documents and web addresses with the user's programs.
KELVO_EXTRA_PACKAGES="xdg-utils" "$root/scripts/deps.sh"
# Only what the program needs to run: the tests and benchmarks are test.sh's.
KELVO_BUILD_TARGET=kelvo_programs "$root/scripts/build.sh"
build=$(cd "$build" && pwd)  # the links made below and the start must not depend on the current folder
"$root/scripts/install-local.sh" "$build"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Kelvo Desktop"
cd "$data"
exec "$build/bin/Kelvo" "$@"
