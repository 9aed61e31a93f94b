#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-serialport-dev qt6-serialbus-dev libqcustomplot-dev libgif-dev libmodbus-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool
  # readers the tests check our files with: PDF, spreadsheet, Windows metafile (whose
  # converter needs the URW fonts to place text)
  poppler-utils python3-xlrd libwmf-bin fonts-urw-base35
  # the install test: the desktop entries' validator, and dpkg-shlibdeps for the package's
  # dependencies
  desktop-file-utils dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
