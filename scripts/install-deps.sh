#!/usr/bin/env bash
# Installs what the build, the program and the tests need, from Debian's packages.
set -euo pipefail
pkgs=(cmake g++ ninja-build pkg-config
      qt6-base-dev qt6-svg-dev qt6-translations-l10n libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
      libzip-dev zlib1g-dev libstorm-dev libzxing-dev libcups2-dev
      fonts-liberation poppler-utils libxml2-utils unzip locales-all xauth xvfb
      clang libclang-rt-14-dev
      python3  # the include floors check
      xdotool x11-apps x11-utils imagemagick openbox sqlite3  # the journey (openbox its window manager) and the install check
      cups-daemon cups-client cups-filters)  # a scheduler the printing tests start on their own
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
