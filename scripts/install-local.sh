#!/usr/bin/env bash
# Prepares the user's data folder, the start folder of Kelvo Desktop:
# creates it and places the link programs, the add-ins installer and the
# Visio add-on's snapshot program Boardshot in its "Programs" folder, where
# the desktop program and the add-on look for them, and the desktop program
# itself in the folder, which it records as its install root: libPexo.so
# starts "<install root>/Kelvo" when a request finds none running.
set -euo pipefail
build="$1"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Kelvo Desktop"
mkdir -p "$data/Programs"
if [ -x "$build/bin/Kelvo" ]; then
  ln -sfn "$build/bin/Kelvo" "$data/Kelvo"
fi
for p in Slidegate Stencilgate PexoLink Boardshot; do
  if [ -x "$build/bin/$p" ]; then
    ln -sfn "$build/bin/$p" "$data/Programs/$p"
  fi
done
