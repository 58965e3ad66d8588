#!/usr/bin/env bash
# Installs zendrel from a configured build directory into a temporary prefix and builds firmware
# projects against it exactly as users' projects would:
#   - examples/firmware on the build machine, whose test reads the embedded images back, with one
#     line per step in the build log and no build path in the generated files;
#   - touching a picture: only its own steps run again, and nothing is compiled;
#   - examples/firmware for a Cortex-M0+ (its toolchain file, linked with -nostdlib) with Ninja and
#     with Make: the ELF file holds the image file's bytes;
#   - a C++ project, with Ninja and with Make, of the cases that once failed: outputs in
#     subdirectories and of one file name, EMBED from a subdirectory, tiles by name, two pictures
#     that would give one name;
#   - the refusals of zendrel_add_images;
#   - a program built without CMake from zendrel-view --c-header, whose array holds the bytes
#     EMBED holds, as C99, C11 and C++.
# Exits non-zero on the first failure.
# usage: tests/firmware.sh <build-dir>
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "firmware: $*" >&2
  exit 1
}

# Runs a command quietly; fails with what it said when it fails.
quietly() {
  "$@" >"$work/quiet.log" 2>&1 || fail "$* failed: $(cat "$work/quiet.log")"
}

# Fails unless the build log $1 has a line with each of the words after it.
has_steps() {
  local log=$1
  shift
  for step in "$@"; do
    grep -q "$step" "$log" || fail "no \"$step\" in $(basename "$log"): $(cat "$log")"
  done
}

# Fails unless the log $1, its lines joined as CMake wraps them, says $2.
says() {
  tr -s ' \n' ' ' <"$1" | grep -qF -- "$2" || fail "no \"$2\" in $(basename "$1"): $(cat "$1")"
}

# Fails unless the ARM ELF file $1 holds the image file $2 as its symbol `sprites`, 4-aligned.
elf_holds_image() {
  local address size start
  arm-none-eabi-readelf -h "$1" | grep -q "Machine: *ARM" || fail "$1 is no ARM ELF file"
  read -r address size < <(arm-none-eabi-nm -S "$1" | awk '$4 == "sprites" { print $1, $2 }')
  start=$(arm-none-eabi-objdump -h "$1" | awk '$2 == ".rodata" { print $4 }')
  [ "$((0x$size))" -eq "$(stat -c %s "$2")" ] || fail "$1: sprites is not as long as $2"
  [ "$((0x$address % 4))" -eq 0 ] || fail "$1: sprites is not aligned to 4 bytes"
  arm-none-eabi-objcopy -O binary --only-section=.rodata "$1" "$work/rodata.bin"
  tail -c +"$((0x$address - 0x$start + 1))" "$work/rodata.bin" | head -c "$((0x$size))" |
    cmp -s - "$2" || fail "$1: sprites does not hold the bytes of $2"
}

quietly cmake --install "$1" --prefix "$prefix"
cp -r "$source_dir/examples/firmware" "$work/example"

# The example on the build machine.
quietly cmake -S "$work/example" -B "$work/host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$work/host" >"$work/host.log"
quietly ctest --test-dir "$work/host" --output-on-failure
has_steps "$work/host.log" "Packing sprites.s16.spr" "Converting into sprites.s16" \
  "Embedding sprites.s16 as sprites"
! grep -q "ZENDREL\|conversion" "$work/host.log" || fail "zendrel's messages are in the build log"
! grep -q "$work" "$work/host/sprites.c" "$work/host/sprites.h" || fail "a build path in sprites.*"

# Touching a picture makes the image file again and compiles nothing: the bytes are the same.
touch "$work/example/art/heart.png"
cmake --build "$work/host" >"$work/touched.log"
has_steps "$work/touched.log" Packing Converting Embedding
! grep -q "Building" "$work/touched.log" ||
  fail "a touched picture compiled a source: $(cat "$work/touched.log")"
cmake --build "$work/host" | grep -q "no work to do" || fail "a second build did something"

# The example for a Cortex-M0+, which finds the package by its folder or by a root.
toolchain=$work/example/cortex-m0plus.cmake
quietly cmake -S "$work/example" -B "$work/ninja" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -Dzendrel_DIR="$prefix/lib/cmake/zendrel"
quietly cmake -S "$work/example" -B "$work/make" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$prefix"
grep -q -- "-nostdlib" "$work/ninja/build.ninja" || fail "the device build links a C library"
for build in ninja make; do
  quietly cmake --build "$work/$build"
  elf_holds_image "$work/$build/firmware" "$work/$build/sprites.s16"
done

# The cases, in a project without C.
cases=$work/cases
mkdir -p "$cases/font"
cp -r "$work/example/art" "$cases/art"
cp "$cases/art/smiley.png" "$cases/font/smiley.png"
cat >"$cases/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(cases CXX)
find_package(zendrel 0.3 REQUIRED)
add_executable(cases cases.cpp)
target_link_libraries(cases PRIVATE zendrel::s16)
zendrel_add_images(cases OUTPUT menu/images.s16 PNGS art/smiley.png EMBED menu)
zendrel_add_images(cases OUTPUT game/images.s16 PNGS art/heart.png)
add_subdirectory(font)
add_executable(clash EXCLUDE_FROM_ALL clash.cpp)
zendrel_add_images(clash OUTPUT clash.s16 PNGS art/smiley.png font/smiley.png EMBED clash)
enable_testing()
add_test(NAME cases COMMAND cases)
EOF
cat >"$cases/font/CMakeLists.txt" <<'EOF'
zendrel_add_images(cases OUTPUT images.s16 PNGS smiley.png ../art/heart.png TILE 8x8 EMBED font)
EOF
cat >"$cases/cases.cpp" <<'EOF'
#include "font.h"
#include "menu.h"
#include "zendrel/s16.h"

