#!/usr/bin/env bash
# Installs every Debian package that building, running and testing glyphstrip need.
# Does nothing when all of them are present. Run as root or as a user with sudo.
set -euo pipefail

packages=(
    build-essential g++ cmake ninja-build pkg-config clang-format
    clang libclang-rt-14-dev valgrind gdb
    libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-keysyms1-dev libxcb-xtest0-dev
    libfreetype-dev libfontconfig-dev libexpat1-dev libpng-dev dpkg-dev file
    lintian appstream appstream-compose librsvg2-common librsvg2-bin groff-base faketime
    fonts-noto-cjk fonts-dejavu-core fonts-terminus-otb
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libpango1.0-dev libcairo2-dev libsdl2-dev libsdl2-ttf-dev libgtk-3-dev
    python3 xvfb xauth xdotool x11-utils libx11-dev imagemagick
    desktop-file-utils weston xwayland openbox
    libwayland-dev wayland-protocols libxkbcommon-dev sway grim wtype mutter kwin-wayland
    pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
    python3-gi xserver-xorg-core xserver-xorg-video-dummy i3-wm
    libsystemd-dev at-spi2-core python3-pyatspi dbus-daemon dbus-bin
    orca speech-dispatcher xfwm4
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
