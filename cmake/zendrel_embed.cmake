# cmake -DINPUT=<file.s16> -DSOURCE=<name>.c -DHEADER=<name>.h -DNAME=<name> -P zendrel_embed.cmake
# Writes the bytes of INPUT as a C array, aligned to 4 bytes, for firmware to
# read from flash: `const uint8_t NAME[]` and `const size_t NAME_size` in
# SOURCE, their declarations in HEADER.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)  # CMake's expressions have no {16}
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
string(TOUPPER "${NAME}" guard)
cmake_path(GET HEADER FILENAME header)

file(WRITE "${HEADER}" "/* Made from ${INPUT} by zendrel_add_images; do not edit. */
#ifndef ${guard}_H
#define ${guard}_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern \"C\" {
#endif

extern const uint8_t ${NAME}[${size}];
extern const size_t ${NAME}_size;

#ifdef __cplusplus
}
#endif

#endif
")

file(WRITE "${SOURCE}" "/* Made from ${INPUT} by zendrel_add_images; do not edit. */
#include \"${header}\"

#if defined(__GNUC__) || defined(__clang__)
#define ${guard}_ALIGNED __attribute__((aligned(4)))
#else
#define ${guard}_ALIGNED
#endif

const uint8_t ${NAME}[${size}] ${guard}_ALIGNED = {
    ${bytes}
};
const size_t ${NAME}_size = ${size};
")
