#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build and test tools this machine lacks.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config clang-format git
    clang libclang-rt-14-dev
    qt6-base-dev qt6-image-formats-plugins libx11-dev libxcb1-dev
    libcurl4-openssl-dev libssl-dev libpcre2-dev libpng-dev libjpeg62-turbo-dev libgif-dev
    libunistring-dev
    libgtest-dev libgmock-dev
    xvfb xdotool xclip x11-utils openbox openssl python3 python3-pil chromium curl
    weston qt6-wayland
    fonts-wqy-microhei fonts-wqy-zenhei fonts-arphic-ukai
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
