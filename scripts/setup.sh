#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, when missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang lld clang-format clang-tidy pkg-config git
  libchipmunk-dev nlohmann-json3-dev libprotobuf-dev protobuf-compiler
  libcurl4-openssl-dev libcpp-httplib-dev libsodium-dev libarchive-dev libsqlite3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libspdlog-dev
  python3 python3-cairo
  ca-certificates xvfb time
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
