#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vorn need, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git python3
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libx11-dev libgl-dev libegl-dev libgl1-mesa-dri xvfb
    libjpeg62-turbo-dev libpng-dev zlib1g-dev
    libassimp-dev
    libfreetype-dev fonts-dejavu-core
    libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev
    qt6-base-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
