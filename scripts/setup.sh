#!/usr/bin/env bash
# Shared set-up for ./play, ./test and ./bench: install what is missing, configure, build.
# Usage: scripts/setup.sh BUILD_DIR [extra cmake args...] -- [targets...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake ninja-build pkg-config ccache g++ libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev
  nlohmann-json3-dev libglm-dev libtweeny-dev libimgui-dev libstb-dev libspdlog-dev libfmt-dev
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core libgl1-mesa-dri libegl1
  clang-format xvfb xauth)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q >&2 || true
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

build="$1"; shift
cmake_args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
targets=("$@")

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$root/$build/build.ninja" ]; then
  cmake -S "$root" -B "$root/$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${cmake_args[@]}" >&2
else
  cmake "$root/$build" "${cmake_args[@]}" >/dev/null
fi
jobs="$(nproc 2>/dev/null || echo 2)"
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$root/$build" -j "$jobs" --target "${targets[@]}" >&2
else
  cmake --build "$root/$build" -j "$jobs" >&2
fi
