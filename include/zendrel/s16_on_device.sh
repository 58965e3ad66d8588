#!/bin/sh
# Builds zendrel/s16.h for a Cortex-M0+ as firmware does, freestanding, from s16_on_device.c: with
# the reader inline, and with ZS16_EXTERN against the one file that defines it (ZS16_IMPLEMENTATION),
# at -Os, -O2 and -O3. Each build is linked with -nostdlib, so that a call to any library function
# (memset, memcpy, a helper of libgcc) fails. Prints the code size at -Os.
# usage: s16_on_device.sh <arm-none-eabi-gcc> <arm-none-eabi-size> <include-dir> <work-dir>
set -eu
gcc=$1
size=$2
include=$3
work=$4
mkdir -p "$work"
cpu="-mcpu=cortex-m0plus -mthumb"
flags="-std=c99 -ffreestanding $cpu -Wall -Wextra -pedantic -Werror -I$include"
for level in -O3 -O2 -Os; do
  "$gcc" $flags $level -c "$include/zendrel/s16_on_device.c" -o "$work/inline.o"
  "$gcc" $flags $level -DZS16_EXTERN -c "$include/zendrel/s16_on_device.c" -o "$work/user.o"
  "$gcc" $flags $level -DZS16_EXTERN -DZS16_IMPLEMENTATION -x c -c "$include/zendrel/s16.h" \
    -o "$work/reader.o"
  "$gcc" $cpu -nostdlib -e draw_image "$work/inline.o" -o "$work/inline.elf"
  "$gcc" $cpu -nostdlib -e draw_image "$work/user.o" "$work/reader.o" -o "$work/extern.elf"
done
echo "Cortex-M0+, -Os: s16_on_device.c with the reader inline, and every function of the reader once:"
"$size" "$work/inline.o" "$work/reader.o"
