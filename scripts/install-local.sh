#!/usr/bin/env bash
# Prepares the user's data folder, the start folder of Kelvo Desktop:
# creates it and places the link programs and the add-ins installer in its
# "Programs" folder, where the desktop program looks for them.
set -euo pipefail
build="$1"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Kelvo Desktop"
mkdir -p "$data/Programs"
for p in Slidegate Stencilgate PexoLink; do
  if [ -x "$build/bin/$p" ]; then
    ln -sfn "$build/bin/$p" "$data/Programs/$p"
  fi
done
