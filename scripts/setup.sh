#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those missing), through sudo when not root.
# scripts/setup.sh [test]: with "test", also the tools of the source checks and the windowed test.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config lld
  nlohmann-json3-dev libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libcpp-httplib-dev libpugixml-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev fonts-dejavu-core
)

TEST_PACKAGES=(
  python3 clang-format-14  # the layer and format checks
  xvfb xauth xdotool       # the windowed smoke test plays the game on a virtual display
  clang-14 libclang-rt-14-dev  # the libFuzzer targets of scripts/fuzz.sh
)

case "${1:-}" in
  "") ;;
  test) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: scripts/setup.sh [test]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo)
    else
      echo "error: packages missing (${missing[*]}) and neither root nor sudo is available" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
