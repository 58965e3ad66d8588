#!/usr/bin/env bash
# Builds zlib and libpng for the browser page, from Debian's own source
# packages (with Debian's patches), with emcc, into build/web-deps/prefix (given to CMake as
# CMAKE_PREFIX_PATH by the web preset). Debian ships no WebAssembly builds of
# them, and the project keeps no third-party source: apt fetches the sources
# through a private list of bookworm's deb-src entries under build/web-deps,
# leaving the machine's own apt configuration alone. Does nothing once the
# prefix holds both libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
root=$PWD/build/web-deps
prefix=$root/prefix
[ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libz.a" ] && exit 0

mkdir -p "$root/apt/lists/partial" "$root/apt/cache/archives/partial" "$root/src" "$prefix"
cat >"$root/apt/sources.list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
LIST
apt_options=(-o "Dir::Etc::SourceList=$root/apt/sources.list" -o "Dir::Etc::SourceParts=-"
             -o "Dir::State::Lists=$root/apt/lists" -o "Dir::Cache=$root/apt/cache"
             -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
echo "== fetching Debian's zlib and libpng1.6 source packages"
apt-get "${apt_options[@]}" -qq update
(cd "$root/src" && apt-get "${apt_options[@]}" -qq --download-only source zlib libpng1.6)

# Unpacks a source package into src/<name> as Debian builds it: the upstream
# source with Debian's patches (its security fixes among them) applied.
unpack() {
  rm -rf "$root/src/$1"
  (cd "$root/src" && dpkg-source --no-check -x "$1"_*.dsc "$1" >/dev/null)
}

echo "== zlib for the browser"
unpack zlib
(cd "$root/src/zlib" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
  emmake make -s -j2 libz.a >/dev/null && emmake make -s install >/dev/null)

echo "== libpng for the browser"
unpack libpng1.6
emcmake cmake -S "$root/src/libpng1.6" -B "$root/build/libpng" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -Wno-dev >/dev/null
cmake --build "$root/build/libpng" -j2 >/dev/null
cmake --install "$root/build/libpng" >/dev/null
