#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing kqclient needs.
# Packages already present are skipped, so a second run costs a second or two.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-image-formats-plugins qt6-qpa-plugins
    qt6-translations-l10n
    libgl-dev libvulkan-dev
    libzip-dev libsqlite3-dev libfreexl-dev libgsf-1-dev libxlsxwriter-dev
    libgeos-dev libgeographiclib-dev libproj-dev libgdal-dev qt6-pdf-dev
    libgtest-dev libgmock-dev
    clang libclang-rt-14-dev clang-format clang-tidy
    gdal-bin proj-bin poppler-utils gnumeric
    fonts-noto-cjk
    fonts-arphic-uming
    xvfb xauth x11-apps imagemagick
    sqlite3 zip unzip time
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
