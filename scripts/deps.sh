#!/usr/bin/env bash
# Installs the Debian packages that a job needs, when any is missing:
#   scripts/deps.sh build   what building the programs needs (compiler, CMake, Ninja, libpng,
#                           go-md2man for the man pages)
#   scripts/deps.sh test    that, and what the tests, benchmarks, fuzzers, lint and the
#                           Debian package (dpkg-shlibdeps, lintian) need
#   scripts/deps.sh web     what the browser page needs: emscripten, Node.js and npm (the
#                           page's npm packages come from web/package-lock.json), dpkg-dev
#                           to unpack the source packages of zlib and libpng, chromium for
#                           its tests, and unzip to look into the .zip it writes
# Needs root (or sudo) only when something must be installed.
set -euo pipefail

build=(cmake ninja-build g++ libpng-dev go-md2man)
test=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-tidy cppcheck
      gcc-arm-none-eabi gcc-powerpc-linux-gnu libc6-dev-powerpc-cross qemu-user dpkg-dev lintian)
web=(emscripten nodejs dpkg-dev chromium unzip)

case ${1:-} in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  web) packages=("${web[@]}") ;;
  *)
    echo "usage: scripts/deps.sh build|test|web" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's nodejs comes without npm, which is a package of its own; a
# Node.js that brings its own npm needs none.
[ "$1" = web ] && ! command -v npm >/dev/null && missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
