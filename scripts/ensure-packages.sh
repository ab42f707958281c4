#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing. As root it runs
# apt-get itself; otherwise it prints the one command to run and fails.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config ccache
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev qcoro-qt6-dev
          libqt6sql6-sqlite libqrencode-dev libzbar-dev libgl-dev libbenchmark-dev fonts-noto-cjk libssl-dev qt6-translations-l10n
          qt6-webengine-dev libxlsxwriter-dev poppler-utils unzip fonts-dejavu-core
          qt6-charts-dev clang-format clang-tidy python3 libminizip-dev
          "$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing Debian packages. Run this once, then try again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
fi
