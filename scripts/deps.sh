#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when any is
# missing. Quiet and non-interactive; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # A faster linker than the default one (cmake/Kelvo.cmake).
  lld
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-webengine-dev libqt6webenginecore6-bin
  libsqlite3-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  libxcb1-dev xvfb
  dbus-daemon libglib2.0-bin gsettings-desktop-schemas dconf-gsettings-backend dconf-service
  xdg-utils file
  # Video frames (FFmpeg's libraries) and playing clips (Qt Multimedia, whose
  # GStreamer backend needs these plugins; without a sound card it plays into
  # a fake sink).
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  qt6-multimedia-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav
)
[ "${KELVO_EXTRA_PACKAGES:-}" ] && packages+=(${KELVO_EXTRA_PACKAGES})

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# apt's output goes to a private temp file, shown only when the install fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
  $sudo apt-get update -qq >>"$log" 2>&1 || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1 || {
    tail -n 20 "$log" >&2; exit 1; }
fi
