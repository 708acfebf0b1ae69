#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev libtinyxml2-dev libsqlite3-dev libfribidi-dev libharfbuzz-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcairo2-dev libfreetype-dev libjpeg62-turbo-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libmp3lame-dev libmpg123-dev libfluidsynth-dev timgm6mb-soundfont
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-dosis xvfb xauth
  openjdk-17-jdk-headless
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
