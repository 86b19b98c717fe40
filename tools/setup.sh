#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: re-running it only confirms what is already there.
set -euo pipefail

PACKAGES=(
  # Toolchain.
  build-essential cmake ninja-build ccache clang libclang-rt-14-dev lld python3 pkg-config
  # Libraries the product links.
  libssl-dev openssl libsecp256k1-dev libsodium-dev libargon2-dev libre2-dev libicu-dev
  libpsl-dev psl publicsuffix libcurl4-openssl-dev libcpp-httplib-dev
  libprotobuf-dev protobuf-compiler libxml2-dev libsqlite3-dev
  # The renderer stand-in: script engine, HTML parser; the views toolkit's
  # canvas and text.
  libmozjs-102-dev libgumbo-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  nlohmann-json3-dev libmsgpack-cxx-dev libzip-dev zlib1g-dev zip unzip
  # The stand-in for the system's text recognition, with its English data.
  libtesseract-dev tesseract-ocr-eng
  # Randen, the farbling generator (pinned version, see cmake/dependencies.cmake).
  libabsl-dev
  # Tests and benchmarks.
  libgtest-dev libgmock-dev libbenchmark-dev
  # localedef and its data: tests read numbers under a decimal-comma locale.
  locales
  # Data: the BIP-39 English word list (only its data file is used).
  python3-mnemonic
  # Real filter lists (EasyList, EasyPrivacy) for the ad-block engine's
  # benchmark; without recommends it brings no browser.
  webext-ublock-origin-firefox
  # Runs the outside reference implementations of the wallet's cross-checks.
  nodejs
  # A real library the renderer's page tests run (jQuery 3).
  libjs-jquery
  # Reads the page graph's GraphML back in its tests.
  python3-networkx
  # The wallet pages' typeface (their 16 OTF faces are packed as they are).
  fonts-inter
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: all packages present"
