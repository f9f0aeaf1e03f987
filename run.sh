#!/usr/bin/env bash
# Builds Kelvo Desktop and starts it in the user's data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
"$root/scripts/install-local.sh" "$root/build"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Kelvo Desktop"
cd "$data"
exec "$root/build/bin/Kelvo" "$@"
