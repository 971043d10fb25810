#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages, only those missing) and builds into build/.
# Safe to run again: it installs nothing twice and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libicu-dev libcli11-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev
  fonts-wqy-zenhei
  python3 python3-ezdxf python3-translate libxml2-utils
)
if [ -n "${LEXDRAFT_EXTRA_PACKAGES:-}" ]; then
  read -r -a extra <<<"$LEXDRAFT_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

build_dir="${LEXDRAFT_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release ${LEXDRAFT_CMAKE_ARGS:-}
# LEXDRAFT_BUILD_TARGETS (space-separated) builds only those targets.
read -r -a build_targets <<<"${LEXDRAFT_BUILD_TARGETS:-}"
cmake --build "$build_dir" -j "$(nproc)" ${build_targets[@]:+--target "${build_targets[@]}"}
