# cmake -DINPUT=<file.s16> -DSOURCE=<name>.c|<name>.cpp -DHEADER=<name>.h -DNAME=<name>
#       [-DPICTURES=<picture.png>;... [-DTILE=<W>x<H>]] -P zendrel_embed.cmake
# Writes the bytes of the image file INPUT as C (or C++), for firmware to read from flash with
# zendrel/s16.h: in SOURCE, `const uint8_t NAME[]`, aligned to 4 bytes, and `const size_t
# NAME_size`; in HEADER, their declarations and, given the PICTURES the images were packed from,
# each image's index by name: NAME_<PICTURE>, or NAME_<PICTURE>_<n> for tile n of a picture cut
# into tiles of TILE. A file is rewritten only when its contents change, so that nothing that
# includes it is compiled again for nothing.

# Writes `content` to `path` unless the file holds it already.
function(_zendrel_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

# The number at byte `at` of `hex`, the bytes of a file as hex digits, `size` bytes long, in
# little-endian (LITTLE) or big-endian (BIG) order.
function(_zendrel_number hex at size order result)
  set(digits "")
  math(EXPR last "${size} - 1")
  foreach(k RANGE ${last})
    math(EXPR start "2 * (${at} + ${k})")
    string(SUBSTRING "${hex}" ${start} 2 byte)
    if(order STREQUAL "LITTLE")
      string(PREPEND digits "${byte}")
    else()
      string(APPEND digits "${byte}")
    endif()
  endforeach()
  math(EXPR number "0x${digits}")
  set(${result} ${number} PARENT_SCOPE)
endfunction()

# The lines `#define NAME_<PICTURE> <index>` for the PICTURES, which must give the image file's
# `count` images.
function(_zendrel_index count prefix result)
  set(names "")
  set(origins "")
  set(lines "")
  if(TILE)
    string(REPLACE "x" ";" tile "${TILE}")
    list(GET tile 0 tile_width)
    list(GET tile 1 tile_height)
  endif()
  foreach(picture IN LISTS PICTURES)
    cmake_path(GET picture STEM LAST_ONLY stem)
    string(MAKE_C_IDENTIFIER "${prefix}_${stem}" base)
    string(TOUPPER "${base}" base)
    if(TILE)
      file(READ "${picture}" header OFFSET 16 LIMIT 8 HEX)
      _zendrel_number("${header}" 0 4 BIG width)
      _zendrel_number("${header}" 4 4 BIG height)
      math(EXPR last "(${width} / ${tile_width}) * (${height} / ${tile_height}) - 1")
      set(picture_names "")
      foreach(n RANGE ${last})
        list(APPEND picture_names "${base}_${n}")
      endforeach()
    else()
      set(picture_names "${base}")
    endif()
    foreach(name IN LISTS picture_names)
      list(FIND names "${name}" before)
      if(before GREATER -1)
        list(GET origins ${before} other)
        message(FATAL_ERROR "zendrel_add_images: ${other} and ${picture} would both name an "
                            "image ${name}; rename one of them")
      endif()
      list(LENGTH names index)
      list(APPEND names "${name}")
      list(APPEND origins "${picture}")
      string(APPEND lines "#define ${name} ${index}\n")
    endforeach()
  endforeach()
  list(LENGTH names named)
  if(NOT named EQUAL count)
    message(FATAL_ERROR "zendrel_add_images: ${INPUT} holds ${count} images, but its pictures "
                        "give ${named}")
  endif()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)  # CMake's expressions have no {16}
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
string(STRIP "${bytes}" bytes)
string(TOUPPER "${NAME}" upper)
set(guard "ZENDREL_EMBEDDED_${upper}")
cmake_path(GET INPUT FILENAME input)
cmake_path(GET HEADER FILENAME header)
set(made "/* ${input} as C, made by zendrel_add_images; do not edit. */")

set(index "")
if(PICTURES)
  _zendrel_number("${hex}" 4 2 LITTLE count)
  _zendrel_index(${count} "${NAME}" lines)
  set(index "\n/* The images by name: their indices for zs16_image_at. */\n${lines}")
endif()

_zendrel_write_if_changed("${HEADER}" "${made}
#ifndef ${guard}_H
#define ${guard}_H

#include <stddef.h>
#include <stdint.h>
${index}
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

_zendrel_write_if_changed("${SOURCE}" "${made}
#include \"${header}\"

#if defined(__cplusplus) && __cplusplus >= 201103L
#define ${guard}_ALIGNED alignas(4)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define ${guard}_ALIGNED _Alignas(4)
#elif defined(__GNUC__)
#define ${guard}_ALIGNED __attribute__((aligned(4)))
#else
#define ${guard}_ALIGNED
#endif

${guard}_ALIGNED const uint8_t ${NAME}[${size}] = {
    ${bytes}
};
const size_t ${NAME}_size = ${size};
")