int main() {
  zs16_file file;
  zs16_image tile;
  if (zs16_open(&file, menu, menu_size) != ZS16_OK || file.count != 1) return 1;
  if (MENU_SMILEY != 0) return 2;
  if (zs16_open(&file, font, font_size) != ZS16_OK || file.count != 4 + 9) return 3;
  if (FONT_SMILEY_0 != 0 || FONT_SMILEY_3 != 3 || FONT_HEART_0 != 4 || FONT_HEART_8 != 12) return 4;
  if (zs16_image_at(&file, FONT_HEART_8, &tile) != ZS16_OK || tile.width != 8) return 5;
  return 0;
}
EOF
echo "int main() { return 0; }" >"$cases/clash.cpp"
for generator in Ninja "Unix Makefiles"; do
  build=$work/cases-${generator// /-}
  quietly cmake -S "$cases" -B "$build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix"
  quietly cmake --build "$build"
  quietly ctest --test-dir "$build" --output-on-failure
  test -s "$build/game/images.s16" || fail "$generator: no game/images.s16"
  touch "$cases/font/smiley.png"
  cmake --build "$build" >"$work/cases.log"
  has_steps "$work/cases.log" "Packing font/images.s16.spr" "Converting into font/images.s16" \
    "Embedding font/images.s16 as font"
  ! grep -v "Built target" "$work/cases.log" | grep -q "menu\|game\|Building" ||
    fail "$generator: a touched picture ran more than its own steps: $(cat "$work/cases.log")"
  cmake --build "$build" >"$work/cases.log"
  ! grep -q "Packing\|Converting\|Embedding\|Building" "$work/cases.log" ||
    fail "$generator: a second build ran steps again: $(cat "$work/cases.log")"
  ! cmake --build "$build" --target clash >"$work/clash.log" 2>&1 || fail "$generator: no clash"
  says "$work/clash.log" "would both name an image CLASH_SMILEY; rename one of them"
done

# What zendrel_add_images refuses.
while IFS='|' read -r arguments message; do
  refused=$work/refused
  rm -rf "$refused"
  mkdir -p "$refused"
  printf '%s\n' "cmake_minimum_required(VERSION 3.25)" "project(refused NONE)" \
    "find_package(zendrel 0.3 REQUIRED)" "add_custom_target(images)" \
    "zendrel_add_images(images $arguments)" >"$refused/CMakeLists.txt"
  ! cmake -S "$refused" -B "$refused/build" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/refused.log" 2>&1 || fail "zendrel_add_images($arguments) was taken"
  says "$work/refused.log" "$message"
done <<'EOF'
OUTPUT a.s16 PNGS a.png SPRITE a.spr|give PNGS <picture.png>... or SPRITE <file.spr>, not both
OUTPUT a.s16|give PNGS <picture.png>... or SPRITE <file.spr>
OUTPUT a.s16 SPRITE a.spr DITHER ordered|DITHER goes with PNGS; a SPRITE file is converted as it is
OUTPUT a.s16 SPRITE a.spr EMBED a|EMBED needs C or CXX among the project's languages
OUTPUT a.s16 SPRITE a.spr EMBED 2a|EMBED needs a C name, not 2a
EOF

# Without CMake: zendrel-view's header holds the bytes EMBED holds, aligned.
plain=$work/plain
mkdir -p "$plain"
quietly "$prefix/bin/zendrel-view" "$work/host/sprites.s16" --c-header "$plain/viewed.h"
cat >"$plain/main.c" <<'EOF'
#include <string.h>

#include "sprites.h"
#include "viewed.h"
#include "zendrel/s16.h"

int main(void) {
  zs16_file file;
  if (viewed_size != sprites_size || memcmp(viewed, sprites, sprites_size) != 0) return 1;
  if (zs16_open(&file, viewed, viewed_size) != ZS16_OK || file.count != 2) return 2;
  return ((uintptr_t)viewed & 3) != 0 ? 3 : 0;
}
EOF
gcc -std=c99 -pedantic -Wall -Wextra -Werror -c "$work/host/sprites.c" -o "$plain/sprites.o"
for compiler in "gcc -std=c99" "gcc -std=c11" "g++ -x c++ -std=c++17"; do
  $compiler -pedantic -Wall -Wextra -Werror -I"$prefix/include" -I"$work/host" -c \
    "$plain/main.c" -o "$plain/main.o"
  g++ "$plain/main.o" "$plain/sprites.o" -o "$plain/main"
  "$plain/main" || fail "$compiler: the header of zendrel-view does not hold EMBED's bytes"
done
echo "firmware: the installed package builds the example on the build machine and for a" \
  "Cortex-M0+ with Ninja and Make, each case, and the header route without CMake"
